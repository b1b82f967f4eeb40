/*
 * Sets the chosen axes of the object's position to a blend between rest position and offset
 * source.
 */
#include "engine/render/PositionConstraint.h"

#include "engine/core/Math.h"

namespace engine {

void PositionConstraint::LateUpdate() {
    Apply();
}

void PositionConstraint::Apply() {
    Transform* from = source.Get();
    if (!active || !from) return;
    const glm::vec3 target = from->position() + offset;
    // Rest 0, target 10 and weight 0.25 give 2.5.
    const glm::vec3 blended = restPosition + (target - restPosition) * math::Clamp01(weight);
    glm::vec3 p = transform()->position();
    if (constrainX) p.x = blended.x;
    if (constrainY) p.y = blended.y;
    if (constrainZ) p.z = blended.z;
    transform()->SetPosition(p);
}

}  // namespace engine
