#pragma once
// Vector helpers of the game that read like operations on a vector.

#include <glm/vec3.hpp>

class Extension {
  public:
    // A point between min and max, each component drawn from the engine's generator with both ends included,
    // x first, then y, then z (the order keeps seeded races the same). `m` plays no part in the result.
    static glm::vec3 Random(const glm::vec3& m, const glm::vec3& min, const glm::vec3& max);
};
