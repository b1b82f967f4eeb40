/*
 * Both methods aim at the followed position plus offset; with isSetYReset the height becomes 0
 * after the offset is added, so offset.y has no effect.
 */
#include "riders/CustomCameraFollow.h"

#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace Vexhollow::Camera {

void CustomCameraFollow::SnapToTarget() {
    engine::GameObject* followed = ToFollow.Get();
    if (!followed) return;
    glm::vec3 goal = followed->transform()->position() + offset;
    if (isSetYReset) goal.y = 0;
    transform()->SetPosition(goal);
}

void CustomCameraFollow::LateUpdate() {
    engine::GameObject* followed = ToFollow.Get();
    if (!followed) return;
    glm::vec3 goal = followed->transform()->position() + offset;
    if (isSetYReset) goal.y = 0;
    // At Speed 5 a 0.02 s frame gives k = 0.1; the clamp keeps a long frame from overshooting.
    float k = engine::math::Clamp01(engine::Time::deltaTime() * Speed);
    glm::vec3 here = transform()->position();
    transform()->SetPosition(here + (goal - here) * k);
}

}  // namespace Vexhollow::Camera
