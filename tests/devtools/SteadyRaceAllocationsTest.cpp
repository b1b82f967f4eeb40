// The game's own level-1 race, headless through the real boot scene, four riders on the bot brain (the self
// player on autopilot), in a later race of the player's (the first race's tips are a one-off): once the field
// is running, 600 frames in which all four riders ride or fly make no heap allocation of any library. The
// counting hook sees the whole process here: the test build runs under AddressSanitizer, whose allocator
// serves Bullet, OpenAL and the C library as well as our own code.
//
// A death or a finish is no steady frame, and the balance of a race may move: the test races seeds in turn
// until one gives 600 frames of four riders racing, and counts those.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "devtools/AllocationCounter.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"

using namespace Dustvane::Script;

namespace {

constexpr int kSteadyFrames = 600;

struct SteadyRace : test_support::HeadlessGame {
    SteadyRace() : HeadlessGame("steady_race") {}

    void Start(uint64_t seed) {
        Launch({.seed = seed, .prefs = R"({"tutorial": 1, "matchCount": 3})"});
        RegisterContent({.autopilot = true, .forcedLevel = 1});
        LoadBootScene();
        for (int i = 0; i < 900 && !(LevelManager::Instance && LevelManager::Instance->isGameStart); ++i)
            app->Frame();
    }

    // Riders alive and still racing: on an animal or in the air, none finished.
    static int Racing() {
        const auto& riders = LevelManager::Instance->playerMovements;
        return static_cast<int>(std::count_if(
            riders.begin(), riders.end(), [](const auto& r) { return r && r->Alive() && !r->Finished(); }));
    }
};

}  // namespace

TEST(SteadyRaceAllocations, NoneOfAnyLibraryIn600FramesOfFourRidersRacing) {
    ASSERT_TRUE(AllocationCounter::installed());
    SteadyRace race;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        race.Start(seed);
        ASSERT_TRUE(LevelManager::Instance && LevelManager::Instance->isGameStart) << "seed " << seed;
        // The first seconds after GO: the riders' first leaps and landings, the field's first wakes.
        race.Seconds(4.0f);
        if (SteadyRace::Racing() < 4) continue;

        const AllocationCounter::Counts before = AllocationCounter::Read();
        int frames = 0;
        uint64_t made = 0;
        for (; frames < kSteadyFrames && SteadyRace::Racing() == 4; ++frames) {
            race.app->Frame();
            made = AllocationCounter::Read().allocations - before.allocations;
        }
        if (frames < kSteadyFrames) continue;  // a rider died or finished: no steady stretch on this seed
        EXPECT_EQ(made, 0u) << "allocations in " << kSteadyFrames << " frames of four riders racing, seed "
                            << seed;
        return;
    }
    FAIL() << "no seed gave " << kSteadyFrames << " frames of four riders racing";
}
