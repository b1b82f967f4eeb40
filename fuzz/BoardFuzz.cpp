// The stored leaderboard text: loading never throws; every stored row is still on the board (made-up
// players with at least their cups, the player's row with exactly its cups) unless the text is kept under
// "leaderboard_unreadable..." as it was; the board holds at most 30 rows and one player's row; a result
// stores a board that reads back.

#include <algorithm>
#include <climits>
#include <map>

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "leaderboard/LeaderboardManager.h"

namespace {

using Dustvane::Script::Leaderboard::BoardUser;
using Dustvane::Script::Leaderboard::LeaderboardData;
using Dustvane::Script::Leaderboard::LeaderboardManager;
using Json = nlohmann::ordered_json;

// A stored row is still on the board: the player's with its cups, a made-up player's under its name with at
// least its cups, and under its id unless the stored board repeats that id (a repeat gets an id of its own).
bool RowKept(const Json& row, const LeaderboardManager& board, const std::map<std::string, int>& idCount) {
    auto user = BoardUser::FromJson(row);
    if (!user) return false;
    const auto count = idCount.find(user->id);
    const bool repeated = count != idCount.end() && count->second > 1;
    return std::any_of(board.leaderboard.users.begin(), board.leaderboard.users.end(), [&](const auto& kept) {
        if (user->IsSelf())
            return kept->IsSelf() && kept->userName == user->userName && kept->cup == user->cup;
        return (kept->id == user->id || (repeated && !kept->IsSelf())) && kept->userName == user->userName &&
               kept->cup >= user->cup;
    });
}

bool BoardCarries(const std::string& text, const LeaderboardManager& board) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto users = j.find("users");
    if (users == j.end()) return false;  // no rows, so no player's row: a fresh board replaces it
    if (!users->is_array()) return false;
    std::map<std::string, int> idCount;
    for (const Json& row : *users)
        if (auto user = BoardUser::FromJson(row)) ++idCount[user->id];
    for (const Json& row : *users)
        if (!RowKept(row, board, idCount)) return false;
    return true;
}

bool KeptAside(const std::string& text) {
    const auto store = engine::Prefs::ToJson();
    for (const auto& [key, value] : store.items())
        if (key.rfind(LeaderboardManager::kUnreadableKey, 0) == 0 && value == text) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const bool assets = [] {
        auto dir = fuzz::Scratch("board");
        fuzz::WriteFile(dir / "usernames.txt", "Ava\nBo\nCy\nDee\nEd\n");
        engine::Resources::SetAssetsRoot(dir);
        return true;
    }();
    (void)assets;
    engine::Prefs::DeleteAll();
    engine::Random::Seed(11);
    const std::string text = fuzz::Text(data, size);
    engine::Prefs::SetString(LeaderboardManager::kPrefsKey, text);

    std::unique_ptr<LeaderboardManager> board;
    fuzz::NoThrow("loading the board", [&] { board = std::make_unique<LeaderboardManager>("Me"); });
    const auto& users = board->leaderboard.users;
    FUZZ_CHECK(users.size() <= LeaderboardManager::kMadeUpPlayers + 1, "the board holds at most 30 rows");
    FUZZ_CHECK(std::count_if(users.begin(), users.end(), [](const auto& u) { return u->IsSelf(); }) == 1,
               "the board has one player's row");
    FUZZ_CHECK(board->selfUser && board->selfUser->IsSelf(), "the player's row is the board's");
    if (!text.empty() && !BoardCarries(text, *board))
        FUZZ_CHECK(KeptAside(text), "a stored board the game does not carry whole is kept aside as it was");

    const int cups = board->selfUser->cup > INT_MAX - 15 ? INT_MAX : board->selfUser->cup + 15;
    fuzz::NoThrow("storing a result", [&] { board->SetCurrentCup(cups); });
    std::string problem;
    auto stored =
        LeaderboardData::FromJson(engine::Prefs::GetString(LeaderboardManager::kPrefsKey), &problem);
    FUZZ_CHECK(stored, "the stored board reads back");
    FUZZ_CHECK(std::any_of(stored->users.begin(), stored->users.end(),
                           [&](const auto& u) { return u->IsSelf() && u->cup == cups; }),
               "the stored board has the player's new cups");
    return 0;
}
