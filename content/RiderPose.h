#pragma once
// RiderPose: the rider's pose, read from its animation controller. Seated, the arms hold the reins and the
// legs straddle the bird; while "Throw" is on (a leap) the arms go up and the legs tuck in.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

namespace content {

class RiderPose : public engine::Behaviour<RiderPose> {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> leftArm, rightArm, leftLeg, rightLeg;
    float blendRate = 12.0f;  // how fast the pose changes, per second

    void Update() override;

  private:
    float leap_ = 0.0f;  // 0 seated, 1 leaping
};

}  // namespace content
