// The picture's cost follows the device's frame times: slow frames give up the shadow's softness, then
// resolution, then the last taps; quick frames win them back in the other order. The 3D picture never takes
// more than two pixels per point.
#include <gtest/gtest.h>

#include "engine/render/RenderQuality.h"

using engine::RenderQuality;

namespace {

void Frames(RenderQuality& q, int groups, double seconds) {
    for (int i = 0; i < groups * RenderQuality::kGroupFrames; ++i)
        q.NoteFrame(seconds);
}

}  // namespace

TEST(RenderQuality, SlowFramesLowerTheShadowThenTheScaleThenTheLastTaps) {
    RenderQuality q;
    EXPECT_EQ(q.shadowTaps(), 16);
    EXPECT_EQ(q.scale(), 1.0f);
    Frames(q, 1, 1.0 / 30.0);
    EXPECT_EQ(q.shadowTaps(), 4) << "first the filter";
    EXPECT_EQ(q.scale(), 1.0f);
    EXPECT_NEAR(q.frameMs(), 1000.0 / 30.0, 0.01);
    Frames(q, 4, 1.0 / 30.0);
    EXPECT_EQ(q.scale(), RenderQuality::kMinScale) << "then the resolution, step by step";
    EXPECT_EQ(q.shadowTaps(), 4);
    Frames(q, 1, 1.0 / 30.0);
    EXPECT_EQ(q.shadowTaps(), 1) << "the last taps only at the smallest picture";
    Frames(q, 3, 1.0 / 30.0);
    EXPECT_EQ(q.shadowTaps(), 1);
    EXPECT_EQ(q.scale(), RenderQuality::kMinScale) << "and no lower";

    // A phone drawing 3 frames a second counts too: it is no hitch.
    RenderQuality crawling;
    Frames(crawling, 1, 1.0 / 3.0);
    EXPECT_EQ(crawling.shadowTaps(), 4);
}

TEST(RenderQuality, QuickFramesWinQualityBackAndSteadyOrHitchyFramesLeaveIt) {
    RenderQuality q;
    Frames(q, 6, 1.0 / 30.0);
    ASSERT_EQ(q.shadowTaps(), 1);
    // Frames between slow and quick, and hitches, change nothing.
    Frames(q, 10, 1.0 / 50.0);
    Frames(q, 10, 1.5);
    EXPECT_EQ(q.shadowTaps(), 1);
    EXPECT_EQ(q.scale(), RenderQuality::kMinScale);
    // One quick group is not enough; three in a row raise one step.
    Frames(q, RenderQuality::kFastGroups - 1, 1.0 / 60.0);
    EXPECT_EQ(q.shadowTaps(), 1);
    Frames(q, 1, 1.0 / 60.0);
    EXPECT_EQ(q.shadowTaps(), 4);
    Frames(q, RenderQuality::kFastGroups * 5, 1.0 / 60.0);
    EXPECT_EQ(q.scale(), 1.0f);
    EXPECT_EQ(q.shadowTaps(), 16);
}

TEST(RenderQuality, TheScenePictureTakesAtMostTwoPixelsPerPointTimesTheScale) {
    struct Case {
        glm::ivec2 drawable;
        float pixelsPerPoint;
        glm::ivec2 scene;
    };
    RenderQuality q;
    for (const Case& c : {Case{{1080, 1920}, 3.0f, {720, 1280}}, Case{{1920, 1080}, 3.0f, {1280, 720}},
                          Case{{720, 1280}, 2.0f, {720, 1280}}, Case{{540, 960}, 1.0f, {540, 960}}}) {
        EXPECT_EQ(q.SceneSize(c.drawable, c.pixelsPerPoint), c.scene) << c.pixelsPerPoint;
    }
    Frames(q, 2, 1.0 / 30.0);  // taps 4, then scale 0.875
    ASSERT_EQ(q.scale(), 1.0f - RenderQuality::kScaleStep);
    EXPECT_EQ(q.SceneSize({720, 1280}, 2.0f), glm::ivec2(630, 1120));
    EXPECT_EQ(q.SceneSize({1080, 1920}, 3.0f), glm::ivec2(630, 1120));
}
