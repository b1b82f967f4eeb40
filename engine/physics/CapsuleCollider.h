#pragma once
// CapsuleCollider: an upright capsule (along the transform's y) of total `height`, end caps included, and
// `radius`. The radius scales with the larger of the x and z scale, the height with the y scale.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// An upright capsule of total height `height` (caps included) in world units; shared with CharacterMover.
std::unique_ptr<btCollisionShape> MakeUprightCapsule(float radius, float height, const glm::vec3& scale);
// Gives a capsule that MakeUprightCapsule made the size that it would make for these arguments.
void ResizeUprightCapsule(btCollisionShape& capsule, float radius, float height, const glm::vec3& scale);

}  // namespace engine
