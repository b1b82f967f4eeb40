#pragma once
// CharacterMover: an upright capsule moved only by Move (collide and slide), the way a game moves a walking
// or running character. It is its own collider: other movers and queries hit it, triggers see it. It never
// turns with its transform, climbs steps up to `stepOffset`, walks slopes up to `slopeLimit` and keeps
// `skinWidth` between itself and what it touches.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags f) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(f)) != 0;
}

class CharacterMover : public Behaviour<CharacterMover, Collider> {
  public:
    // Moves by `delta` (world units) as far as the colliders around allow, sliding along what it hits, and
    // carries the transform along. Does nothing while the mover is not in the physics world.
    CollisionFlags Move(const glm::vec3& delta);
    // Asks the memory ahead for what Move reads outside the mover and its transform: Bullet's object and the
    // shape (see engine/core/Prefetch.h).
    void PrefetchMoveReads() const;

    // Touched walkable ground during the last Move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last Move's displacement over that frame's delta time (world units per second).
    const glm::vec3& velocity() const { return velocity_; }

    // Off: nothing collides with this mover and queries pass through it; it still collides as it moves.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    // Total height along y, caps included (local units).
    float height() const { return height_; }
    void SetHeight(float height);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // The tallest ledge it steps onto (world units).
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    // The gap kept from what it touches (world units).
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }
    // The steepest walkable slope, degrees from horizontal.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;
    bool followsRotation() const override { return false; }

  private:
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    float slopeLimit_ = 45.0f;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};

    // The layers this mover collides with, kept while no layer and no rule of the physics world changed:
    // a Move then reads no game object.
    uint32_t CollisionMaskNow();
    struct MaskKept {
        uint64_t layerChanges = 0;
        uint64_t matrixChanges = 0;
        uint32_t mask = 0;
    } maskKept_;
};

}  // namespace engine
