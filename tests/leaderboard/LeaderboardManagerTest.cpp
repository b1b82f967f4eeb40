// The leaderboard store: a fresh board from the name list, made-up players gaining cups on each load, the
// player's cups pushed in after a race, the stored text, and damaged or thin inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "leaderboard/LeaderboardManager.h"
#include "tests/leaderboard/LeaderboardStoreFixture.h"
#include "tests/support/TempFolder.h"

using namespace Dustvane::Script::Leaderboard;
using leaderboard_test::LeaderboardStoreFixture;

namespace {

std::string Stored() {
    return engine::Prefs::GetString(LeaderboardManager::kPrefsKey);
}

// Ranks 1..n in list order and cups never rising down the list.
void ExpectOrdered(const LeaderboardData& board) {
    for (size_t i = 0; i < board.users.size(); ++i) {
        EXPECT_EQ(board.users[i]->rank, static_cast<int>(i) + 1) << "row " << i;
        if (i > 0) {
            EXPECT_GE(board.users[i - 1]->cup, board.users[i]->cup) << "row " << i;
        }
    }
}

int IndexOf(const LeaderboardData& board, const BoardUser* user) {
    for (size_t i = 0; i < board.users.size(); ++i)
        if (board.users[i].get() == user) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(LeaderboardData, StoredTextIsCompactWithMembersInOrder) {
    LeaderboardData board;
    board.users.push_back(std::make_shared<BoardUser>(BoardUser{"self", 1, "Ann", 15}));
    board.users.push_back(std::make_shared<BoardUser>(BoardUser{"fake42", 2, "Bo\r", 3}));
    const std::string text =
        R"({"users":[{"id":"self","rank":1,"userName":"Ann","cup":15},{"id":"fake42","rank":2,"userName":"Bo\r","cup":3}]})";
    EXPECT_EQ(board.ToJson(), text);

    auto back = LeaderboardData::FromJson(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->users.size(), 2u);
    EXPECT_EQ(back->users[1]->userName, "Bo\r");
    EXPECT_EQ(back->ToJson(), text);
}

TEST_F(LeaderboardStoreFixture, FirstRunWithAHundredNamesMakesAFullRankedBoard) {
    WriteNumberedNames(100);
    LeaderboardManager manager("Player1200");
    const auto& users = manager.leaderboard.users;

    ASSERT_EQ(users.size(), 30u);
    ExpectOrdered(manager.leaderboard);
    ASSERT_TRUE(manager.selfUser);
    EXPECT_EQ(manager.selfUser->userName, "Player1200");
    EXPECT_EQ(manager.selfUser->cup, 0);
    EXPECT_EQ(IndexOf(manager.leaderboard, manager.selfUser.get()), manager.selfUser->rank - 1);

    std::set<std::string> names;
    int selfRows = 0;
    for (const auto& user : users) {
        names.insert(user->userName);
        if (user->IsSelf()) {
            ++selfRows;
            continue;
        }
        ASSERT_EQ(user->id.rfind("fake", 0), 0u) << user->id;
        int number = std::stoi(user->id.substr(4));
        EXPECT_EQ(user->id, "fake" + std::to_string(number));
        EXPECT_GE(number, 0);
        EXPECT_LT(number, 10000);
        EXPECT_GE(user->cup, 0);
        EXPECT_LE(user->cup, 99);
        // Ties go to the player on a fresh board.
        if (user->cup == 0) {
            EXPECT_LT(manager.selfUser->rank, user->rank) << user->userName;
        }
    }
    EXPECT_EQ(selfRows, 1);
    EXPECT_EQ(names.size(), 30u) << "every kept name once";

    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

TEST_F(LeaderboardStoreFixture, FreshBoardTakesNamesInGuidOrderAndZeroesTheSecondMadeUpRow) {
    WriteNumberedNames(40);
    // Replay the draws: one GUID per name in file order, the names sorted by them.
    engine::Random::Seed(99);
    std::vector<std::pair<std::string, std::string>> keyed;
    auto names = LeaderboardManager::SplitNames(*engine::Resources::LoadText("usernames"));
    for (const auto& name : names)
        keyed.emplace_back(engine::Random::NewGuid(), name);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });

    engine::Random::Seed(99);
    LeaderboardManager manager("Me");
    std::set<std::string> onBoard;
    for (const auto& user : manager.leaderboard.users)
        onBoard.insert(user->userName);
    for (int i = 0; i < 29; ++i)
        EXPECT_TRUE(onBoard.count(keyed[i].second)) << keyed[i].second;
    EXPECT_FALSE(onBoard.count(keyed[29].second));

    auto second = std::find_if(manager.leaderboard.users.begin(), manager.leaderboard.users.end(),
                               [&](auto& u) { return u->userName == keyed[1].second; });
    ASSERT_NE(second, manager.leaderboard.users.end());
    EXPECT_EQ((*second)->cup, 0);
    EXPECT_LT(manager.selfUser->rank, (*second)->rank);
}

TEST_F(LeaderboardStoreFixture, SecondLaunchGivesEveryMadeUpPlayerOneToNineCups) {
    WriteNumberedNames(100);
    std::map<std::string, int> before;
    std::string selfBefore;
    {
        LeaderboardManager first("Player1200");
        first.SetCurrentCup(25);
        for (const auto& user : first.leaderboard.users)
            before[user->userName] = user->cup;
        selfBefore = first.selfUser->ToJson().dump();
    }

    // The profile's name changed meanwhile: the stored board keeps the old one.
    LeaderboardManager second("Renamed");
    ASSERT_EQ(second.leaderboard.users.size(), 30u);
    EXPECT_EQ(second.selfUser->userName, "Player1200");
    EXPECT_EQ(second.selfUser->cup, 25);
    std::set<int> gains;
    for (const auto& user : second.leaderboard.users) {
        if (user->IsSelf()) continue;
        ASSERT_TRUE(before.count(user->userName)) << user->userName;
        int gain = user->cup - before[user->userName];
        EXPECT_GE(gain, 1) << user->userName;
        EXPECT_LE(gain, 9) << user->userName;
        gains.insert(gain);
    }
    EXPECT_GT(gains.size(), 1u) << "each made-up player draws a gain of its own";
    ExpectOrdered(second.leaderboard);
    EXPECT_EQ(Stored(), second.leaderboard.ToJson());
}

// Made-up rows at 20, 15 and 10 cups with the player below all of them; the player's new cups decide where
// the row lands, ties staying with whoever was above before.
struct CupCase {
    int cups;
    int expectedRank;
};
class SetCurrentCupCases : public LeaderboardStoreFixture, public ::testing::WithParamInterface<CupCase> {};

TEST_P(SetCurrentCupCases, PlayerLandsBelowEqualRowsThatWereAbove) {
    WriteNames("A\nB\nC");
    LeaderboardManager manager("Me");
    ASSERT_EQ(manager.leaderboard.users.size(), 4u);
    std::map<std::string, int> cups{{"A", 20}, {"B", 15}, {"C", 10}};
    for (auto& user : manager.leaderboard.users)
        if (!user->IsSelf()) user->cup = cups[user->userName];
    manager.SetCurrentCup(0);
    ASSERT_EQ(manager.selfUser->rank, 4);

    manager.SetCurrentCup(GetParam().cups);
    EXPECT_EQ(manager.selfUser->rank, GetParam().expectedRank);
    EXPECT_EQ(manager.selfUser->cup, GetParam().cups);
    ExpectOrdered(manager.leaderboard);
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

INSTANTIATE_TEST_SUITE_P(Ties, SetCurrentCupCases,
                         ::testing::Values(CupCase{25, 1}, CupCase{20, 2}, CupCase{15, 3}, CupCase{11, 3},
                                           CupCase{10, 4}, CupCase{0, 4}));

TEST_F(LeaderboardStoreFixture, WindowsLineEndsKeepCarriageReturnsAndATrailingEmptyName) {
    WriteNames("Ann\r\nBo\r\nCy\r\n");
    LeaderboardManager manager("Me");
    std::multiset<std::string> names;
    for (const auto& user : manager.leaderboard.users)
        if (!user->IsSelf()) names.insert(user->userName);
    EXPECT_EQ(names, (std::multiset<std::string>{"Ann\r", "Bo\r", "Cy\r", ""}));
    EXPECT_NE(Stored().find(R"("userName":"Ann\r")"), std::string::npos);

    LeaderboardManager reloaded("Me");
    names.clear();
    for (const auto& user : reloaded.leaderboard.users)
        if (!user->IsSelf()) names.insert(user->userName);
    EXPECT_EQ(names, (std::multiset<std::string>{"Ann\r", "Bo\r", "Cy\r", ""}));
}

// Whatever is stored under "leaderboard", a board that cannot be used is kept aside word for word, an error
// names the key, and a fresh board with the player's name takes its place.
struct DamagedCase {
    const char* label;
    const char* stored;  // null: an integer under the key
    const char* keptAside;
};
class DamagedBoardCases : public LeaderboardStoreFixture,
                          public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedBoardCases, IsKeptAsideAndReplacedByAFreshBoard) {
    WriteNumberedNames(100);
    if (GetParam().stored)
        engine::Prefs::SetString(LeaderboardManager::kPrefsKey, GetParam().stored);
    else
        engine::Prefs::SetInt(LeaderboardManager::kPrefsKey, 7);

    engine::LogCapture log;
    LeaderboardManager manager("Player1300");
    EXPECT_TRUE(log.HasError("\"leaderboard\"")) << log.Text();
    EXPECT_EQ(engine::Prefs::GetString(LeaderboardManager::kUnreadableKey), GetParam().keptAside);
    ASSERT_EQ(manager.leaderboard.users.size(), 30u);
    EXPECT_EQ(manager.selfUser->userName, "Player1300");
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

INSTANTIATE_TEST_SUITE_P(
    Stored, DamagedBoardCases,
    ::testing::Values(DamagedCase{"NotJson", "{\"users\":[{\"id\":\"self\"", "{\"users\":[{\"id\":\"self\""},
                      DamagedCase{"Empty", "", ""}, DamagedCase{"NotAnObject", "[1,2]", "[1,2]"},
                      DamagedCase{"UsersNotAnArray", R"({"users":5})", R"({"users":5})"},
                      DamagedCase{"CupNotANumber", R"({"users":[{"id":"self","cup":"many"}]})",
                                  R"({"users":[{"id":"self","cup":"many"}]})"},
                      DamagedCase{"NoSelfRow",
                                  R"({"users":[{"id":"fake1","rank":1,"userName":"A","cup":3}]})",
                                  R"({"users":[{"id":"fake1","rank":1,"userName":"A","cup":3}]})"},
                      DamagedCase{"IntegerValue", nullptr, "7"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LeaderboardStoreFixture, ASecondDamagedBoardDoesNotOverwriteTheFirstCopy) {
    WriteNumberedNames(100);
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, "first damage");
    LeaderboardManager{"Me"};
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, "second damage");
    LeaderboardManager{"Me"};
    EXPECT_EQ(engine::Prefs::GetString("leaderboard_unreadable"), "first damage");
    EXPECT_EQ(engine::Prefs::GetString("leaderboard_unreadable_2"), "second damage");
}

TEST_F(LeaderboardStoreFixture, StoredBoardMissingMembersLoadsWithNewRecordValues) {
    WriteNumberedNames(100);
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey,
                             R"({"users":[{"id":"fake3","cup":4},{"id":"self"}]})");
    engine::LogCapture log;
    LeaderboardManager manager("Me");
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    ASSERT_EQ(manager.leaderboard.users.size(), 2u);
    EXPECT_EQ(manager.selfUser->userName, "");
    EXPECT_EQ(manager.selfUser->cup, 0);
    EXPECT_EQ(manager.selfUser->rank, 2);
}

// Too few names for the second made-up row to exist: the board is made from what there is, an error names
// the resource, and the player still has a board.
struct ThinListCase {
    const char* label;
    const char* names;  // null: no "usernames" resource at all
    size_t rows;
};
class ThinNameListCases : public LeaderboardStoreFixture,
                          public ::testing::WithParamInterface<ThinListCase> {};

TEST_P(ThinNameListCases, BoardIsMadeFromWhatThereIs) {
    if (GetParam().names) WriteNames(GetParam().names);
    engine::LogCapture log;
    LeaderboardManager manager("Me");
    EXPECT_TRUE(log.HasError("usernames")) << log.Text();
    EXPECT_EQ(manager.leaderboard.users.size(), GetParam().rows);
    ASSERT_TRUE(manager.selfUser);
    ExpectOrdered(manager.leaderboard);
    manager.SetCurrentCup(15);
    EXPECT_EQ(manager.selfUser->cup, 15);
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

INSTANTIATE_TEST_SUITE_P(Names, ThinNameListCases,
                         ::testing::Values(ThinListCase{"OneName", "Solo", 2},
                                           ThinListCase{"EmptyFile", "", 2},
                                           ThinListCase{"NoResource", nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LeaderboardShippedNames, FillAWholeBoard) {
    engine::Resources::Reset();
    engine::Prefs::DeleteAll();
    LeaderboardManager manager("Me");
    EXPECT_EQ(manager.leaderboard.users.size(), 30u);
    engine::Prefs::DeleteAll();
}

// A board grown to ten thousand rows (by hand or by damage) is cut back to the player and the best 29 as it
// loads, with the whole text kept aside; a frame would otherwise lay out every row.
TEST_F(LeaderboardStoreFixture, AStoredBoardOfTenThousandRowsIsCutToThirty) {
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    for (int i = 0; i < 10000; ++i)
        users.push_back(
            {{"id", "fake" + std::to_string(i)}, {"rank", i + 1}, {"userName", "N"}, {"cup", 20000 - i}});
    users.push_back({{"id", "self"}, {"rank", 10001}, {"userName", "Me"}, {"cup", 0}});
    const std::string text = nlohmann::ordered_json{{"users", users}}.dump();
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, text);

    engine::LogCapture log;
    LeaderboardManager manager("Me");
    ASSERT_EQ(manager.leaderboard.users.size(), 30u);
    ExpectOrdered(manager.leaderboard);
    EXPECT_EQ(manager.leaderboard.users.back().get(), manager.selfUser.get());
    EXPECT_EQ(manager.leaderboard.users.front()->id, "fake0");
    EXPECT_EQ(engine::Prefs::GetString(LeaderboardManager::kUnreadableKey), text);
    EXPECT_TRUE(log.HasError("10001 rows")) << log.Text();
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

// A long board kept aside goes to a file of its own, once: the preferences carry only the board in play, so
// no later flush rewrites the old text.
TEST_F(LeaderboardStoreFixture, ALongBoardKeptAsideIsWrittenOnceToAFileOfItsOwn) {
    test_support::TempFolder data("board-aside");
    engine::Prefs::Open(data);
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    for (int i = 0; i < 10000; ++i)
        users.push_back(
            {{"id", "fake" + std::to_string(i)}, {"rank", i + 1}, {"userName", "N"}, {"cup", 20000 - i}});
    users.push_back({{"id", "self"}, {"rank", 10001}, {"userName", "Me"}, {"cup", 0}});
    const std::string text = nlohmann::ordered_json{{"users", users}}.dump();
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, text);

    engine::LogCapture log;
    auto keptFiles = [&] {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            if (entry.path().filename().string().rfind("leaderboard_unreadable.kept-", 0) == 0)
                kept.push_back(entry.path());
        return kept;
    };
    for (int launch = 0; launch < 2; ++launch) {
        LeaderboardManager manager("Me");
        ASSERT_EQ(manager.leaderboard.users.size(), 30u);
        manager.SetCurrentCup(15);
        EXPECT_LT(std::filesystem::file_size(data / "prefs.json"), 8u * 1024) << "launch " << launch;
    }
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_TRUE(log.HasError("kept in the file " + kept[0].filename().string())) << log.Text();
    EXPECT_FALSE(engine::Prefs::HasKey(LeaderboardManager::kUnreadableKey));
    engine::Prefs::Close();
}

// A row that gives a member twice is read from its first, and the stored text is kept aside as it was.
TEST_F(LeaderboardStoreFixture, ARepeatedMemberIsNotResolvedInSilence) {
    const std::string text = R"({"users":[{"id":"self","rank":1,"userName":"Me","cup":20,"cup":99},)"
                             R"({"id":"fake1","rank":2,"userName":"A","cup":10}]})";
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, text);
    engine::LogCapture log;
    LeaderboardManager manager("Me");
    EXPECT_EQ(manager.selfUser->cup, 20);
    EXPECT_EQ(engine::Prefs::GetString(LeaderboardManager::kUnreadableKey), text);
    EXPECT_TRUE(log.HasError("\"users[0].cup\" appear more than once")) << log.Text();
    EXPECT_TRUE(log.HasError("kept under \"leaderboard_unreadable\" and the first of each is used"))
        << log.Text();
}

// Made-up ids are drawn from 0 to 9999, and on one board no two are the same.
TEST_F(LeaderboardStoreFixture, NoTwoMadeUpPlayersShareAnId) {
    WriteNumberedNames(100);
    for (uint64_t seed = 0; seed < 300; ++seed) {
        engine::Random::Seed(seed);
        engine::Prefs::DeleteAll();
        LeaderboardManager manager("Me");
        std::set<std::string> ids;
        for (const auto& user : manager.leaderboard.users)
            EXPECT_TRUE(ids.insert(user->id).second) << "seed " << seed << ": " << user->id << " twice";
    }
}

// A board stored with one made-up id on two rows loads with an id of its own for the second; the rows keep
// their names and the mended board is what is stored.
TEST_F(LeaderboardStoreFixture, AStoredBoardThatRepeatsAMadeUpIdLoadsWithEveryIdOnce) {
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey,
                             R"({"users":[{"id":"fake6938","rank":1,"userName":"A","cup":30},)"
                             R"({"id":"fake6938","rank":2,"userName":"B","cup":20},)"
                             R"({"id":"self","rank":3,"userName":"Me","cup":3}]})");
    LeaderboardManager manager("Me");
    std::map<std::string, std::string> idOf;
    for (const auto& user : manager.leaderboard.users)
        EXPECT_TRUE(idOf.emplace(user->userName, user->id).second) << user->userName;
    EXPECT_EQ(idOf["A"], "fake6938");
    EXPECT_NE(idOf["B"], "fake6938");
    EXPECT_EQ(idOf["B"].rfind("fake", 0), 0u) << idOf["B"];
    EXPECT_EQ(idOf["Me"], "self");
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

// A board with two player's rows keeps the first as the player's and leaves the other out, the whole text
// kept aside first: a board shows one player.
TEST_F(LeaderboardStoreFixture, AStoredBoardWithTwoPlayersRowsKeepsTheFirst) {
    const std::string text = R"({"users":[{"id":"fake1","rank":1,"userName":"A","cup":30},)"
                             R"({"id":"self","rank":2,"userName":"Me","cup":20},)"
                             R"({"id":"self","rank":3,"userName":"Old me","cup":3}]})";
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, text);
    engine::LogCapture log;
    LeaderboardManager manager("Me");
    ASSERT_EQ(manager.leaderboard.users.size(), 2u);
    EXPECT_EQ(manager.selfUser->userName, "Me");
    EXPECT_EQ(manager.selfUser->cup, 20);
    EXPECT_EQ(std::count_if(manager.leaderboard.users.begin(), manager.leaderboard.users.end(),
                            [](const auto& user) { return user->IsSelf(); }),
              1);
    EXPECT_EQ(engine::Prefs::GetString(LeaderboardManager::kUnreadableKey), text);
    EXPECT_TRUE(log.HasError("2 rows have the id \"self\"")) << log.Text();
    EXPECT_EQ(Stored(), manager.leaderboard.ToJson());
}

// Made-up cups stop at the largest int as they grow on each load, instead of wrapping round.
TEST_F(LeaderboardStoreFixture, MadeUpCupsStopAtTheLargestInt) {
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey,
                             R"({"users":[{"id":"fake1","rank":1,"userName":"A","cup":2147483647},)"
                             R"({"id":"self","rank":2,"userName":"Me","cup":3}]})");
    LeaderboardManager manager("Me");
    EXPECT_EQ(manager.leaderboard.users[0]->cup, std::numeric_limits<int>::max());
    EXPECT_EQ(manager.selfUser->cup, 3);
}

// A result reaches prefs.json at once, as the profile's cups do: a crash before the next flush loses nothing.
TEST_F(LeaderboardStoreFixture, APlayersNewCupsAreOnDiskAfterTheResult) {
    WriteNumberedNames(100);
    const std::filesystem::path data = root / "data";
    std::filesystem::create_directories(data);
    engine::Prefs::Open(data);
    LeaderboardManager manager("Me");
    manager.SetCurrentCup(4321);
    std::ifstream in(data / "prefs.json");
    auto onDisk = nlohmann::json::parse(in, nullptr, false);
    engine::Prefs::Close();
    ASSERT_TRUE(onDisk.is_object());
    auto board = nlohmann::json::parse(onDisk.value("leaderboard", std::string()), nullptr, false);
    ASSERT_TRUE(board.is_object()) << onDisk;
    bool found = false;
    for (const auto& user : board["users"])
        if (user["id"] == "self") found = user["cup"] == 4321;
    EXPECT_TRUE(found) << board;
}
