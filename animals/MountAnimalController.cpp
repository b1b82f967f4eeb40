#include "animals/MountAnimalController.h"

#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void MountAnimalController::Awake() {
    const GameSettings& settings = GameManager::Settings();
    if (!_isValueSet) _moveSpeed = settings.animalSpeed;
    if (!settings.detectionTag.empty()) gameObject()->SetTag(settings.detectionTag);
}

bool MountAnimalController::RaceRunning() const {
    return LevelManager::Instance && LevelManager::Instance->isGameStart;
}

void MountAnimalController::Update() {
    if (!RaceRunning() && !isTutorial) return;
    glm::vec3 forward = transform()->forward();
    if (isFull) PinRider();
    Move(forward, _moveSpeed);
}

void MountAnimalController::PinRider() {
    PlayerMovement* rider = _player.Get();
    if (!rider) return;
    engine::Transform* seat = placeLocation ? placeLocation.Get() : transform();
    rider->transform()->SetPosition(seat->position());
}

void MountAnimalController::Move(const glm::vec3& velocity, float moveSpeed) {
    float dt = engine::Time::deltaTime();
    // Without a ground to stand on the vertical speed is not integrated: the animal keeps its height.
    transform()->Translate({velocity.x * moveSpeed * dt, 0.0f, velocity.z * moveSpeed * dt});
}

void MountAnimalController::JoinPlayer(PlayerMovement* player) {
    const GameSettings& settings = GameManager::Settings();
    _moveSpeed = settings.animalSpeed;
    _player = player;
    if (player) player->transform()->SetForward(transform()->forward());
    isFull = true;
    _isValueSet = true;
    _moveSpeed *= settings.speedFactor;
}

void MountAnimalController::ExitPlayer() {
    isFull = false;
    _moveSpeed = GameManager::Settings().animalSpeed;
    if (PlayerMovement* rider = _player.Get()) rider->LeaveMount();
    isDetect = false;
}

}  // namespace Dustvane::Script
