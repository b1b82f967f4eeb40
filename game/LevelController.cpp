#include "game/LevelController.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>

#include "animals/MountAnimalController.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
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
    TrackNewAnimals();
    PutAwayFallenAnimals();
    LetFarAnimalsSleep();
}

void LevelController::TrackNewAnimals() {
    if (mountAnimalList.size() < _tracked) {
        _notAsleep.clear();
        _sleepers.clear();
        _tracked = 0;
    }
    for (; _tracked < mountAnimalList.size(); ++_tracked) {
        MountAnimalController* animal = mountAnimalList[_tracked].Get();
        if (!animal) continue;  // destroyed before the level saw it
        auto index = static_cast<uint32_t>(_tracked);
        if (animal->asleep())
            _sleepers.push_back(SleeperOf(*animal, index));
        else
            _notAsleep.push_back(index);
    }
}

LevelController::Sleeper LevelController::SleeperOf(const MountAnimalController& animal, uint32_t index) {
    return {animal.transform()->position().z, animal.sleptAt(), animal.moveSpeed(), index};
}

// Only the animals near the riders and in the camera's view need to run, look out for obstacles and sweep
// through the physics world; the rest wait where they are until the race comes near. A frame touches the
// animals that are awake and, of the sleepers, only those whose numbers say the stretch reaches them.
void LevelController::LetFarAnimalsSleep() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || levels->activeLevel.Get() != this) return;
    const bool racing = levels->isGameStart;
    if (!racing) {
        // Before the start nothing moves: once the riders are seated, the field beyond their reach and the
        // camera's sleeps through the countdown, and a sleeper's clock starts with the race.
        if (_sleepClocksRun || !letFarAnimalsSleep || levels->playerMovements.empty()) return;
    } else if (!_sleepClocksRun) {
        StartSleepersClocks();
    }
    if (!letFarAnimalsSleep) {
        for (const Sleeper& sleeper : _sleepers)
            if (MountAnimalController* animal = mountAnimalList[sleeper.index].Get()) {
                if (animal->asleep()) animal->Wake();
                _notAsleep.push_back(sleeper.index);
            }
        _sleepers.clear();
        std::sort(_notAsleep.begin(), _notAsleep.end());
        return;
    }
    const AwakeStretch stretch =
        AwakeStretch::OfRace(*levels, engine::Camera::main(), GameManager::Settings().jumpDistance);
    int sleepsLeft = racing ? std::numeric_limits<int>::max() : kCountdownSleepsPerFrame;
    _notAsleepNext.clear();
    _sleepersNext.clear();
    // In the order of the list, as if every animal were looked at in turn.
    size_t awake = 0, asleep = 0;
    while (awake < _notAsleep.size() || asleep < _sleepers.size()) {
        uint32_t index;
        if (asleep == _sleepers.size() ||
            (awake < _notAsleep.size() && _notAsleep[awake] < _sleepers[asleep].index)) {
            index = _notAsleep[awake++];
        } else {
            const Sleeper& sleeper = _sleepers[asleep++];
            if (!MayNeedWaking(sleeper, stretch)) {
                _sleepersNext.push_back(sleeper);
                continue;
            }
            index = sleeper.index;
        }
        MountAnimalController* animal = mountAnimalList[index].Get();
        if (!animal) continue;  // destroyed: gone for good
        if (!animal->isFull && (animal->asleep() || animal->gameObject()->activeSelf())) {
            float z = animal->transform()->position().z;
            if (!animal->asleep()) {
                if (!stretch.Contains(z) && sleepsLeft > 0) {
                    --sleepsLeft;
                    animal->Sleep();
                }
            } else {
                // A sleeper wakes once the stretch reaches the place where it would be running by now. When
                // the stretch reaches the spot where it stands but not yet that place, it moves on there and
                // sleeps on, so that no standing animal is ever seen.
                float running = _sleepClocksRun ? animal->runningZ() : z;
                if (stretch.Contains(running)) {
                    if (!_sleepClocksRun) animal->RestartSleep();  // it has run nowhere yet
                    animal->Wake();
                } else if (stretch.Overlaps(z, running)) {
                    animal->CatchUp();
                }
            }
        }
        if (animal->asleep()) {
            _sleepersNext.push_back(SleeperOf(*animal, index));
        } else {
            _notAsleepNext.push_back(index);
        }
    }
    std::swap(_notAsleep, _notAsleepNext);
    std::swap(_sleepers, _sleepersNext);
}

bool LevelController::MayNeedWaking(const Sleeper& sleeper, const AwakeStretch& stretch) const {
    // The sleeper's own running place, worked out as MountAnimalController::runningZ does.
    float running = sleeper.z;
    if (_sleepClocksRun)
        running = sleeper.z + sleeper.speed * std::max(0.0f, engine::Time::time() - sleeper.sleptAt);
    return stretch.Contains(running) ||
           stretch.Overlaps(std::min(sleeper.z, running), std::max(sleeper.z, running));
}

void LevelController::StartSleepersClocks() {
    _sleepClocksRun = true;
    for (Sleeper& sleeper : _sleepers)
        if (MountAnimalController* animal = mountAnimalList[sleeper.index].Get()) {
            animal->RestartSleep();
            sleeper.sleptAt = animal->sleptAt();
        }
}

// The field runs on past the finish and off the end of the ground. An animal falling there never comes back
// into the race, but its character mover would sweep through an ever faster fall every frame, and its place
// far below the track spoils the physics tree that every probe and sweep walks. (Sleepers are inactive: only
// the animals not asleep can fall.)
void LevelController::PutAwayFallenAnimals() {
    for (uint32_t index : _notAsleep) {
        MountAnimalController* animal = mountAnimalList[index].Get();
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
