/*
 * Checks the bounds of the random draws, that a seed repeats its sequence, and the layout of the
 * GUIDs drawn from it. The generator is reached through static calls, so each test seeds it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"

using namespace engine;

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndFloatDrawsIncludeBothEnds) {
    Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // All of 0, 1 and 2 turned up in the 2000 draws.
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SameSeedSameSequenceAndGuids) {
    Random::Seed(42);
    int a = Random::Range(0, 1000000);
    std::string g = Random::NewGuid();
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::NewGuid(), g);
    ASSERT_EQ(g.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u})
        EXPECT_EQ(g[i], '-');
    EXPECT_EQ(g[14], '4');                                          // version 4
    EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos);  // variant 1
    EXPECT_NE(Random::NewGuid(), g);
}
