// The finish panel: the place and the cups won on its labels, the reward stored in the profile at once, and
// the leaderboard view a second of real time later.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "tests/leaderboard/ResultsFixture.h"

using leaderboard_test::ResultsFixture;

// Drives the finish panel through the shared fixture: each test makes a board and a profile with a
// starting cup count, calls SetPanel with a place, then reads the labels, the cups in memory and
// the cups in storage. Run moves time on to where the leaderboard view should or should not have
// its rows.
struct RewardCase {
    int place;
    const char* rankLabel;
    const char* rewardLabel;
    int reward;
    const char* words;
};
class FinishRewardCases : public ResultsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(FinishRewardCases, LabelsAndProfileShowThePlacesReward) {
    MakeBoard({{"Ada", 50}, {"Bea", 12}, {"Cal", 8}}, 10);
    finish->SetPanel(GetParam().place);
    EXPECT_EQ(finish->rankText->text(), GetParam().rankLabel);
    EXPECT_EQ(finish->cupIncrementValueText->text(), GetParam().rewardLabel);
    EXPECT_EQ(finish->placeWordsText->text(), GetParam().words);
    EXPECT_EQ(Cups(), 10 + GetParam().reward);
    // Fourth place is the case that matters here: 10 + 0 must read back as 10, not the -1 that
    // StoredCups gives when nothing was written.
    EXPECT_EQ(StoredCups(), 10 + GetParam().reward) << "the profile is stored even when nothing was won";
    EXPECT_EQ(finish->RewardFor(GetParam().place), GetParam().reward);

    // The leaderboard view starts after 1 s of real time, and takes the profile's cups.
    Run(0.95f);
    EXPECT_TRUE(panel->items().empty());
    // 0.95 s and 0.1 s make 1.05 s, so the two checks close in on the 1 s delay from both sides.
    // The 4 rows are the three named ones and the player.
    Run(0.1f);
    EXPECT_EQ(panel->items().size(), 4u);
    EXPECT_EQ(board->selfUser->cup, 10 + GetParam().reward);
}

INSTANTIATE_TEST_SUITE_P(Places, FinishRewardCases,
                         ::testing::Values(RewardCase{1, "#1", "+15", 15, "You won!"},
                                           RewardCase{2, "#2", "+10", 10, "2nd place"},
                                           RewardCase{3, "#3", "+5", 5, "3rd place"},
                                           RewardCase{4, "#4", "+0", 0, "4th place"}));

TEST_F(ResultsFixture, FourthPlaceStoresTheProfileAndLeavesTheBoardHidden) {
    MakeBoard({{"Ada", 50}, {"Bea", 12}, {"Cal", 8}}, 10);
    finish->SetPanel(4);
    Run(2.0f);
    EXPECT_EQ(StoredCups(), 10);
    // Hidden means transparent, not empty: the fourth-place case above still finds 4 rows in the
    // panel.
    EXPECT_EQ(panel->canvasGroup->alpha(), 0.0f);
}

TEST_F(ResultsFixture, TwoRacesAddUpAndTheTimeScaleDoesNotDelayTheBoard) {
    MakeBoard({{"Ada", 50}, {"Bea", 12}, {"Cal", 8}}, 10);
    // Scaled time stands still at 0, so rows after 1.05 s prove that the wait counts real time.
    engine::Time::SetTimeScale(0.0f);
    finish->SetPanel(2);
    Run(1.05f);
    EXPECT_EQ(panel->items().size(), 4u);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(StoredCups(), 10 + 10);
    finish->SetPanel(1);
    EXPECT_EQ(Cups(), 10 + 10 + 15);
    EXPECT_EQ(StoredCups(), 10 + 10 + 15);
}

TEST_F(ResultsFixture, PlaceOutsideOneToFourIsLoggedAndGrantsNothing) {
    MakeBoard({{"Ada", 50}}, 10);
    // A new capture for each place keeps an earlier place's error from satisfying the check.
    for (int place : {0, 5, -1}) {
        engine::LogCapture log;
        finish->SetPanel(place);
        EXPECT_TRUE(log.HasError("place " + std::to_string(place))) << place;
    }
    Run(1.5f);
    EXPECT_EQ(Cups(), 10);
    EXPECT_EQ(StoredCups(), -1) << "nothing is stored";
    EXPECT_TRUE(panel->items().empty());
}

TEST_F(ResultsFixture, WithoutAProfileTheRewardIsLoggedAsNotStored) {
    MakeBoard({{"Ada", 50}}, 10);
    finish->userManager = std::make_shared<UserManager>();  // a store whose profile was never loaded
    engine::LogCapture log;
    finish->SetPanel(1);
    EXPECT_TRUE(log.HasError("not stored"));
    EXPECT_EQ(finish->rankText->text(), "#1");
}

TEST_F(ResultsFixture, CupsStopAtTheLargestInt) {
    // Five below the limit, a reward of 15 would overflow by 10, so only 5 cups can be added.
    MakeBoard({{"Ada", 50}}, std::numeric_limits<int>::max() - 5);
    finish->SetPanel(1);
    EXPECT_EQ(Cups(), std::numeric_limits<int>::max());
    EXPECT_EQ(StoredCups(), std::numeric_limits<int>::max());
}

// A result whose race was restarted before it showed: the cups are stored and the board has them, but the
// panel's labels and the view are left as they were.
TEST_F(ResultsFixture, AResultKeptWithoutShowingStoresTheRewardAndShowsNothing) {
    MakeBoard({{"Ada", 50}, {"Bea", 12}, {"Cal", 8}}, 10);
    const std::string rankBefore = finish->rankText->text();
    finish->GrantWithoutShowing(1);
    EXPECT_EQ(Cups(), 25);
    EXPECT_EQ(StoredCups(), 25);
    EXPECT_EQ(board->selfUser->cup, 25);
    EXPECT_EQ(finish->rankText->text(), rankBefore);
    Run(1.5f);
    EXPECT_TRUE(panel->items().empty()) << "the view does not start";

    engine::LogCapture log;
    finish->GrantWithoutShowing(0);
    EXPECT_TRUE(log.HasError("place 0"));
    EXPECT_EQ(Cups(), 25);
}
