// The clocks: game time scales, real time does not, fixed steps catch up with game time, big frames are
// capped.
#include <gtest/gtest.h>

#include "engine/time/Time.h"

using namespace engine;

namespace {
int FixedStepsThisFrame(float realDt) {
    Time::BeginFrame(realDt);
    int steps = 0;
    while (Time::StepFixed())
        ++steps;
    Time::EndFixed();
    return steps;
}
}  // namespace

TEST(TimeTest, FixedStepsFollowGameTime) {
    Time::Reset();
    int total = 0;
    for (int i = 0; i < 60; ++i)
        total += FixedStepsThisFrame(1.0f / 60.0f);
    EXPECT_EQ(total, 50);  // one second at the default 1/50 s step
    Time::SetTimeScale(0);
    EXPECT_EQ(FixedStepsThisFrame(1.0f / 60.0f), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(TimeTest, ScaledAndCappedFrames) {
    Time::Reset();
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    Time::BeginFrame(2.0f);  // a stall: game time advances by at most a third of a second
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime * 0.5f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.1f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(TimeTest, DeltaTimeInsideAFixedStepIsTheStep) {
    Time::Reset();
    Time::BeginFrame(0.1f);
    ASSERT_TRUE(Time::StepFixed());
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    while (Time::StepFixed()) {
    }
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}
