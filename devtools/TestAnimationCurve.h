#pragma once
// TestAnimationCurve: a test mover. Key A sends the object from where it stands to the target along
// `animationCurve` (time in seconds → share of the way), raised by 3 × `curveY` (time → height factor). The
// target is followed as it moves; pressing A again starts over from the current position.

#include <glm/glm.hpp>

#include "devtools/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class TestAnimationCurve : public engine::Behaviour<TestAnimationCurve> {
  public:
    static constexpr float kHeightScale = 3.0f;

    AnimationCurve animationCurve;
    AnimationCurve curveY;
    engine::Ref<engine::Transform> targetPosition;

    bool isStarted() const { return isStart; }

    void Update() override;

  private:
    bool isStart = false;
    float startTime = 0;  // game clock at the start
    glm::vec3 startPosition{0.0f};
};
