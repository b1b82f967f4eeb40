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
    characterController = GetComponent<engine::CharacterMover>();
    if (characterController) characterController->SetDetectCollisions(true);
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
    _tempY -= GameManager::Settings().gravity * dt;
    // The vertical speed is scaled by the same speed as the run; the ground holds the animal up.
    glm::vec3 delta{velocity.x * moveSpeed * dt, _tempY * moveSpeed * dt, velocity.z * moveSpeed * dt};
    if (characterController) {
        characterController->Move(delta);
        return;
    }
    // An animal without a mover has no ground to stand on: it runs on at its height.
    transform()->Translate({delta.x, 0.0f, delta.z});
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
