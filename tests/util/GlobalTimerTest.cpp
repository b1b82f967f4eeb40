// The repeat gate: first answers of each mode, intervals counted from the call that fired, Reset.
#include <gtest/gtest.h>

#include <vector>

#include "GameClock.h"
#include "util/GlobalTimer.h"

using engine::Time;

namespace {

struct GlobalTimerFixture : ::testing::Test {
    GlobalTimerFixture() { ResetClockTo(10); }
    ~GlobalTimerFixture() override { Time::Reset(); }

    // Polls `timer.Repeat(interval)` once per frame of `dt` for `frames` frames (the first poll before any
    // frame passes); returns the clock offsets from the start at which it fired.
    static std::vector<float> Poll(GlobalTimer& timer, float interval, float dt, int frames) {
        const float start = Time::time();
        std::vector<float> fired;
        for (int i = 0; i < frames; ++i) {
            if (i > 0) Time::BeginFrame(dt);
            if (timer.Repeat(interval)) fired.push_back(Time::time() - start);
        }
        return fired;
    }
};

TEST_F(GlobalTimerFixture, DelayedModeFiresAfterEachFullInterval) {
    GlobalTimer timer(true);
    // Frames of 1/64 s: a quarter second is 16 frames exactly.
    EXPECT_EQ(Poll(timer, 0.25f, 1.0f / 64, 50), (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST_F(GlobalTimerFixture, LatePollsAreNotCaughtUp) {
    GlobalTimer timer(true);
    // Polled every 0.1875 s with a 0.25 s interval: each firing is late, and the next interval starts from
    // it.
    EXPECT_EQ(Poll(timer, 0.25f, 0.1875f, 7), (std::vector<float>{0.375f, 0.75f, 1.125f}));
}

TEST_F(GlobalTimerFixture, ImmediateModeFiresAtOnceThenCountsFromTheSecondCall) {
    for (GlobalTimer timer : {GlobalTimer(), GlobalTimer(false)}) {
        ResetClockTo(10);
        EXPECT_TRUE(timer.Repeat(2));
        EXPECT_FLOAT_EQ(timer.offsetTime, 12);
        Advance(0.25f);
        EXPECT_FALSE(timer.Repeat(2)) << "the second call arms the deadline";
        EXPECT_FLOAT_EQ(timer.offsetTime, 12.25f);
        Advance(1.75f);
        EXPECT_FALSE(timer.Repeat(2)) << "2 s after the first call is not enough";
        Advance(0.25f);
        EXPECT_TRUE(timer.Repeat(2)) << "2 s after the second call";
    }
}

TEST_F(GlobalTimerFixture, ZeroIntervalFiresOnEveryCall) {
    GlobalTimer timer(true);
    EXPECT_EQ(Poll(timer, 0, 0.25f, 4).size(), 4u);
    Time::SetTimeScale(0);
    EXPECT_TRUE(timer.Repeat(0)) << "even on a frozen clock";
}

TEST_F(GlobalTimerFixture, ResetBeforeTheFirstRepeatChangesNothing) {
    GlobalTimer timer(true);
    Advance(1);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.offsetTime, 11) << "no interval yet: now";
    Advance(3);
    EXPECT_EQ(Poll(timer, 0.5f, 0.25f, 5), (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(GlobalTimerFixture, ResetPushesTheNextFiringAFullIntervalFromNow) {
    GlobalTimer timer(true);
    EXPECT_FALSE(timer.Repeat(1));
    Advance(0.75f);
    timer.Reset();  // as the steering does on each sideways movement
    EXPECT_FLOAT_EQ(timer.offsetTime, 11.75f);
    Advance(0.5f);
    EXPECT_FALSE(timer.Repeat(1)) << "the old deadline has passed, the pushed one has not";
    Advance(0.5f);
    EXPECT_TRUE(timer.Repeat(1));
}

TEST_F(GlobalTimerFixture, NewIntervalTakesEffectAtTheNextArming) {
    GlobalTimer timer(true);
    timer.Repeat(1);  // armed for 11
    Advance(0.5f);
    EXPECT_FALSE(timer.Repeat(0.25f)) << "the armed deadline stays";
    Advance(0.5f);
    EXPECT_TRUE(timer.Repeat(0.25f));
    EXPECT_FLOAT_EQ(timer.offsetTime, 11.25f);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.offsetTime, 11.25f) << "Reset uses the latest interval";
}

TEST_F(GlobalTimerFixture, FreezesAtTimeScaleZeroAndSlowsAtHalf) {
    GlobalTimer timer(true);
    timer.Repeat(1);
    Time::SetTimeScale(0);
    EXPECT_TRUE(Poll(timer, 1, 0.25f, 40).empty());
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(Poll(timer, 1, 0.25f, 9), (std::vector<float>{1.0f})) << "8 frames of 0.25 s at half speed";
}

}  // namespace
