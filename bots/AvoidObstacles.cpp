#include "bots/AvoidObstacles.h"

#include <cmath>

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
    _obstacle = result;
    return seen;
}

float AvoidObstacles::SwerveYaw(IDirection probe) {
    // The animals' own swerve uses the same rule: 30° away from a side, 80° to a random side from the middle.
    return Vexhollow::AnimalRaycaster::TurnAwayFrom(probe);
}

float AvoidObstacles::SwerveAwayFrom(float obstacleX, float riderX, float size) {
    constexpr float kDeadCentre = 0.05f;
    float away = riderX - obstacleX;
    if (std::abs(away) < kDeadCentre) away = -riderX;
    return away >= 0 ? size : -size;
}

void AvoidObstacles::Refresh() {
    // Still in view once the last swerve has completed: that one was not enough.
    if (!_lock) Start();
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
    // A style that leaps over what lies ahead does so when it has an animal to come down on, and while the
    // obstacle is far enough for the leap's rise to clear it.
    engine::GameObject* seen = _obstacle.Get();
    const bool farEnough =
        !seen || seen->transform()->position().z - animal->transform()->position().z >= kLeapOverFrom;
    if (owner->Style().leapOverObstacles && farEnough)
        if (MountAnimalController* target = owner->SelectAnimal())
            if (owner->TurnAndLeap(*target, [this] { _lock = false; })) return;
    ++owner->swerves;
    const IDirection probe = _direction ? _direction->direction : IDirection::middle;
    // Away from the obstacle's centre: a coin (straight ahead) or the first probe in order (an obstacle wide
    // enough for both sides' probes) would as often turn the bot across the obstacle as away from it.
    float yaw = SwerveYaw(probe);
    if (seen)
        yaw =
            SwerveAwayFrom(seen->transform()->position().x, animal->transform()->position().x, std::abs(yaw));
    // The callback holds the owner's life, the owner owns this state: an animal that outlives its rider calls
    // nothing that is gone. A pointer and a life fit in the callback itself: a swerve allocates nothing.
    animal->NewDirection({0, yaw, 1}, [this, life = owner->life()](bool) {
        if (life.alive()) _lock = false;
    });
}
