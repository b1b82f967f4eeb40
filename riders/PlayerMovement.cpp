#include "riders/PlayerMovement.h"

#include <glm/gtx/norm.hpp>

#include "animals/MountAnimalController.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"

namespace Dustvane::Script {

void PlayerMovement::Init(engine::Transform* spawnPosition) {
    if (isStart_) return;
    isStart_ = true;
    baseParent_ = transform()->parent();
    if (!mountTemplate) return;
    engine::GameObject* copy = engine::Instantiate(*mountTemplate->gameObject(), baseParent_.Get());
    copy->SetActive(true);
    auto* animal = copy->GetComponent<MountAnimalController>();
    animal->JoinPlayer(this);
    if (spawnPosition) copy->transform()->SetPosition(spawnPosition->position());
    mountAnimal = animal;
    FollowSeat();
    if (animalCrashDetector) animalCrashDetector->SetActive(true);
}

void PlayerMovement::Start() {
    const GameSettings& settings = GameManager::Settings();
    _duration = settings.playerJumpDuration;
    _height = settings.playerJumpHeight;
    transform()->SetEulerAngles({0, 0, 0});
    GameManager* gm = GameManager::Instance;
    if (isBot)
        displayName = gm ? gm->GetRandomName() : "Bot";
    else if (gm && gm->userManager.GetUserModel() && gm->userManager.GetUserModel()->name)
        displayName = *gm->userManager.GetUserModel()->name;
}

void PlayerMovement::Update() {
    if (alive_ && mountAnimal) FollowSeat();
}

void PlayerMovement::FollowSeat() {
    MountAnimalController* animal = mountAnimal.Get();
    engine::Transform* seat = animal->placeLocation ? animal->placeLocation.Get() : animal->transform();
    transform()->SetPosition(seat->position());
    transform()->SetForward(animal->transform()->forward());
}

void PlayerMovement::StartLevel(engine::Transform* activeLevelBase) {
    const GameSettings& settings = GameManager::Settings();
    if (settings.mountDetector) {
        mountDetector = engine::Instantiate(*settings.mountDetector, activeLevelBase);
    }
}

void PlayerMovement::Die() {
    alive_ = false;
    if (MountAnimalController* animal = mountAnimal.Get()) {
        LeaveMount();
        engine::Tweens::Kill(animal->transform());
        engine::Destroy(animal->gameObject());
        glm::vec3 p = transform()->position();
        transform()->SetPosition({p.x, 2.0f, p.z});
    }
    transform()->SetEulerAngles({90, 0, 0});
}

float PlayerMovement::CalculateFinishDistance() const {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->activeLevel || !levels->activeLevel->finishPosition) return 0;
    return glm::distance(transform()->position(), levels->activeLevel->finishPosition->position());
}

void PlayerMovement::LeaveMount() {
    if (animalCrashDetector) animalCrashDetector->SetActive(false);
}

}  // namespace Dustvane::Script
