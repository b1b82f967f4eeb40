/*
 * Moves an animal forward at a pace set by its distance from the tutorial player. On each fixed
 * step FixedUpdate measures the distance and Pace eases _speed and sets the run animation; the
 * animal moves only if Pace returns true.
 */
#include "tutorial/MountTutorialController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/time/Time.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/PlayerTutorialMovement.h"
#include "tutorial/TutorialController.h"

namespace {
// Clamping t makes a long step land on b instead of overshooting it.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void MountTutorialController::Start() {
    _animalController = GetComponent<Dustvane::Script::MountAnimalController>();
}

PlayerTutorialController* MountTutorialController::_player() const {
    // Looked up on each call, so a driver that is absent yields null, which callers must check.
    return TutorialController::Instance ? TutorialController::Instance->playerTutorialController.Get()
                                        : nullptr;
}

PlayerTutorialMovement* MountTutorialController::_playerMovement() const {
    PlayerTutorialController* player = _player();
    return player ? player->playerTutorialMovement.Get() : nullptr;
}

void MountTutorialController::FixedUpdate() {
    // Once the rider rides, the ridden animal runs on its own and the others wait.
    if (TutorialController::CurrentStatus() == TutorialState::Ride) return;
    PlayerTutorialController* player = _player();
    if (!player || !_animalController) return;
    float d = glm::distance(player->transform()->position(), transform()->position());
    float dt = engine::Time::deltaTime();
    if (!Pace(d, dt)) return;
    _animalController->Move(transform()->forward(), _speed);
}

bool MountTutorialController::Pace(float d, float dt) {
    if (d <= minDistance) {
        SetRun(true);
        // Covers a share of the remaining gap per step: with dt 0.02, a speed of 8 heading for 4
        // drops by a tenth of the gap to 7.6.
        _speed = Lerp(_speed, minSpeed, 5 * dt);
        return true;
    }
    if (d >= maxDistance) {
        _speed = Lerp(_speed, maxSpeed, 5 * dt);
        SetRun(true);
        return true;
    }
    PlayerTutorialMovement* body = _playerMovement();
    if (!body || !body->isMove) {
        // Only the animation stops; _speed keeps its value, so the animal later resumes from that
        // pace.
        SetRun(false);
        return false;
    }
    if (body->BodyMoves()) {
        _speed = Lerp(_speed, maxSpeed, 2 * dt);
        SetRun(true);
    } else {
        SetRun(false);
    }
    return true;
}

void MountTutorialController::SetRun(bool running) {
    if (engine::Animator* animator = _animalController ? _animalController->animator() : nullptr)
        animator->SetBool("Run2", running);
}
