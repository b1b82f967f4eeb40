/*
 * Eases a single 0-to-1 leap value towards the animator's flag and derives every limb angle from
 * it.
 */
#include "content/RiderPose.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace content {

void RiderPose::Update() {
    engine::Animator* a = animator.Get();
    float goal = a && a->GetBool("Throw") ? 1.0f : 0.0f;
    // At 60 frames a second the share is 12 / 60 = 0.2, so a leap runs 0, 0.2, 0.36; the clamp
    // stops a long frame overshooting.
    leap_ += (goal - leap_) * engine::math::Clamp01(blendRate * engine::Time::deltaTime());
    float arm = engine::math::LerpUnclamped(-50.0f, -160.0f, leap_);  // forward to the reins, then overhead
    float spread = engine::math::LerpUnclamped(10.0f, 35.0f, leap_);
    float leg = engine::math::LerpUnclamped(-70.0f, -110.0f, leap_);  // astride, then tucked
    if (leftArm) leftArm->SetLocalEulerAngles({arm, 0, -spread});
    if (rightArm) rightArm->SetLocalEulerAngles({arm, 0, spread});
    if (leftLeg) leftLeg->SetLocalEulerAngles({leg, 0, -25});
    if (rightLeg) rightLeg->SetLocalEulerAngles({leg, 0, 25});
}

}  // namespace content
