// Random points in a box: bounds, a flat box, and the x-y-z order of the draws that seeded races rely on.
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "util/Extension.h"

namespace {

TEST(ExtensionRandom, StaysInsideTheBoxEndsIncluded) {
    engine::Random::Seed(7);
    const glm::vec3 min(0, 0, 0), max(1, 1, 1);
    for (int i = 0; i < 1000; ++i) {
        // The vector lies outside the box, so a result built from it would soon break the bounds.
        glm::vec3 p = Extension::Random(glm::vec3(50, -50, 9), min, max);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p[axis], 0.0f);
            EXPECT_LE(p[axis], 1.0f);
        }
    }
}

TEST(ExtensionRandom, FlatBoxGivesItsCorner) {
    const glm::vec3 corner(-3, 2.5f, 40);
    EXPECT_EQ(Extension::Random(glm::vec3(0), corner, corner), corner);
}

TEST(ExtensionRandom, DrawsXThenYThenZAndIgnoresTheVector) {
    const glm::vec3 min(-5, 0, 10), max(5, 2, 800);
    engine::Random::Seed(42);
    // Separate statements fix the order of the draws, which C++ leaves open for function
    // arguments. The three ranges differ, so swapped axes would give another point.
    const float x = engine::Random::Range(min.x, max.x);
    const float y = engine::Random::Range(min.y, max.y);
    const float z = engine::Random::Range(min.z, max.z);

    // Seeding again before each call replays the same draws, so only the vector differs between
    // the two calls.
    engine::Random::Seed(42);
    EXPECT_EQ(Extension::Random(glm::vec3(1, 2, 3), min, max), glm::vec3(x, y, z));
    engine::Random::Seed(42);
    EXPECT_EQ(Extension::Random(glm::vec3(-100), min, max), glm::vec3(x, y, z));
}

}  // namespace
