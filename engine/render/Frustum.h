#pragma once
// Frustum: the six planes of a view-projection matrix, for culling world bounds.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {

class Frustum {
  public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane (a conservative test).
    bool Intersects(const Bounds& b) const;

  private:
    std::array<glm::vec4, 6> planes_{};  // xyz inward normal, w distance; all zero accepts everything
};

}  // namespace engine
