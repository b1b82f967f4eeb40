/*
 * Ties a collider's time in the physics world to its component life: enabling joins, while
 * disabling, destroying or the destructor leaves. physics_ tells whether it is in, so repeated
 * calls do nothing, and setters then only store their value. A trigger or size change leaves and
 * joins again; a centre change only syncs the pose.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Members not listed keep their defaults, so the copy starts outside the world, without shape or
// body.
Collider::Collider(const Collider& other)
    : Component(other),
      detectCollisions_(other.detectCollisions_),
      center_(other.center_),
      isTrigger_(other.isTrigger_) {}

Collider::Collider() = default;
Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    Join();
}
void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

void Collider::Join() {
    if (physics_) return;
    if (PhysicsWorld* physics = PhysicsWorld::TryCurrent()) physics->Add(*this);
}

void Collider::Leave() {
    if (physics_) physics_->Remove(*this);
}

void Collider::Rejoin() {
    if (!physics_) return;
    // Must come first: Join returns at once while physics_ is set.
    Leave();
    Join();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rejoin();
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    if (physics_) physics_->SyncPose(*this);
}

void Collider::RebuildShape() {
    if (!physics_) return;
    // A new shape needs new contact algorithms: leaving and joining again is the simple, safe way.
    Rejoin();
}

RigidBody* Collider::attachedRigidBody() const {
    if (body_) return body_;
    if (!gameObject()) return nullptr;
    RigidBody* rb = GetComponent<RigidBody>();
    return rb && rb->live_ ? rb : nullptr;
}

Bounds Collider::bounds() const {
    if (!physics_) {
        glm::vec3 p = transform() ? transform()->position() : glm::vec3(0.0f);
        // Leaves out center_: a transform at x = 5 with a centre of x = 1 gives 5 for both
        // corners.
        return {p, p};
    }
    btVector3 lo, hi;
    shape_->getAabb(object_->getWorldTransform(), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

}  // namespace engine
