#include "bots/AvoidObstacles.h"

#include "animals/AnimalRaycaster.h"
#include "animals/MountAnimalController.h"
#include "bots/BotController.h"
#include "game/GameManager.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;
using Vexhollow::IDirection;

bool AvoidObstacles::Check() {
    PlayerMovement* rider = Rider();
    if (!rider || rider->isFly) return false;
    MountAnimalController* animal = rider->mountAnimal.Get();
    Vexhollow::AnimalRaycaster* probes = animal ? animal->animalRaycaster.Get() : nullptr;
    _direction = nullptr;
    if (!probes) return false;
    const GameSettings& settings = GameManager::Settings();
    engine::GameObject* result = nullptr;
    Vexhollow::RayDirection* resultDirection = nullptr;
    bool seen =
        probes->Raycaster(result, resultDirection, settings.avoidDetectDistance, &settings.botDetectTags);
    _direction = resultDirection;
    return seen;
}

float AvoidObstacles::SwerveYaw(IDirection probe) {
    // The animals' own swerve uses the same rule: 30° away from a side, 80° to a random side from the middle.
    return Vexhollow::AnimalRaycaster::TurnAwayFrom(probe);
}

void AvoidObstacles::Start() {
    _lock = true;
    Sources::Bot::BotController* owner = Owner();
    PlayerMovement* rider = Rider();
    MountAnimalController* animal = rider ? rider->mountAnimal.Get() : nullptr;
    if (!animal) {
        _lock = false;  // nothing to turn (the Check that chose this state saw an animal)
        return;
    }
    // A style that leaps over what lies ahead does so when it has an animal to come down on.
    if (owner->Style().leapOverObstacles)
        if (MountAnimalController* target = owner->SelectAnimal())
            if (owner->TurnAndLeap(*target, [this] { _lock = false; })) return;
    ++owner->swerves;
    const float yaw = SwerveYaw(_direction ? _direction->direction : IDirection::middle);
    // The callback holds the owner's life, the owner owns this state: an animal that outlives its rider calls
    // nothing that is gone. A pointer and a life fit in the callback itself: a swerve allocates nothing.
    animal->NewDirection({0, yaw, 1}, [this, life = owner->life()](bool) {
        if (life.alive()) _lock = false;
    });
}
