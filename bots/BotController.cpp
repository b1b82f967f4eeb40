#include "bots/BotController.h"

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
#include "riders/PlayerMovement.h"

namespace Sources::Bot {

using Dustvane::Script::GameManager;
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
