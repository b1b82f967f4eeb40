#pragma once
// ManualRotate: the damped steering of an animal. Each drag input adds its rotation to a pending rotation and
// every frame a share of it, set by the damping, is applied, so the heading follows the finger smoothly; the
// heading is then held within ±45° of the parent's forward direction. When the sideways drag rests, the
// heading eases back toward the default rotation once every 0.2 s.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "util/GlobalTimer.h"

namespace Dustvane::Script {
class MountAnimalController;
}

class ManualRotate : public engine::Behaviour<ManualRotate> {
  public:
    enum class Space { World, Self };

    static constexpr float kRestInterval = 0.2f;  // seconds between easing steps while the drag rests
    static constexpr float kYawLimit = 45.0f;     // degrees either side of the parent's forward direction

    engine::GameObject* Target() const { return target.Get(); }
    void SetTarget(engine::GameObject* value) { target = value; }
    Space GetSpace() const { return space; }
    void SetSpace(Space value) { space = value; }
    const glm::vec3& AxisX() const { return axisX; }
    void SetAxisX(const glm::vec3& value) { axisX = value; }
    const glm::vec3& AxisB() const { return axisB; }
    void SetAxisB(const glm::vec3& value) { axisB = value; }
    float Multiplier() const { return multiplier; }
    void SetMultiplier(float value) { multiplier = value; }
    float Damping() const { return damping; }
    void SetDamping(float value) { damping = value; }
    bool ScaleByTime() const { return scaleByTime; }
    void SetScaleByTime(bool value) { scaleByTime = value; }
    const glm::vec3& DefaultRotation() const { return defaultRotation; }
    void SetDefaultRotation(const glm::vec3& value) { defaultRotation = value; }

    // The steering input: the drag of this frame, of which only the sideways part (x) is used. A resting
    // finger (x = 0) eases the heading toward the default rotation every 0.2 s, switched on or not.
    void RotateA(const glm::vec2& delta);
    void RotateA(float delta) { RotateAB({delta, 0.0f}); }
    void RotateB(const glm::vec2& delta) { RotateAB({0.0f, delta.y}); }
    void RotateB(float delta) { RotateAB({0.0f, delta}); }
    // Adds an input rotation (x about axisX, y about axisB, in degrees per unit × multiplier) to the pending
    // rotation; the object itself turns in the following frame steps.
    void RotateAB(glm::vec2 delta);
    // One easing step of the world rotation toward defaultRotation.
    void ResetRotation();
    // Applies the whole pending rotation now, clamp included.
    void SnapToTarget() { UpdateRotation(1.0f); }
    // Drops the pending rotation.
    void StopRotation() { remainingDelta = glm::quat(1, 0, 0, 0); }

    const glm::quat& RemainingDelta() const { return remainingDelta; }

    ManualRotate() { PauseFrameHooks(kUpdateHook); }

    void Start() override;
    void Update() override;

    // The steering is switched on (by the self player's first mount). Switched off, it has no frame step, and
    // the frame does not call it.
    bool isActive() const { return isActive_; }
    void SetIsActive(bool on);
    engine::Ref<Dustvane::Script::MountAnimalController> animalController;  // back reference, not used here

  private:
    engine::Transform* Turned() const;
    void UpdateRotation(float factor);
    static float ClampAngle(float current, float min, float max);

    engine::Ref<engine::GameObject> target;  // the object to turn; empty turns this object
    Space space = Space::World;
    glm::vec3 axisX{0, 1, 0};
    glm::vec3 axisB{1, 0, 0};
    float multiplier = 1;
    float damping = 10;
    bool scaleByTime = false;
    glm::vec3 defaultRotation{0.0f};
    glm::quat remainingDelta{1, 0, 0, 0};
    GlobalTimer _timer{true};
    bool isActive_ = false;
};
