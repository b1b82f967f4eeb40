#pragma once
// PlayerTutorialMovement: the tutorial rider's walking body. While the player holds the pointer before the
// first leap it pushes the rider forward with a rigid body; once the rider has landed on an animal it gives
// up its collider and rigid body, and the animal carries the rider.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"

class PlayerTutorialMovement : public engine::Behaviour<PlayerTutorialMovement> {
  public:
    engine::Ref<engine::RigidBody> rigidbody;  // removed when walking ends after the first step
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::CapsuleCollider> collider;
    float power = 150;  // walking strength: the speed is power × the physics step, in units per second
    bool isMove = false;

    void Start() override;
    void FixedUpdate() override;

    // Starts or stops walking. Stopping before the first leap keeps the body, standing, for the next hold;
    // stopping after it (the landing) takes its collider off and its rigid body away.
    void IsMove(bool isMove);

    // The rigid body moves (faster than nothing).
    bool BodyMoves() const;

  private:
    void SwitchBody(bool walking);
    void StandStill();
};
