#pragma once
// SphereCollider: a ball of `radius` around `center`, scaled by the largest axis of the transform's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
