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
    else
        StandStill();  // an early release: the body stays, to walk again
    if (characterAnimator) characterAnimator->SetBool("Run", move);
}

// Walking after the first step has ended is over for good: the animal carries the rider from here.
void PlayerTutorialMovement::SwitchBody(bool walking) {
    if (collider) collider->SetEnabled(walking);
    if (walking || !rigidbody) return;
    engine::Destroy(rigidbody.Get());
    rigidbody = nullptr;
}

// The rigid body keeps the velocity it was last given: without this the rider would slide on after an early
// release. Only the walk is taken away; gravity keeps its share.
void PlayerTutorialMovement::StandStill() {
    if (characterAnimator) characterAnimator->SetTrigger("Idle");
    if (!rigidbody) return;
    glm::vec3 v = rigidbody->velocity();
    rigidbody->SetVelocity({0.0f, v.y, 0.0f});
}

bool PlayerTutorialMovement::BodyMoves() const {
    return rigidbody && glm::length(rigidbody->velocity()) > 0.0f;
}
