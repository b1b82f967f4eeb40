#include "tutorial/PlayerTutorialMovement.h"

#include <glm/geometric.hpp>

#include "engine/time/Time.h"
#include "tutorial/TutorialController.h"

void PlayerTutorialMovement::Start() {
    if (characterAnimator) characterAnimator->SetTrigger("Idle");
}

void PlayerTutorialMovement::FixedUpdate() {
    if (!isMove || !rigidbody) return;
    rigidbody->SetVelocity(transform()->forward() * engine::Time::deltaTime() * power);
}

void PlayerTutorialMovement::IsMove(bool move) {
    isMove = move;
    if (TutorialController::CurrentStatus() != TutorialState::None || move)
        SwitchBody(move);
    else if (characterAnimator)
        characterAnimator->SetTrigger("Idle");  // an early release: the body stays, to walk again
    if (characterAnimator) characterAnimator->SetBool("Run", move);
}

// Walking after the first step has ended is over for good: the animal carries the rider from here.
void PlayerTutorialMovement::SwitchBody(bool walking) {
    if (collider) collider->SetEnabled(walking);
    if (walking || !rigidbody) return;
    engine::Destroy(rigidbody.Get());
    rigidbody = nullptr;
}

bool PlayerTutorialMovement::BodyMoves() const {
    return rigidbody && glm::length(rigidbody->velocity()) > 0.0f;
}
