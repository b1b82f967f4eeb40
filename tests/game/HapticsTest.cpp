// The phone buzzes for what the self player does (a leap, a landing, a death, a win) and for nothing the bots
// do, unless the player turned "settings.haptics" off.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Platform.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"

using namespace Dustvane::Script;

namespace {

struct HapticsCase {
    const char* prefs;
    bool buzzes;
};

// 30 s of a race on autopilot: the buzzes it made, and the ones the self player's deeds call for.
void Race(const HapticsCase& c, int64_t& buzzes, int& deeds) {
    test_support::HeadlessGame game("haptics");
    game.Launch({.seed = 4, .prefs = c.prefs});
    test_support::HeadlessGame::RegisterContent({.autopilot = true});
    test_support::HeadlessGame::LoadBootScene();
    const int64_t before = engine::Platform::vibrations();
    game.Seconds(30.0f);
    buzzes = engine::Platform::vibrations() - before;
    const PlayerMovement* self = LevelManager::Instance ? LevelManager::Instance->selfPlayer.Get() : nullptr;
    ASSERT_NE(self, nullptr);
    deeds = self->leaps + self->landings + (self->Alive() ? 0 : 1) +
            (self->Finished() && self->place == 1 ? 1 : 0);
}

}  // namespace

TEST(Haptics, TheSelfPlayersLeapsLandingsDeathAndWinBuzzUnlessTurnedOff) {
    for (const HapticsCase& c : {HapticsCase{R"({"tutorial": 1})", true},
                                 HapticsCase{R"({"tutorial": 1, "settings.haptics": 1})", true},
                                 HapticsCase{R"({"tutorial": 1, "settings.haptics": 0})", false}}) {
        SCOPED_TRACE(c.prefs);
        int64_t buzzes = 0;
        int deeds = 0;
        Race(c, buzzes, deeds);
        ASSERT_GT(deeds, 2) << "the self player leapt and landed";
        EXPECT_EQ(buzzes, c.buzzes ? deeds : 0);
    }
}
