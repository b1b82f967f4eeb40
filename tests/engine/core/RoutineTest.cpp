// Routines and delayed calls: game-time waits follow the time scale, real-time waits do not, a routine ends
// with its component, and an exception ends only the routine that threw it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Starts coroutines on a Host component and counts the frames until they report progress through
// references to the test's local variables, which must stay valid as long as the routine can run.
// A routine runs up to its first co_await inside StartRoutine; after that it moves on only when
// the fixture's Frame() advances the clock and resumes what is due. Routines keeps static state,
// so the fixture resets it before and after each test.
class Host : public Behaviour<Host> {};

struct RoutineFixture : ::testing::Test {
    RoutineFixture() {
        Time::Reset();
        Routines::Reset();
        world.CreateScene(0, "test");
        host = world.CreateGameObject("host")->AddComponent<Host>();
    }
    // The body of a destructor runs before the members are destroyed, so the routines are dropped
    // while the world and the host still exist.
    ~RoutineFixture() override { Routines::Reset(); }
    // Advances one frame of 1/60 s real time; returns the frame's number.
    int64_t Frame() {
        // The clock moves first, so that waits are measured against the new time. Destroys come
        // last: a routine whose host is marked for destruction still gets this frame's step.
        Time::BeginFrame(1.0f / 60.0f);
        Routines::ResumeDue();
        world.FlushDestroys();
        return Time::frameCount();
    }
    // Frames until `flag` turns true (or a limit).
    int FramesUntil(const bool& flag, int limit = 1000) {
        // At least one frame runs before the flag is read, so a flag that is already true gives 1.
        // The result -1 means it was still false after the limit.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (flag) return i;
        }
        return -1;
    }
    World world;
    Host* host;
};

Routine WaitGame(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}
Routine WaitReal(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}
// Has no end of its own, so it runs until its host goes or the routines are reset.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame{};
    }
}
Routine Throws(bool& before) {
    before = true;
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
}
Routine Child(int& steps) {
    ++steps;
    co_await NextFrame{};
    ++steps;
}
Routine Parent(int& steps, bool& done) {
    co_await Child(steps);
    done = true;
}

// The pointer is taken by value, so the suspended coroutine holds its own copy for as long as it
// waits.
Routine WaitForOperation(AsyncOperationPtr operation, bool& done) {
    co_await WaitUntil{operation};
    done = true;
}

}  // namespace

TEST_F(RoutineFixture, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;  // frames of 1/60 s until one second of game time has passed
    };
    for (Case c : {Case{1.0f, 60}, Case{0.5f, 120}}) {
        Time::SetTimeScale(c.scale);
        bool done = false;
        StartRoutine(host, WaitGame(1.0f, done));
        // At scale 0.5 a frame adds 1/120 s, which makes 120 frames for a second. One frame of
        // slack covers rounding in the summed time.
        EXPECT_NEAR(FramesUntil(done), c.frames, 1) << "scale " << c.scale;
    }
    Time::SetTimeScale(0);
    bool frozen = false;
    StartRoutine(host, WaitGame(0.1f, frozen));
    EXPECT_EQ(FramesUntil(frozen, 300), -1);
    Time::SetTimeScale(1);
    // The frozen wait is still pending and goes on once time moves again.
    EXPECT_GT(FramesUntil(frozen), 0);
}

TEST_F(RoutineFixture, RealTimeWaitsIgnoreTheTimeScale) {
    Time::SetTimeScale(0);
    bool done = false;
    StartRoutine(host, WaitReal(1.0f, done));
    EXPECT_NEAR(FramesUntil(done), 60, 1);

    bool called = false;
    Routines::Delay(host, 0.5f, [&] { called = true; });
    EXPECT_NEAR(FramesUntil(called), 30, 1);
}

TEST_F(RoutineFixture, InvokeRunsOnGameTimeAndCanBeCancelled) {
    Time::SetTimeScale(0.5f);
    bool called = false;
    Routines::Invoke(host, 0.5f, [&] { called = true; });
    EXPECT_TRUE(Routines::IsInvoking(host));
    // Half a second at half speed takes 60 frames, where the real-time Delay of the same length
    // takes 30.
    EXPECT_NEAR(FramesUntil(called), 60, 1);
    bool cancelled = false;
    Routines::Invoke(host, 0.1f, [&] { cancelled = true; });
    Routines::CancelInvokes(host);
    // Uncancelled, the call would come after about 12 frames, well within the 100.
    EXPECT_EQ(FramesUntil(cancelled, 100), -1);
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrameAndStopsWithItsComponent) {
    int frames = 0;
    StartRoutine(host, CountFrames(frames));
    EXPECT_EQ(frames, 1);  // the first step runs at once
    Frame();
    Frame();
    EXPECT_EQ(frames, 3);
    bool called = false;
    Routines::Delay(host, 0.1f, [&] { called = true; });
    world.Destroy(host->gameObject());
    Frame();  // destroyed at this frame's end
    Frame();
    Frame();
    // Only the first of the three frames resumes the routine, before its host is destroyed at that
    // frame's end.
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(called);
    // The delayed call counts as running too, and it goes with the host as well.
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineFixture, AThrowingRoutineIsLoggedAndEndsAlone) {
    LogCapture log;
    bool before = false;
    int frames = 0;
    StartRoutine(host, Throws(before));
    StartRoutine(host, CountFrames(frames));
    Frame();
    Frame();
    EXPECT_TRUE(before);
    EXPECT_TRUE(log.HasError("routine failed"));
    // One step at the start and one in each of two frames: the throw next to it costs no step.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Routines::RunningCount(), 1u);
}

TEST_F(RoutineFixture, AwaitingARoutineWaitsForItsEnd) {
    int steps = 0;
    bool done = false;
    StartRoutine(host, Parent(steps, done));
    // The child's first step runs inside StartRoutine too, since the parent awaits it at once.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    int frames = FramesUntil(done);
    EXPECT_GE(frames, 1);
    // Leaves open whether the parent goes on in the frame its child ends or in the next one.
    EXPECT_LE(frames, 2);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineFixture, WaitUntilAnOperationCompletes) {
    auto op = std::make_shared<AsyncOperation>();
    bool done = false;
    StartRoutine(host, WaitForOperation(op, done));
    Frame();
    EXPECT_FALSE(done);
    op->Complete();
    Frame();
    EXPECT_TRUE(done);
}
