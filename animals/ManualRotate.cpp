/*
 * Collects rotation input into one pending quaternion and pays it out to the turned object over
 * the following frames. RotateAB only adds to the pending rotation; Update works out a damped
 * share, and UpdateRotation applies it and limits the yaw. Easing toward the default rotation
 * bypasses this path and writes the world rotation directly.
 */
#include "animals/ManualRotate.h"

#include <cmath>

#include "animals/MountAnimalController.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"

using engine::Time;
namespace math = engine::math;

namespace {
const glm::quat kIdentity{1, 0, 0, 0};
}

void ManualRotate::Start() {
    _timer = GlobalTimer(true);
    animalController = GetComponent<Dustvane::Script::MountAnimalController>();
}

engine::Transform* ManualRotate::Turned() const {
    return target ? target->transform() : transform();
}

void ManualRotate::SetIsActive(bool on) {
    isActive_ = on;
    if (on)
        ResumeFrameHooks(kUpdateHook);
    else
        PauseFrameHooks(kUpdateHook);
}

void ManualRotate::RotateA(const glm::vec2& delta) {
    if (delta.x != 0.0f) {
        _timer.Reset();
        RotateAB({delta.x, 0.0f});
    } else if (_timer.Repeat(kRestInterval)) {
        ResetRotation();
    }
}

void ManualRotate::RotateAB(glm::vec2 delta) {
    if (!isActive_) return;
    engine::Transform* t = Turned();
    glm::quat before = t->localRotation();
    if (scaleByTime) delta *= Time::deltaTime();
    // Turn the object as the input asks, read the change back in local terms, then put the object back: the
    // change joins the pending rotation and the frame steps apply it.
    auto turn = [&](const glm::vec3& axis, float degrees) {
        // A zero axis has no direction, and normalizing it would put NaN into the pending
        // rotation.
        if (degrees == 0.0f || glm::length(axis) == 0.0f) return;
        glm::quat q = glm::angleAxis(degrees * math::kDeg2Rad, glm::normalize(axis));
        if (space == Space::World)
            t->SetRotation(q * t->rotation());
        else
            t->SetLocalRotation(t->localRotation() * q);
    };
    turn(axisX, delta.x * multiplier);
    turn(axisB, delta.y * multiplier);
    remainingDelta = remainingDelta * (glm::inverse(before) * t->localRotation());
    t->SetLocalRotation(before);
}

void ManualRotate::ResetRotation() {
    engine::Transform* t = Turned();
    float fraction = std::min(1.0f, 10.0f * Time::deltaTime());
    t->SetRotation(math::Nlerp(t->rotation(), math::Euler(defaultRotation), fraction));
}

void ManualRotate::Update() {
    // Switched off, the steering pauses this hook (SetIsActive): the frame does not call it.
    float k = damping < 0 ? 1.0f : 1.0f - std::exp(-damping * Time::deltaTime());
    // With damping 10 and a 0.02 s frame, k is 1 - e^-0.2, about 0.18; the exponential makes two
    // half frames apply as much as one whole frame.
    UpdateRotation(k);
}

void ManualRotate::UpdateRotation(float factor) {
    engine::Transform* t = Turned();
    glm::quat pending = remainingDelta;
    glm::quat left = math::Slerp(pending, kIdentity, math::Clamp01(factor));
    // Taking out what stays pending leaves this frame's share: 10 degrees pending at a factor of
    // 0.18 keeps 8.2 and turns by 1.8.
    glm::quat q = t->localRotation() * glm::inverse(left) * pending;
    glm::vec3 euler = math::ToEuler(q);
    euler.y = ClampAngle(euler.y, -kYawLimit, kYawLimit);
    t->SetLocalEulerAngles(euler);
    // The clamp does not feed back into this value, so yaw cut off at the limit is dropped, not
    // saved for later.
    remainingDelta = left;
}

float ManualRotate::ClampAngle(float current, float min, float max) {
    // For -45 and 45, half is 45 and center 0: a yaw of 60 exceeds by 15 and returns 45, while 350
    // lies 10 from the center and stays as it is.
    float half = std::abs(std::fmod(min - max + 180.0f, 360.0f) - 180.0f) * 0.5f;
    float center = min + half;
    float excess = std::abs(math::DeltaAngle(current, center)) - half;
    if (excess > 0) return math::MoveTowardsAngle(current, center, excess);
    return current;
}
