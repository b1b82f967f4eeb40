// A whole race of four bots, headless, through the real boot scene: the self player on autopilot (as
// --autopilot does), a data directory whose preferences hold {"tutorial": 1}, run to its results. Every rider
// gets a place, the bots leap from animal to animal, and the self player's result reaches the finish panel
// and the profile as a person's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>

#include "bots/BotController.h"
#include "content/Scenes.h"
#include "engine/app/App.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "tests/support/HeadlessGame.h"
#include "ui/UGPanel.h"

using namespace Dustvane::Script;

namespace {

struct WholeRace : ::testing::TestWithParam<uint64_t>, test_support::HeadlessGame {
    WholeRace() : HeadlessGame("bots_race") {
        Launch({.seed = GetParam(), .prefs = R"({"tutorial": 1})"});
        RegisterContent({.autopilot = true});
        LoadBootScene();
    }
};

}  // namespace

TEST_P(WholeRace, FourBotsRaceToTheirResults) {
    // Until the race has begun.
    for (int i = 0; i < 600 && !(LevelManager::Instance && LevelManager::Instance->isGameStart); ++i)
        app->Frame();
    LevelManager* levels = LevelManager::Instance;
    ASSERT_TRUE(levels && levels->isGameStart);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    PlayerMovement* self = levels->selfPlayer.Get();
    ASSERT_NE(self, nullptr);
    EXPECT_FALSE(self->isBot);
    ASSERT_NE(self->GetComponent<Sources::Bot::BotController>(), nullptr)
        << "the autopilot drives the player";
    for (const auto& rider : levels->playerMovements)
        EXPECT_TRUE(rider->IsSteeredByBrain());
    const int cupsBefore = GameManager::Instance->userManager->GetUserModel()->cups;

    // The race, to the last place (at most three minutes of game time), noting every animal each rider rode.
    std::map<const PlayerMovement*, std::set<const MountAnimalController*>> ridden;
    auto allPlaced = [&] {
        return std::all_of(levels->playerMovements.begin(), levels->playerMovements.end(),
                           [](const auto& r) { return r && r->place > 0; });
    };
    for (int frame = 0; frame < 60 * 180 && !allPlaced(); ++frame) {
        app->Frame();
        for (const auto& rider : levels->playerMovements)
            if (rider && rider->mountAnimal) ridden[rider.Get()].insert(rider->mountAnimal.Get());
    }
    ASSERT_TRUE(allPlaced()) << "some rider never got a place";
    std::set<int> places;
    int leapers = 0;
    for (const auto& rider : levels->playerMovements) {
        places.insert(rider->place);
        leapers += ridden[rider.Get()].size() > 1 ? 1 : 0;
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
    // The race-over check ends every race with fewer than two finishers; finishers stay alive, so with two or
    // more of them the rules leave the race open.
    const auto finishers = std::count_if(levels->playerMovements.begin(), levels->playerMovements.end(),
                                         [](const auto& r) { return r->Finished(); });
    if (finishers < 2) {
        EXPECT_FALSE(levels->isGameStart) << "the race is over";
    }
    EXPECT_GE(leapers, 2) << "bots leap from animal to animal";

    // The self player's result, 1 s of real time after its place, as for a person.
    for (int i = 0; i < 90; ++i)
        app->Frame();
    ASSERT_TRUE(UGPanel::Instance && UGPanel::Instance->activePanel);
    EXPECT_EQ(UGPanel::Instance->activePanel->Id, "Finish");
    const int rewards[] = {15, 10, 5, 0};
    EXPECT_EQ(GameManager::Instance->userManager->GetUserModel()->cups,
              cupsBefore + rewards[self->place - 1]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRace, ::testing::Values(uint64_t{11}, uint64_t{2024}));
