#pragma once
// The clocks. Game time is scaled by the time scale; real (unscaled) time is not. In headless runs real time
// is simulated from the fixed frame time, so "wait 1 s of real time" takes exactly 60 frames of 1/60 s.

#include <cstdint>

namespace engine {

class Time {
  public:
    // Frame time in game seconds (scaled); inside FixedUpdate this is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The game clock: scaled seconds since start.
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int64_t frameCount();
    static bool inFixedTimeStep();

    // Frame loop side (engine::App): the longest frame step that game time advances by.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static void Reset();
    // Advances every clock by one frame of `realDt` seconds.
    static void BeginFrame(float realDt);
    // Fixed steps due this frame: call StepFixed() until it returns false.
    static bool StepFixed();
    static void EndFixed();
};

}  // namespace engine
