/*
 * Keeps one shared set of clocks that the accessors read and the frame loop moves. BeginFrame
 * advances real and game time, then StepFixed raises fixed time towards game time, one step per
 * call. While a step is in progress, deltaTime() and time() answer from the fixed clock.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 50.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    int targetFrameRate = -1;
    int64_t frameCount = 0;
    bool inFixed = false;
};

Clock& C() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::deltaTime() {
    return C().inFixed ? C().fixedDeltaTime : C().deltaTime;
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // The floor keeps the step above zero; with a zero step fixed time would never pass game time
    // and the StepFixed loop would not end.
    C().fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::time() {
    return static_cast<float>(C().inFixed ? C().fixedTime : C().time);
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(C().unscaledTime);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    C().timeScale = std::max(scale, 0.0f);
}
int Time::targetFrameRate() {
    return C().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    C().targetFrameRate = framesPerSecond;
}
int64_t Time::frameCount() {
    return C().frameCount;
}
bool Time::inFixedTimeStep() {
    return C().inFixed;
}

void Time::Reset() {
    C() = Clock{};
}

void Time::BeginFrame(float realDt) {
    Clock& c = C();
    realDt = std::max(realDt, 0.0f);
    c.unscaledDeltaTime = realDt;
    c.unscaledTime += realDt;
    // The cap comes before the scale: a 1 s hitch at scale 2 moves game time by 2/3 s, while
    // unscaledTime gains the full second.
    c.deltaTime = std::min(realDt, kMaxDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;
}

// Time left over carries into the next frame: from zero, a 0.05 s frame with 0.02 s steps runs two
// and leaves 0.01 s.
bool Time::StepFixed() {
    Clock& c = C();
    // A small tolerance keeps float drift from dropping a step that is due this frame.
    if (c.fixedTime + c.fixedDeltaTime > c.time + 1e-7) {
        c.inFixed = false;
        return false;
    }
    c.fixedTime += c.fixedDeltaTime;
    c.inFixed = true;
    return true;
}

void Time::EndFixed() {
    C().inFixed = false;
}

}  // namespace engine
