#include "bots/BotController.h"

#include <algorithm>
#include <memory>

#include <glm/glm.hpp>

#include "animals/AnimalRaycaster.h"
#include "animals/MountAnimalController.h"
#include "bots/AvoidObstacles.h"
#include "bots/CatchChicken.h"
#include "bots/FindNextChicken.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Sources::Bot {

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelController;
using Dustvane::Script::LevelManager;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

void BotController::Awake() {
    stateMachine = StateMachine();
    playerMovement = GetComponent<PlayerMovement>();
    // In this order on purpose: the machine sorts them into its own.
    stateMachine.AddState(std::make_shared<AvoidObstacles>(this));
    stateMachine.AddState(std::make_shared<CatchChicken>(this));
    stateMachine.AddState(std::make_shared<FindNextChicken>(this));
}

void BotController::StartLevel() {
    isStart = true;
    stateMachine.Start();
}

void BotController::Update() {
    PlayerMovement* rider = playerMovement.Get();
    if (!rider || rider->Finished() || !rider->Alive() || !isStart) return;
    KeepOwnSwervingOff(rider->mountAnimal.Get());
    stateMachine.Update();
}

void BotController::KeepOwnSwervingOff(MountAnimalController* animal) {
    // A rider's starting animal registers its prober after the rider has joined it, so its own swerving stays
    // on. For a bot that is fatal: the prober's turn stops the bot's turn, whose callback then never
    // comes, and the state that asked for it stays locked for the rest of the race. The bot steers its
    // animal.
    Vexhollow::AnimalRaycaster* prober = animal ? animal->animalRaycaster.Get() : nullptr;
    if (prober && prober->isActive) prober->isActive = false;
}

bool BotController::TrackSides(float& minX, float& maxX) const {
    LevelManager* levels = LevelManager::Instance;
    LevelController* level = levels ? levels->activeLevel.Get() : nullptr;
    RandomCreater* field = level ? level->animalRandomCreate.Get() : nullptr;
    if (!field || !field->minRange || !field->maxRange) return false;
    const float a = field->minRange->position().x, b = field->maxRange->position().x;
    minX = std::min(a, b);
    maxX = std::max(a, b);
    return true;
}

MountAnimalController* BotController::SelectAnimal() const {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* rider = playerMovement.Get();
    if (!levels || !levels->activeLevel || !rider) return nullptr;
    const float jumpDistance = GameManager::Settings().jumpDistance;
    const glm::vec3 from = rider->transform()->position();
    for (const auto& ref : levels->activeLevel->mountAnimalList) {
        MountAnimalController* animal = ref.Get();
        if (!animal || animal->isDetect || animal->isFull) continue;
        const glm::vec3 d = animal->transform()->position() - from;
        if (d.z < 0) continue;
        const float distance = glm::length(d);
        if (distance > jumpDistance || distance < kMinLeapDistance) continue;
        return animal;
    }
    return nullptr;
}

}  // namespace Sources::Bot
