#include "engine/core/Bounds.h"

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix times the old extents.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 half{0.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            half[row] += glm::abs(m[col][row]) * e[col];
    return Bounds{c - half, c + half};
}

}  // namespace engine
