#pragma once
// RigidBody: makes the first Collider on its object a body that Bullet moves. A dynamic body falls under
// gravity, keeps the velocity it is given and is pushed by solid colliders; after each physics step its pose
// is written back to the Transform. A kinematic body follows its Transform and pushes dynamic bodies.
// Without a collider on the same object it does nothing.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class Collider;

class RigidBody : public Behaviour<RigidBody> {
  public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // World units per second.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Degrees per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& degreesPerSecond);

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // When set the body never turns (a walking character).
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Kilograms; only the ratio between bodies matters.
    float mass() const { return mass_; }
    void SetMass(float mass);

  private:
    friend class Collider;
    friend class PhysicsWorld;

    btRigidBody* body() const;
    void ApplySettings();
    void RejoinColliders();

    Collider* collider_ = nullptr;  // the collider Bullet moves through this body, while in the world
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool live_ = false;  // between OnEnable and OnDisable: colliders may attach
};

}  // namespace engine
