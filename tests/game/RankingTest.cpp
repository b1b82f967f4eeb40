// Places: finishers fill them from the top, the dead from the bottom, and the race ends when at most one
// rider is left alive.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/game/GameFixture.h"

using namespace Dustvane::Script;

namespace {

class Ranking : public RaceFixture {
  protected:
    void Die(int i) { game->DieEffect(Rider(i)); }
    std::vector<int> Places() const {
        std::vector<int> out;
        for (auto& r : levels->playerMovements)
            out.push_back(r->place);
        return out;
    }
};

constexpr int kSelf = 2;

}  // namespace

TEST_F(Ranking, DeathsTakePlacesFromTheBottom) {
    Die(0);
    EXPECT_EQ(Rider(0)->place, 4);
    EXPECT_FALSE(Rider(0)->Alive());
    Die(3);
    EXPECT_EQ(Rider(3)->place, 3);
    EXPECT_TRUE(levels->isGameStart);   // two riders still race
    EXPECT_TRUE(ports->calls.empty());  // a bot's result is silent
}

TEST_F(Ranking, FinishersTakePlacesFromTheTopAndSameFrameFinishesGoInLineUpOrder) {
    MoveTo(3, 100.5f);
    Frames(1);
    EXPECT_EQ(Rider(3)->place, 1);
    EXPECT_TRUE(Rider(3)->Finished());
    // Riders 1 and 0 cross in the same frame: the earlier in the line-up gets the better place. A rider
    // exactly on the line, or far to its side, has crossed.
    MoveTo(1, 100.0f, 500.0f);
    MoveTo(0, 130.0f);
    Frames(1);
    EXPECT_EQ(Rider(0)->place, 2);
    EXPECT_EQ(Rider(1)->place, 3);
    // A dead rider past the line is never placed by the finish check.
    Die(kSelf);
    MoveTo(kSelf, 200.0f);
    Frames(1);
    EXPECT_FALSE(Rider(kSelf)->Finished());
}

TEST_F(Ranking, TheSelfPlayerDyingFirstSeesPlaceFourAfterOneSecond) {
    Die(kSelf);
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"sound:Fall", "sound:lose"}));
    Frames(59);
    EXPECT_EQ(ports->Count("finish:4"), 0);
    Frames(1);
    EXPECT_EQ(ports->Count("panel:Finish"), 1);
    EXPECT_EQ(ports->Count("finish:4"), 1);
    EXPECT_EQ(analytics, std::vector<std::string>{"finished:4"});
    EXPECT_TRUE(levels->isGameStart);  // the bots race on
}

TEST_F(Ranking, TheLastRiderAliveWinsAndTheRaceEnds) {
    Die(0);
    Die(1);
    Die(3);
    EXPECT_FALSE(levels->isGameStart);
    EXPECT_EQ(Places(), (std::vector<int>{4, 3, 1, 2}));
    EXPECT_EQ(ports->Count("sound:win"), 1);
    Seconds(1);
    EXPECT_EQ(ports->calls.back(), "volume:InGame=0");
    EXPECT_EQ(ports->Count("finish:1"), 1);
}

TEST_F(Ranking, ALastBotAliveEndsTheRaceSilently) {
    Die(0);
    Die(1);
    Die(kSelf);
    EXPECT_EQ(Rider(kSelf)->place, 2);
    Seconds(1);  // the self player's result, then the end check
    EXPECT_FALSE(levels->isGameStart);
    EXPECT_EQ(Rider(3)->place, 1);
    EXPECT_EQ(ports->Count("sound:win"), 0);
    EXPECT_EQ(ports->Count("finish:2"), 1);
    EXPECT_EQ(ports->Count("finish:1"), 0);
}

TEST_F(Ranking, TwoDeathsCloseTogetherEndTheRaceWithoutAWinner) {
    Die(0);
    Die(1);
    Die(kSelf);  // place 2; its end check waits for the result a second later
    Frames(30);
    Die(3);  // the only rider alive dies: it is the one rider left, so place 1, and no one is left
    EXPECT_EQ(Rider(3)->place, 1);
    EXPECT_FALSE(levels->isGameStart);
    Seconds(1);
    EXPECT_EQ(ports->Count("finish:2"), 1);
    EXPECT_EQ(ports->Count("sound:win"), 0);
    EXPECT_EQ(ports->Count("finish:1"), 0);
}

TEST_F(Ranking, AFinisherWhoIsAlsoLastAliveGetsNoSecondResult) {
    MoveTo(kSelf, 101.0f);
    Frames(1);
    EXPECT_EQ(Rider(kSelf)->place, 1);
    Die(0);
    Die(1);
    Die(3);
    EXPECT_FALSE(levels->isGameStart);
    Seconds(2);
    EXPECT_EQ(ports->Count("finish:1"), 1);   // once, from the finish line
    EXPECT_EQ(ports->Count("sound:win"), 1);  // at the line, not again as the last one alive
    EXPECT_EQ(Rider(3)->place, 2);
}

// Crossing the line first is a win: the fanfare plays at the line, while the bots race on; any other place
// is not.
TEST_F(Ranking, TheSelfPlayerCrossingFirstHearsTheFanfareAtTheLine) {
    MoveTo(kSelf, 101.0f);
    Frames(1);
    EXPECT_TRUE(levels->isGameStart);
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"volume:InGame=0", "sound:win"}));
    Seconds(1);
    EXPECT_EQ(ports->Count("finish:1"), 1);
    EXPECT_EQ(ports->Count("sound:win"), 1);

    ports->calls.clear();
    MoveTo(0, 101.0f);  // a bot second: no fanfare for anyone
    Frames(1);
    EXPECT_EQ(ports->Count("sound:win"), 0);
}

TEST_F(Ranking, ASelfPlayerSecondAtTheLineHearsNoFanfare) {
    MoveTo(0, 101.0f);
    Frames(1);
    MoveTo(kSelf, 101.0f);
    Frames(1);
    Seconds(1);
    EXPECT_EQ(ports->Count("finish:2"), 1);
    EXPECT_EQ(ports->Count("sound:win"), 0);
}

TEST_F(Ranking, DeathsAndFinishesMix) {
    // A finished rider counts as alive: the next to die still takes the bottom place.
    MoveTo(0, 150.0f);
    Frames(1);
    Die(1);
    EXPECT_EQ(Rider(1)->place, 4);
    Die(3);
    EXPECT_EQ(Rider(3)->place, 3);
    EXPECT_TRUE(levels->isGameStart);  // two alive: the finisher and the self player
    MoveTo(kSelf, 150.0f);
    Frames(1);
    EXPECT_EQ(Rider(kSelf)->place, 2);
    EXPECT_TRUE(levels->isGameStart);  // two finishers never end the race by themselves
}
