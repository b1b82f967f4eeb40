/*
 * Adds to an angle by frame time and places the camera on a level circle round the target; the
 * default 12 degrees a second make a lap in 30 seconds.
 */
#include "content/demo/DemoOrbitCamera.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace content::demo {

void DemoOrbitCamera::LateUpdate() {
    angle_ += degreesPerSecond * engine::Time::deltaTime();
    float a = angle_ * engine::math::kDeg2Rad;
    glm::vec3 offset(std::sin(a) * distance, height, std::cos(a) * distance);
    transform()->SetPosition(target + offset);
    transform()->LookAt(target + glm::vec3(0, 1, 0));
}

}  // namespace content::demo
