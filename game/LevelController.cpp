#include "game/LevelController.h"

#include <glm/glm.hpp>

#include "animals/MountAnimalController.h"
#include "engine/render/Camera.h"
#include "game/AwakeStretch.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void LevelController::Start() {
    if (GameManager::Instance && GameManager::Instance->IsTutorialState()) return;
    if (!animalRandomCreate) return;
    animalRandomCreate->CreateObject();
    mountAnimalList.clear();
    for (const auto& item : animalRandomCreate->items)
        if (item) mountAnimalList.push_back(item->GetComponent<MountAnimalController>());
}

void LevelController::Update() {
    PutAwayFallenAnimals();
    LetFarAnimalsSleep();
}

// Only the animals near the riders and in the camera's view need to run, look out for obstacles and sweep
// through the physics world; the rest wait where they are until the race comes near.
void LevelController::LetFarAnimalsSleep() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->isGameStart || levels->activeLevel.Get() != this) return;
    if (!letFarAnimalsSleep) {
        for (const auto& ref : mountAnimalList)
            if (MountAnimalController* animal = ref.Get(); animal && animal->asleep()) animal->Wake();
        return;
    }
    AwakeStretch stretch =
        AwakeStretch::OfRace(*levels, engine::Camera::main(), GameManager::Settings().jumpDistance);
    for (const auto& ref : mountAnimalList) {
        MountAnimalController* animal = ref.Get();
        if (!animal || animal->isFull) continue;
        if (!animal->asleep() && !animal->gameObject()->activeSelf()) continue;  // put away
        float z = animal->transform()->position().z;
        if (!animal->asleep()) {
            if (!stretch.Contains(z)) animal->Sleep();
            continue;
        }
        // A sleeper wakes once the stretch reaches the place where it would be running by now. When the
        // stretch reaches the spot where it stands but not yet that place, it moves on there and sleeps on,
        // so that no standing animal is ever seen.
        float running = animal->runningZ();
        if (stretch.Contains(running))
            animal->Wake();
        else if (stretch.Overlaps(z, running))
            animal->CatchUp();
    }
}

// The field runs on past the finish and off the end of the ground. An animal falling there never comes back
// into the race, but its character mover would sweep through an ever faster fall every frame, and its place
// far below the track spoils the physics tree that every probe and sweep walks.
void LevelController::PutAwayFallenAnimals() {
    for (const auto& ref : mountAnimalList) {
        MountAnimalController* animal = ref.Get();
        if (!animal || animal->isFull || !animal->gameObject()->activeSelf()) continue;
        if (animal->transform()->position().y < kFallenHeight) animal->gameObject()->SetActive(false);
    }
}

float LevelController::CalculateLevelProgress(const PlayerMovement* player) const {
    if (!player || !finishPosition || spawnPositions.empty() || !spawnPositions[0]) return 0;
    float total = glm::distance(spawnPositions[0]->position(), finishPosition->position());
    float left = glm::distance(player->transform()->position(), finishPosition->position());
    return total > 0 ? left / total : 0;
}

bool LevelController::CheckFinish(const PlayerMovement* playerMovement) const {
    if (!playerMovement || !finishPosition) return false;
    return finishPosition->position().z - playerMovement->transform()->position().z <= 0;
}

}  // namespace Dustvane::Script
