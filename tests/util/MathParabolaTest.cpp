// The leap arc: known points, exact end points, and what happens past the ends.
#include <gtest/gtest.h>

#include "util/MathParabola.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << "axis " << axis;
}

TEST(MathParabola, PointsOnTheArc) {
    struct Case {
        glm::vec3 start, end;
        float height, t;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 2, 0.5f, {0, 2, 5}},
        {{0, 0, 0}, {0, 0, 10}, 2, 0.25f, {0, 1.5f, 2.5f}},
        {{0, 3, 0}, {0, 1.8f, 45}, 1, 0.5f, {0, 3.4f, 22.5f}},  // the lift is above the sloping line
        {{2, 1, 0}, {-2, 1, 8}, 0, 0.5f, {0, 1, 4}},            // no height: the straight line
        {{0, 0, 0}, {4, 2, 8}, 1, 1.5f, {4, 2 - 3, 8}},         // past the end: held there, sinking
        {{0, 0, 0}, {4, 2, 8}, 1, -0.5f, {0, -3, 0}},           // before the start: the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t=" << c.t << " h=" << c.height);
        ExpectNear(MathParabola::Parabola(c.start, c.end, c.height, c.t), c.expected);
    }
}

TEST(MathParabola, EndsAreExact) {
    const glm::vec3 a(0.1f, 3.3f, 17.7f), b(-2.9f, 1.7f, 45.3f);
    EXPECT_EQ(MathParabola::Parabola(a, b, 2.5f, 0), a);
    EXPECT_EQ(MathParabola::Parabola(a, b, 2.5f, 1), b);
}

}  // namespace
