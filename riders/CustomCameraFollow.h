#pragma once
// CustomCameraFollow: a smoothed follower. After all per-frame work it moves its object a share of the way to
// the followed object's position plus an offset. The camera, the warning indicator, the riders' name labels
// and their mount detectors use it.

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Vexhollow::Camera {

class CustomCameraFollow : public engine::Behaviour<CustomCameraFollow> {
  public:
    engine::Ref<engine::GameObject> ToFollow;  // nothing moves while it is empty
    float Speed = 5;                           // follow rate per second
    glm::vec3 offset{0.0f};                    // added to the followed position
    bool isSetYReset = false;                  // stay at height 0 instead of following the height

    void LateUpdate() override;
    // Jumps straight to the goal, with no easing in: for a follower handed a new object far away.
    void SnapToTarget();
};

}  // namespace Vexhollow::Camera
