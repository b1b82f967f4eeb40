#include "util/MathParabola.h"

#include <algorithm>

namespace {

// start + (end - start) * c, which lands on end exactly at c = 1 (the plain sum can miss it by rounding).
float Lerp(float start, float end, float c) {
    return c == 1.0f ? end : start + (end - start) * c;
}

}  // namespace

glm::vec3 MathParabola::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float x = Lerp(start.x, end.x, c);
    const float z = Lerp(start.z, end.z, c);
    const float base = Lerp(start.y, end.y, c);
    const float lift = -4 * height * t * t + 4 * height * t;
    return {x, lift + base, z};
}
