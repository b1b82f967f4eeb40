// The easing curves: ends pinned, the middle where the curve's formula puts it.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// One row of expected values, a quarter and half of the way through a curve. The ends need no
// column because the loop demands 0 and 1 there from each listed curve.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

// The values follow from the curves' formulas: OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375.
// The Back curves leave the 0 to 1 range, so a result must not be clamped to it.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

}  // namespace

TEST(EaseTest, CurvesPassThroughTheirKnownPoints) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The plain formula for InExpo, 2^(10(t - 1)), gives about 0.001 at 0, so this holds only
        // if the end is pinned.
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.atQuarter, 1e-4f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-4f);
    }
}

TEST(EaseTest, ElasticEndsExactlyAndSwingsPastTheEnd) {
    for (Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        EXPECT_FLOAT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.0f), 1.0f);
    }
    float peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, EvaluateEase(Ease::OutElastic, i / 100.0f));
    EXPECT_GT(peak, 1.0f);
}

// The raw formula 1 - (1 - t)^2 would give -1.25 at -0.5 and 0.75 at 1.5, so these results show
// that progress is clamped before the curve is applied.
TEST(EaseTest, ProgressOutsideTheRunIsClamped) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 1.5f), 1.0f);
}
