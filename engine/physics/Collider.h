#pragma once
// Collider: the base of every shape that takes part in physics (box, sphere, capsule, the character mover).
// It joins the current PhysicsWorld while it is enabled on an active object and leaves it when disabled or
// destroyed. The world pose and lossy scale of its Transform place and size the shape; `center` is an offset
// in the transform's local space. A trigger is passed through by everything and reports overlaps instead.

#include <cstddef>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
class Transform;

class Collider : public Component {
  public:
    Collider();
    // A copy keeps the settings; it joins the physics world when its own object enables it.
    Collider(const Collider& other);
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The enabled RigidBody on the same object that moves this collider, if any.
    RigidBody* attachedRigidBody() const;
    // World-space box around the shape; empty at the transform's position while not in the physics world.
    Bounds bounds() const;
    // False for a character mover whose collision detection is switched off: nothing hits it then.
    bool detectsCollisions() const { return detectCollisions_; }

    // Local offset of the shape from the transform's origin.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

  protected:
    // The shape in world units for the given lossy scale; called when the collider joins the world and
    // whenever its size or scale changes.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Sizes a shape that CreateShape made to this collider's size at the given lossy scale, in place; false
    // when the shape cannot change size, and a new one is made instead. A collider that sleeps and wakes, or
    // whose scale is tweened, then reuses its shape instead of allocating one each time.
    virtual bool ResizeShape(btCollisionShape& /*shape*/, const glm::vec3& /*scale*/) const { return false; }
    // A character mover stays upright whatever its transform's rotation.
    virtual bool followsRotation() const { return true; }
    // Builds the shape again after a size setting changed.
    void RebuildShape();

    bool detectCollisions_ = true;

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class CharacterMover;

    // Called by RigidBody when it appears or goes, to become a dynamic body or a plain collider.
    void Rejoin();
    void Join();
    void Leave();

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    // The world this collider is in, or null; the shape and the object it had there stay after it leaves,
    // for its next join.
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    RigidBody* body_ = nullptr;
    bool inGrid_ = false;                   // a mover: in the PhysicsWorld's grid, not in Bullet's broadphase
    int gridPlace_ = -1;                    // and its place there
    Transform* joinedTransform_ = nullptr;  // the transform this collider follows while in the world
    Collider* nextOnTransform_ = nullptr;   // other colliders sharing that transform
    size_t joinedIndex_ = 0;                // the place in the PhysicsWorld's list of colliders
    // The transform pose last pushed to Bullet: a tracked change that matches it needs no work.
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale_{1.0f};
};

}  // namespace engine
