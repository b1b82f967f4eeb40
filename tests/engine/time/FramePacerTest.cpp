// The frame pacer against a simulated clock: frames that end early wait for their share of the second, late
// frames do not wait, and a hitch is not followed by a burst of catch-up frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/FramePacer.h"

using engine::FramePacer;

namespace {

// Runs frames of the given work times (repeating the list) for `seconds` of simulated clock, sleeping as the
// pacer says; returns when each frame started.
std::vector<double> RunFrames(const std::vector<double>& workSeconds, int fps, double seconds) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = 0;
    for (size_t i = 0; now < seconds; ++i) {
        starts.push_back(now);
        now += workSeconds[i % workSeconds.size()];
        now += pacer.WaitAfterFrame(now, fps);
    }
    return starts;
}

}  // namespace

TEST(FramePacer, HoldsTheTargetRateWhateverTheFramesCost) {
    struct Case {
        const char* name;
        std::vector<double> work;
        int fps;
        size_t framesInTenSeconds;
    };
    const Case cases[] = {
        {"cheap frames sleep down to the target", {0.001}, 60, 600},
        {"uneven frames that fit on average", {0.002, 0.020, 0.005}, 60, 600},
        {"a lower target", {0.001}, 30, 300},
        {"frames dearer than the target run as fast as they can", {0.025}, 60, 400},
    };
    for (const Case& c : cases) {
        std::vector<double> starts = RunFrames(c.work, c.fps, 10.0);
        EXPECT_NEAR(static_cast<double>(starts.size()), static_cast<double>(c.framesInTenSeconds), 2)
            << c.name;
    }
}

TEST(FramePacer, NoLimitWithoutATarget) {
    for (int fps : {0, -1}) {
        FramePacer pacer;
        EXPECT_EQ(pacer.WaitAfterFrame(0.001, fps), 0.0) << fps;
        EXPECT_EQ(pacer.WaitAfterFrame(0.002, fps), 0.0) << fps;
    }
}

TEST(FramePacer, AHitchIsNotFollowedByABurst) {
    FramePacer pacer;
    double now = 0;
    now += 0.001 + pacer.WaitAfterFrame(0.001, 60);
    // One frame takes half a second; the frames after it still wait for their share.
    now += 0.5;
    EXPECT_EQ(pacer.WaitAfterFrame(now, 60), 0.0);
    double start = now;
    now += 0.001;
    double wait = pacer.WaitAfterFrame(now, 60);
    EXPECT_NEAR(now + wait - start, 1.0 / 60, 1e-9)
        << "the frame after the hitch is paced from its own start";
}
