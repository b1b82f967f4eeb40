/*
 * Keeps the motion settings in fields that outlive the Bullet body and copies them into that body
 * while one is attached. body() reaches it through collider_, which is null while detached, so
 * setters store their value and touch Bullet only when a body is there. Changes of mass or
 * kinematic state make the collider rejoin, while gravity and rotation changes are applied in
 * place by ApplySettings.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// collider_ and live_ keep their defaults, so a copy starts detached instead of pointing at the
// collider of the object it was copied from.
RigidBody::RigidBody(const RigidBody& other)
    : Behaviour(other),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      freezeRotation_(other.freezeRotation_) {}

void RigidBody::OnEnable() {
    live_ = true;
    RejoinColliders();
}

void RigidBody::OnDisable() {
    live_ = false;
    // The velocities must be read before Leave, while body() still finds the Bullet body. Bullet
    // counts in radians, the field in degrees: a spin of pi per second is stored as 180.
    if (btRigidBody* b = body()) {
        velocity_ = ToGlm(b->getLinearVelocity());
        angularVelocity_ = ToGlm(b->getAngularVelocity()) * math::kRad2Deg;
    }
    Collider* c = collider_;
    if (c) {
        // Leave first so the collider joins again as a plain one.
        c->Leave();
        collider_ = nullptr;
        c->Join();
    }
}

void RigidBody::OnDestroy() {
    OnDisable();
}

btRigidBody* RigidBody::body() const {
    // The downcast is unchecked: it relies on collider_ being set only while that collider's
    // object is a btRigidBody.
    return collider_ && collider_->object_ ? static_cast<btRigidBody*>(collider_->object_.get()) : nullptr;
}

void RigidBody::RejoinColliders() {
    if (collider_ || !gameObject()) return;
    for (const auto& component : gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->physics_ && c->followsRotation()) {
            c->Rejoin();
            return;
        }
}

void RigidBody::ApplySettings() {
    btRigidBody* b = body();
    if (!b) return;
    if (isKinematic_) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    if (useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(collider_->physics_->gravity()));
    } else {
        // The flag keeps the world from handing its own gravity to the body again; the zero vector
        // clears what the body already has.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    b->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    b->setLinearVelocity(ToBt(velocity_));
    b->setAngularVelocity(ToBt(angularVelocity_ * math::kDeg2Rad));
}

glm::vec3 RigidBody::velocity() const {
    // Bullet changes the velocity as it steps, so an attached body's own value wins over the
    // stored one.
    if (btRigidBody* b = body()) return ToGlm(b->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (btRigidBody* b = body(); b && !isKinematic_) b->setLinearVelocity(ToBt(velocity));
}

glm::vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* b = body()) return ToGlm(b->getAngularVelocity()) * math::kRad2Deg;
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (btRigidBody* b = body(); b && !isKinematic_)
        b->setAngularVelocity(ToBt(degreesPerSecond * math::kDeg2Rad));
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    velocity_ = velocity();
    isKinematic_ = kinematic;
    if (Collider* c = collider_) c->Rejoin();
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    // ApplySettings writes velocity_ back to the body, so the current speed is stored first.
    // Without this, a body set to 0 and now falling at 5 would stop in mid-air.
    velocity_ = velocity();
    ApplySettings();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    velocity_ = velocity();
    ApplySettings();
}

void RigidBody::SetMass(float mass) {
    if (mass_ == mass) return;
    velocity_ = velocity();
    mass_ = mass;
    if (Collider* c = collider_) c->Rejoin();
}

}  // namespace engine
