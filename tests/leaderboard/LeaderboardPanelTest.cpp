// The leaderboard view: rows rebuilt from the board, the player's new cups pushed in, and the jump when the
// player climbs: which row it lands above, which rows show what at each phase, and where the list settles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/log/Log.h"
#include "tests/leaderboard/ResultsFixture.h"

using leaderboard_test::ResultsFixture;

namespace {

const std::vector<std::pair<std::string, int>> kBoard{{"Ada", 50}, {"Bea", 40}, {"Cal", 20}, {"Dov", 15},
                                                      {"Eli", 5},  {"Fay", 3},  {"Gus", 1}};

}  // namespace

TEST_F(ResultsFixture, NoChangeInRankRebuildsRowsAndShowsNothing) {
    MakeBoard(kBoard, 10);  // fifth
    panel->Init();
    Run(0.1f);
    Run(0.1f);
    ASSERT_EQ(panel->items().size(), 8u);
    const float listY = panel->contextPanel->canvasPosition().y;

    Run(2.0f);
    EXPECT_EQ(panel->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"Ada", "Bea", "Cal", "Dov", "Me", "Eli", "Fay", "Gus"}));
    EXPECT_EQ(panel->contextPanel->canvasPosition().y, listY);
    EXPECT_EQ(panel->selfItem()->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(ResultsFixture, ClimbFromFifthToThirdShowsTheCupsFirstAndRenumbersWhenTheRowLands) {
    MakeBoard(kBoard, 10);
    profile->GetUserModel()->cups = 25;
    panel->Init();
    EXPECT_EQ(board->selfUser->rank, 3) << "the board takes the new cups at once";
    Frame();
    EXPECT_EQ(panel->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(RankLabel("Me"), "5") << "rows show the board as it was before the race";
    EXPECT_TRUE(HasIcon("Cal"));

    // The jump starts 0.5 s after Init: the player's row shows its new cups and keeps its old place.
    Run(0.5f + 0.05f);
    EXPECT_EQ(Row("Me")->cupText->text(), "25");
    EXPECT_FALSE(HasIcon("Me")) << "no new place before the row lands";
    EXPECT_EQ(RankLabel("Me"), "5");
    EXPECT_TRUE(HasIcon("Cal")) << "the others still show their old places";
    EXPECT_EQ(RankLabel("Dov"), "4");
    EXPECT_EQ(panel->selfItem()->transform()->parent(), panel->jumpObjectParent->transform());
    EXPECT_EQ(ListOrder(),
              (std::vector<std::string>{"Ada", "Bea", "Cal", "Dov", "<spacer>", "Eli", "Fay", "Gus"}));
    EXPECT_GT(panel->selfItem()->transform()->localScale().x, 1.0f);

    // 0.7 s: the gap opens just above the target, the first row with fewer cups.
    Run(0.65f);
    EXPECT_EQ(ListOrder(),
              (std::vector<std::string>{"Ada", "Bea", "<spacer>", "Cal", "Dov", "Eli", "Fay", "Gus"}));

    // After 0.9 s the row is back in the list at its new place and every row shows the new board.
    Run(0.3f);
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"Ada", "Bea", "Me", "Cal", "Dov", "Eli", "Fay", "Gus"}));
    EXPECT_FALSE(HasIcon("Cal"));
    EXPECT_EQ(RankLabel("Cal"), "4");
    EXPECT_EQ(RankLabel("Dov"), "5");
    EXPECT_TRUE(HasIcon("Me"));
    EXPECT_EQ(RankLabel("Me"), "5") << "the number under the icon is not rewritten";
    EXPECT_EQ(panel->emptyObject->transform()->parent(), panel->jumpObjectParent->transform());

    // The scroll settles with the player's row at the centre height and the rows a full row apart.
    Run(0.7f);
    EXPECT_NEAR(panel->selfItem()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y,
                panel->centerPoint->canvasPosition().y, 0.5f);
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts());
    EXPECT_NEAR(panel->selfItem()->transform()->localScale().x, 1.0f, 1e-4f);
    const auto& rows = panel->contextPanel->transform()->children();
    for (size_t i = 1; i < rows.size(); ++i) {
        float above =
            rows[i - 1]->gameObject()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y;
        float below = rows[i]->gameObject()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y;
        EXPECT_NEAR(above - below, content::kLeaderboardRowHeight, 0.5f) << "row " << i;
    }
}

// A long climb, from the foot of a full board to second place: the lifted row stays between the results'
// header and footer the whole way, fits the screen's width grown as it is, and shows its cups.
TEST_F(ResultsFixture, ALongClimbStaysInViewAndFitsTheScreen) {
    std::vector<std::pair<std::string, int>> others;
    for (int i = 0; i < 28; ++i)
        others.emplace_back("P" + std::to_string(i), 200 - 5 * i);
    MakeBoard(others, 10);
    profile->GetUserModel()->cups = 196;  // between P0 (200) and P1 (195)
    panel->Init();
    Run(0.5f);
    float lowest = 1920, highest = 0, widest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        auto* row = panel->selfItem()->GetComponent<engine::ui::RectTransform>();
        lowest = std::min(lowest, row->canvasPosition().y);
        highest = std::max(highest, row->canvasPosition().y);
        engine::ui::Rect cups =
            panel->selfItem()->cupText->GetComponent<engine::ui::RectTransform>()->canvasRect();
        EXPECT_GE(cups.xMin(), 0.0f);
        EXPECT_LE(cups.xMax(), 1080.0f) << "the cups are cut at frame " << frame;
        widest = std::max(widest, row->canvasRect().width);
    }
    EXPECT_GT(widest, 860.0f) << "the row grows while it is lifted";
    EXPECT_LE(widest, 1080.0f);
    EXPECT_GE(lowest, 220.0f) << "the row dips under the footer";
    EXPECT_LE(highest, 1920.0f - 560.0f) << "the row rises under the header";
    EXPECT_EQ(ListOrder()[1], "Me");
    EXPECT_EQ(Row("Me")->rankIcon() != nullptr, true);
}

// Where the player's row lands: above the first row, from the top, with strictly fewer cups.
struct TargetCase {
    const char* label;
    int newCups;
    std::vector<std::string> expectedOrder;
};
class JumpTargetCases : public ResultsFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(JumpTargetCases, RowLandsAboveTheFirstRowWithFewerCups) {
    MakeBoard({{"Ada", 50}, {"Bea", 40}, {"Cal", 20}, {"Dov", 15}, {"Eli", 5}}, 10);
    profile->GetUserModel()->cups = GetParam().newCups;
    panel->Init();
    Run(2.5f);
    EXPECT_EQ(ListOrder(), GetParam().expectedOrder);
    EXPECT_EQ(panel->selfItem()->transform()->GetSiblingIndex(), board->selfUser->rank - 1);
    EXPECT_NEAR(panel->selfItem()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y,
                panel->centerPoint->canvasPosition().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cups, JumpTargetCases,
    ::testing::Values(TargetCase{"TieStaysAbove", 20, {"Ada", "Bea", "Cal", "Me", "Dov", "Eli"}},
                      TargetCase{"OneAboveTheTie", 21, {"Ada", "Bea", "Me", "Cal", "Dov", "Eli"}},
                      TargetCase{"ToTheTop", 60, {"Me", "Ada", "Bea", "Cal", "Dov", "Eli"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ResultsFixture, InitDuringAJumpRebuildsFromTheNewBoardAndSettles) {
    MakeBoard(kBoard, 10);
    profile->GetUserModel()->cups = 25;
    panel->Init();
    Run(0.5f + 0.3f);  // mid-flight
    ASSERT_EQ(panel->selfItem()->transform()->parent(), panel->jumpObjectParent->transform());

    profile->GetUserModel()->cups = 45;  // a second result in the same race
    panel->Init();
    EXPECT_EQ(panel->emptyObject->transform()->parent(), panel->jumpObjectParent->transform());
    Run(2.5f);
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"Ada", "Me", "Bea", "Cal", "Dov", "Eli", "Fay", "Gus"}));
    EXPECT_EQ(panel->contextPanel->transform()->childCount(), 8);
    EXPECT_NEAR(panel->selfItem()->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(panel->selfItem()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y,
                panel->centerPoint->canvasPosition().y, 0.5f);
}

// Every made-up player keeps its face from one opening of the board to the next, and the faces differ.
TEST_F(ResultsFixture, SecondRaceRebuildsEveryRowAndKeepsEachPlayersFace) {
    MakeBoard(kBoard, 10);
    // The made-up players' faces, top to bottom; each row carries exactly one.
    auto faces = [this] {
        std::string drawn;
        for (auto& item : panel->items()) {
            if (item->Data()->IsSelf()) continue;
            EXPECT_EQ(item->profileIconParent->childCount(), 1) << item->Data()->userName;
            drawn += item->profileIconParent->GetChild(0)->gameObject()->name() + " ";
        }
        return drawn;
    };
    panel->Init();
    Run(0.1f);
    auto firstRow = panel->items().front();
    const std::string firstFaces = faces();
    panel->Init();
    Run(0.1f);
    EXPECT_FALSE(firstRow) << "the old rows are destroyed";
    ASSERT_EQ(panel->items().size(), 8u);
    EXPECT_EQ(panel->contextPanel->transform()->childCount(), 8);
    EXPECT_EQ(faces(), firstFaces);
    std::set<std::string> kinds;
    for (auto& item : panel->items())
        if (!item->Data()->IsSelf()) kinds.insert(item->profileIconParent->GetChild(0)->gameObject()->name());
    EXPECT_GT(kinds.size(), 1u) << firstFaces;
}

// The cup count reads beside its cup, never over it, on every row.
TEST_F(ResultsFixture, TheCupCountSitsBesideTheCupIcon) {
    MakeBoard(kBoard, 10);
    panel->Init();
    Run(0.1f);
    for (auto& item : panel->items()) {
        engine::GameObject* icon = nullptr;
        for (int i = 0; i < item->transform()->childCount(); ++i)
            if (item->transform()->GetChild(i)->gameObject()->name() == "CupIcon")
                icon = item->transform()->GetChild(i)->gameObject();
        ASSERT_NE(icon, nullptr);
        engine::ui::Rect cup = icon->GetComponent<engine::ui::RectTransform>()->canvasRect();
        engine::ui::Rect count = item->cupText->GetComponent<engine::ui::RectTransform>()->canvasRect();
        EXPECT_LE(count.xMax(), cup.xMin()) << item->Data()->userName;
        EXPECT_NEAR(count.center().y, cup.center().y, 1.0f);
    }
}

// The view may show in the same frame as the rebuild: the new rows stand one under the other at once, and the
// old ones are out of sight.
TEST_F(ResultsFixture, RebuiltRowsAreLaidOutInTheFrameOfTheRebuild) {
    MakeBoard(kBoard, 10);
    panel->Init();
    Run(0.1f);
    auto oldRow = panel->items().front();
    panel->Init();
    ASSERT_TRUE(oldRow);
    EXPECT_FALSE(oldRow->gameObject()->activeSelf());
    ASSERT_EQ(panel->items().size(), 8u);
    const float top = panel->items().front()->GetComponent<engine::ui::RectTransform>()->canvasPosition().y;
    for (size_t i = 0; i < panel->items().size(); ++i)
        EXPECT_NEAR(panel->items()[i]->GetComponent<engine::ui::RectTransform>()->canvasPosition().y,
                    top - static_cast<float>(i) * 152.0f, 0.5f)
            << panel->items()[i]->Data()->userName;
}

TEST_F(ResultsFixture, InitWithoutAStoreLogsAndBuildsNothing) {
    engine::LogCapture log;
    panel->Init();
    Run(0.1f);
    EXPECT_TRUE(log.HasError("leaderboard store"));
    EXPECT_TRUE(panel->items().empty());
}
