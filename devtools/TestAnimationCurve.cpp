#include "devtools/TestAnimationCurve.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

void TestAnimationCurve::Update() {
    if (engine::Input::GetKeyDown("A")) {
        if (!targetPosition)
            engine::Log::Error(
                "TestAnimationCurve",
                gameObject()->name() + ": targetPosition is not set; the object only rises by curveY");
        isStart = true;
        startTime = engine::Time::time();
        startPosition = transform()->position();
    }
    if (!isStart) return;
    float t = engine::Time::time() - startTime;
    // With no target there is nowhere to go: the object stays at the start, still lifted by curveY.
    glm::vec3 target = targetPosition ? targetPosition->position() : startPosition;
    glm::vec3 position = startPosition + (target - startPosition) * animationCurve.Evaluate(t);
    position.y += kHeightScale * curveY.Evaluate(t);
    transform()->SetPosition(position);
}
