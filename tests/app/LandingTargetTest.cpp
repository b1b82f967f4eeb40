// What the player sees of a landing and what a press does agree at every frame: through the opening leaps of
// a seeded race (the self player on autopilot), the --state dump's "marker" of every flying rider stands on
// its "selected" animal whenever there is one.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "tests/support/HeadlessGame.h"

namespace {

glm::vec2 Ground(const nlohmann::ordered_json& v) {
    return {v[0].get<float>(), v[2].get<float>()};
}

struct LeapSeries : ::testing::Test, test_support::HeadlessGame {
    LeapSeries() : HeadlessGame("landing_target") {
        Launch({.seed = 11, .prefs = R"({"tutorial": 1})"});
        RegisterContent({.autopilot = true, .forcedLevel = 1});
        LoadBootScene();
    }
};

}  // namespace

TEST_F(LeapSeries, EveryFlyingRidersMarkerStandsOnItsSelection) {
    int flyingFrames = 0, selectedFrames = 0, selfSelectedFrames = 0;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        app->Frame();
        const nlohmann::ordered_json state = app::CollectState();
        if (!state.contains("riders")) continue;
        for (const auto& rider : state["riders"]) {
            const std::string name = rider["name"].get<std::string>();
            if (!rider["fly"].get<bool>() || !rider["alive"].get<bool>()) {
                EXPECT_TRUE(rider["marker"].is_null()) << name << " at frame " << frame;
                continue;
            }
            ++flyingFrames;
            ASSERT_FALSE(rider["marker"].is_null()) << name << " flies without a marker at frame " << frame;
            if (rider["selected"].is_null()) continue;
            ++selectedFrames;
            if (!rider["bot"].get<bool>()) ++selfSelectedFrames;
            EXPECT_LE(glm::distance(Ground(rider["marker"]), Ground(rider["selected"])), 1.0f)
                << name << "'s ring is off its selection at frame " << frame;
        }
    }
    EXPECT_GT(flyingFrames, 60) << "hardly anyone leapt";
    EXPECT_GT(selectedFrames, 0) << "no leap passed over an animal";
    EXPECT_GT(selfSelectedFrames, 0) << "the player's leaps never passed over an animal";
}
