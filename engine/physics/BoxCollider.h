#pragma once
// BoxCollider: a box of `size` (local units, scaled by the transform) around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
