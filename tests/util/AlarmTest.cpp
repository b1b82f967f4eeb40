// The one-shot countdown: when Check fires, what pause and resume keep, and how it follows the time scale.
#include <gtest/gtest.h>

#include "GameClock.h"
#include "util/Alarm.h"

using engine::Time;

namespace {

// The alarm is a member, so it is constructed before the constructor body moves the clock to 10.
// The reset at the end keeps a changed time scale from reaching later tests.
struct AlarmFixture : ::testing::Test {
    Alarm alarm;
    AlarmFixture() { ResetClockTo(10); }
    ~AlarmFixture() override { Time::Reset(); }
};

TEST_F(AlarmFixture, NewAlarmNeverFires) {
    EXPECT_FALSE(alarm.IsStart());
    EXPECT_FALSE(alarm.IsPause());
    EXPECT_FALSE(alarm.Check());
    Advance(5);
    EXPECT_FALSE(alarm.Check());
}

TEST_F(AlarmFixture, FiresOnceAtTheDueTimeWithEqualityCountingAsDue) {
    alarm.Start(1);
    EXPECT_TRUE(alarm.IsStart());
    Advance(0.75f);
    Time::BeginFrame(0.249f);
    EXPECT_FALSE(alarm.Check()) << "at +0.999";
    Time::BeginFrame(0.001f);
    // The last two steps are not binary fractions, so this makes sure their sum rounded to exactly
    // 11, the due time of 10 + 1. Otherwise the check below would not test equality.
    ASSERT_EQ(Time::time(), 11.0f);
    EXPECT_TRUE(alarm.Check()) << "at +1.0 exactly";
    EXPECT_FALSE(alarm.IsStart());
    EXPECT_FALSE(alarm.Check());
    Advance(3);
    EXPECT_FALSE(alarm.Check()) << "once per Start";

    alarm.Start(0.5f);  // reused by starting again
    Advance(0.5f);
    EXPECT_TRUE(alarm.Check());
}

TEST_F(AlarmFixture, StartZeroIsDueAtTheNextCheck) {
    alarm.Start(0);
    // Due at 10 with the clock at 10, so it fires without a frame passing.
    EXPECT_TRUE(alarm.Check());
}

TEST_F(AlarmFixture, PausedAlarmHoldsItsRemainingTime) {
    alarm.Start(3);
    Advance(1);
    alarm.Pause();
    EXPECT_TRUE(alarm.IsPause());
    Advance(10);
    EXPECT_FALSE(alarm.Check()) << "paused, long after the due time of Start";
    // Paused at 11 with 2 s left and resumed at 21, so the new due time is 23. The checks fall at
    // 22.75 and 23.
    alarm.Resume();
    EXPECT_FALSE(alarm.IsPause());
    Advance(1.75f);
    EXPECT_FALSE(alarm.Check());
    Advance(0.25f);
    EXPECT_TRUE(alarm.Check()) << "2 s after the resume";
}

TEST_F(AlarmFixture, SecondPauseKeepsTheFirstRemainingTime) {
    alarm.Start(3);
    Advance(1);
    alarm.Pause();
    Advance(1);
    // Measured again at 12, the remainder would be 1 s and the alarm would already fire at 13.75.
    // Keeping the first 2 s makes it due at 14.
    alarm.Pause();
    alarm.Resume();
    Advance(1.75f);
    EXPECT_FALSE(alarm.Check());
    Advance(0.25f);
    EXPECT_TRUE(alarm.Check());
}

TEST_F(AlarmFixture, StartDuringAPauseWaitsForResumeAndKeepsThePausedRemainder) {
    alarm.Start(3);
    Advance(1);
    alarm.Pause();  // 2 s left
    // The clock passes 11.5 while paused and nothing fires. Resume at 12 then adds the 2 s kept
    // from the pause, giving 14.
    alarm.Start(0.5f);
    EXPECT_TRUE(alarm.IsStart());
    EXPECT_TRUE(alarm.IsPause());
    Advance(1);
    EXPECT_FALSE(alarm.Check());
    alarm.Resume();
    Advance(1.75f);
    EXPECT_FALSE(alarm.Check()) << "due from the time left at the pause, not from the new duration";
    Advance(0.25f);
    EXPECT_TRUE(alarm.Check());
}

TEST_F(AlarmFixture, ResumeWithoutPauseAndPauseOfAStoppedAlarm) {
    alarm.Start(1);
    alarm.Resume();  // not paused: nothing changes
    Advance(1);
    EXPECT_TRUE(alarm.Check());

    alarm.Start(2);
    alarm.Stop();
    alarm.Pause();  // a stopped alarm can be paused too
    EXPECT_TRUE(alarm.IsPause());
    EXPECT_FALSE(alarm.IsStart());
    Advance(5);
    alarm.Resume();
    // Resume moves the due time even for a stopped alarm: 2 s were left at the pause, so it is now
    // 16 + 2 = 18.
    EXPECT_FLOAT_EQ(alarm.RemainingTime(), 2);
    EXPECT_FALSE(alarm.Check()) << "resume does not start it";
}

TEST_F(AlarmFixture, StopSilencesButRemainingTimeKeepsCounting) {
    alarm.Start(2);
    Advance(0.5f);
    alarm.Stop();
    EXPECT_FLOAT_EQ(alarm.RemainingTime(), 1.5f);
    Advance(3);
    EXPECT_FALSE(alarm.Check());
    // The due time stays at 12 and the clock reads 13.5.
    EXPECT_FLOAT_EQ(alarm.RemainingTime(), -1.5f);
}

TEST_F(AlarmFixture, RemainingTimeFallsWhilePaused) {
    alarm.Start(2);
    alarm.Pause();
    Advance(3);
    // The value comes from the due time, 12, against a clock at 13. The due time moves only on
    // Resume, so a pause does not hold this reading still.
    EXPECT_FLOAT_EQ(alarm.RemainingTime(), -1);
}

TEST_F(AlarmFixture, PercentIsUnclampedAndFrozenWhilePaused) {
    alarm.Start(4);
    EXPECT_FLOAT_EQ(alarm.Percent(), 0);
    Advance(1);
    EXPECT_FLOAT_EQ(alarm.Percent(), 0.25f);
    alarm.Pause();
    Advance(2);
    EXPECT_FLOAT_EQ(alarm.Percent(), 0.25f);
    alarm.Resume();
    Advance(5);
    // Resumed at 13 with 3 s left, so due at 17. At 18 the alarm has run 1 s past its 4 s.
    EXPECT_FLOAT_EQ(alarm.Percent(), 1.5f) << "6 s of the 4 s alarm have run";

    alarm.Start(0);
    EXPECT_FLOAT_EQ(alarm.Percent(), 1) << "a zero-length alarm reads done";
}

TEST_F(AlarmFixture, FollowsTheTimeScale) {
    alarm.Start(1);
    Time::SetTimeScale(0);
    Advance(5);
    EXPECT_FALSE(alarm.Check()) << "frozen at scale 0";
    EXPECT_FLOAT_EQ(alarm.RemainingTime(), 1);

    Time::SetTimeScale(0.5f);
    // 1.75 s at half speed moves the clock 0.875 s, and the next quarter second completes the 1 s.
    Advance(1.75f);
    EXPECT_FALSE(alarm.Check());
    Advance(0.25f);
    EXPECT_TRUE(alarm.Check()) << "2 s of real time at half speed";
}

}  // namespace
