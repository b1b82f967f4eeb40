#include "util/Extension.h"

#include "engine/random/Random.h"

glm::vec3 Extension::Random(const glm::vec3& /*m*/, const glm::vec3& min, const glm::vec3& max) {
    // Named draws: the order of evaluation of function arguments is unspecified.
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);
    return {x, y, z};
}
