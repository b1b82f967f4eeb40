#include "game/LevelController.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

#include "animals/MountAnimalController.h"
#include "engine/core/World.h"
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
    _sight = AwakeStretch::InSightOf(engine::Camera::main());
    TrackNewAnimals();
    LetFarAnimalsSleep();
}

void LevelController::TrackNewAnimals() {
    if (mountAnimalList.size() < _tracked) {
        _notAsleep.clear();
        _sleepers.clear();
        _tracked = 0;
    }
    // Room for the whole field in every list the frames sort it into: a frame allocates nothing.
    const size_t field = mountAnimalList.size();
    for (auto* list : {&_notAsleep, &_reached, &_wokeUp, &_notAsleepNext})
        list->reserve(field);
    for (auto* list : {&_sleepers, &_fellAsleep, &_sleepersNext})
        list->reserve(field);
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
        if (_sleepers.empty()) return;  // all awake already: nothing to wake, the list stays in order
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
    FindReachedSleepers(stretch);
    // In the order of the list, as if every animal were looked at in turn: the animals not asleep and the
    // sleepers the stretch may reach.
    _fellAsleep.clear();
    _wokeUp.clear();
    bool changed = false;
    size_t awake = 0, reached = 0;
    while (awake < _notAsleep.size() || reached < _reached.size()) {
        const bool fromAwake =
            reached == _reached.size() ||
            (awake < _notAsleep.size() && _notAsleep[awake] < _sleepers[_reached[reached]].index);
        if (fromAwake) {
            uint32_t& index = _notAsleep[awake++];
            MountAnimalController* animal = mountAnimalList[index].Get();
            if (animal && !LookAt(*animal, stretch, sleepsLeft)) continue;
            if (animal) _fellAsleep.push_back(SleeperOf(*animal, index));
            index = kGone;
        } else {
            Sleeper& sleeper = _sleepers[_reached[reached++]];
            MountAnimalController* animal = mountAnimalList[sleeper.index].Get();
            if (animal && LookAt(*animal, stretch, sleepsLeft)) {
                sleeper = SleeperOf(*animal, sleeper.index);  // it may have caught up
                continue;
            }
            if (animal) _wokeUp.push_back(sleeper.index);
            sleeper.index = kGone;
        }
        changed = true;
    }
    if (changed) RegroupField();
}

bool LevelController::LookAt(MountAnimalController& animal, const AwakeStretch& stretch, int& sleepsLeft) {
    if (animal.isFull || (!animal.asleep() && !animal.gameObject()->activeSelf())) return animal.asleep();
    float z = animal.transform()->position().z;
    if (!animal.asleep()) {
        if (!stretch.Contains(z) && sleepsLeft > 0) {
            --sleepsLeft;
            animal.Sleep();
        }
        return animal.asleep();
    }
    // A sleeper wakes once the stretch reaches the place where it would be running by now. When the stretch
    // reaches the spot where it stands but not yet that place, it moves on there and sleeps on, so that no
    // standing animal is ever seen.
    float running = _sleepClocksRun ? animal.runningZ() : z;
    if (stretch.Contains(running)) {
        if (!_sleepClocksRun) animal.RestartSleep();  // it has run nowhere yet
        animal.Wake();
    } else if (stretch.Overlaps(z, running)) {
        animal.CatchUp();
    }
    return animal.asleep();
}

void LevelController::FindReachedSleepers(const AwakeStretch& stretch) {
    // Each sleeper's running place worked out as MountAnimalController::runningZ does, from the numbers noted
    // when it fell asleep or caught up. The margin keeps a rounding difference from hiding one the stretch
    // reaches: the animal itself decides.
    constexpr float kMargin = 0.01f;
    const float fromZ = stretch.fromZ - kMargin, toZ = stretch.toZ + kMargin;
    const float now = engine::Time::time();
    _reached.clear();
    for (size_t i = 0; i < _sleepers.size(); ++i) {
        const Sleeper& sleeper = _sleepers[i];
        float running =
            _sleepClocksRun ? sleeper.z + sleeper.speed * std::max(0.0f, now - sleeper.sleptAt) : sleeper.z;
        if (std::max(sleeper.z, running) >= fromZ && std::min(sleeper.z, running) <= toZ)
            _reached.push_back(static_cast<uint32_t>(i));
    }
}

void LevelController::RegroupField() {
    // Both lists stay in list order: the ones that changed sides were looked at in that order.
    std::erase(_notAsleep, kGone);
    _notAsleepNext.clear();
    std::merge(_notAsleep.begin(), _notAsleep.end(), _wokeUp.begin(), _wokeUp.end(),
               std::back_inserter(_notAsleepNext));
    std::swap(_notAsleep, _notAsleepNext);
    std::erase_if(_sleepers, [](const Sleeper& s) { return s.index == kGone; });
    _sleepersNext.clear();
    std::merge(_sleepers.begin(), _sleepers.end(), _fellAsleep.begin(), _fellAsleep.end(),
               std::back_inserter(_sleepersNext),
               [](const Sleeper& a, const Sleeper& b) { return a.index < b.index; });
    std::swap(_sleepers, _sleepersNext);
}

void LevelController::StartSleepersClocks() {
    _sleepClocksRun = true;
    for (Sleeper& sleeper : _sleepers)
        if (MountAnimalController* animal = mountAnimalList[sleeper.index].Get()) {
            animal->RestartSleep();
            sleeper.sleptAt = animal->sleptAt();
        }
}

void LevelController::ClearTrack(float distance) {
    if (distance <= 0 || spawnPositions.empty() || !spawnPositions[0]) return;
    engine::Transform* obstacles = transform()->Find(kObstaclesChild);
    if (!obstacles) return;
    const float until = spawnPositions[0]->position().z + distance;
    std::vector<engine::GameObject*> near;
    for (engine::Transform* child : obstacles->children())
        if (child->position().z < until) near.push_back(child->gameObject());
    for (engine::GameObject* obstacle : near)
        engine::DestroyImmediate(obstacle);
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
