#include "leaderboard/LeaderboardManager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/json/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Utf8.h"
#include "util/Saturating.h"

namespace Dustvane::Script::Leaderboard {

namespace {
constexpr const char* kTag = "Leaderboard";

// The board's stored text as it stands, whatever kind of value the key holds.
std::string StoredText() {
    auto all = engine::Prefs::ToJson();
    auto it = all.find(LeaderboardManager::kPrefsKey);
    if (it == all.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

LeaderboardManager::LeaderboardManager(const std::string& userName) {
    if (engine::Prefs::HasKey(kPrefsKey) && LoadLeaderboard()) return;
    GenerateLeaderboard(userName);
}

void LeaderboardManager::SetCurrentCup(int userModelCups) {
    selfUser->cup = userModelCups;
    OrderUserData();
    Save();
    // A result changed the board: it goes to disk now, as the profile's cups did, so a crash or a kill
    // before the next flush cannot lose it.
    engine::Prefs::Flush();
}

std::vector<std::string> LeaderboardManager::SplitNames(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            names.push_back(text.substr(start));
            return names;
        }
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool LeaderboardManager::LoadLeaderboard() {
    std::string text = StoredText();
    std::string problem;
    std::vector<std::string> duplicates;
    auto data = LeaderboardData::FromJson(text, &problem, &duplicates);
    if (!data) {
        KeepDamagedBoardAside(problem);
        return false;
    }
    // Not resolved in silence: the board goes on with the first of each, the whole text kept aside.
    if (!duplicates.empty())
        KeepBoardAside("member(s) " + engine::JsonReader::Describe(duplicates) + " appear more than once",
                       "the first of each is used");
    const auto selfRows = std::count_if(data->users.begin(), data->users.end(),
                                        [](const auto& user) { return user->IsSelf(); });
    if (selfRows == 0) {
        KeepDamagedBoardAside("no row has the id \"self\"");
        return false;
    }
    if (selfRows > 1) {
        // The board has one player: the first of the rows is kept, the others are left out of the board
        // (the whole text kept aside first).
        KeepBoardAside(std::to_string(selfRows) + " rows have the id \"self\"",
                       "only the first of them is the player's row");
        bool first = true;
        std::erase_if(data->users, [&](const auto& user) {
            if (!user->IsSelf()) return false;
            return !std::exchange(first, false);
        });
    }
    std::shared_ptr<BoardUser> self = *std::find_if(data->users.begin(), data->users.end(),
                                                    [](const auto& user) { return user->IsSelf(); });

    leaderboard = std::move(*data);
    selfUser = std::move(self);
    for (const auto& user : leaderboard.users)
        if (!user->IsSelf()) user->cup = SaturatingAdd(user->cup, engine::Random::Range(1, 10));
    OrderUserData();
    KeepBoardSize();
    // After the trim: with at most 29 made-up rows a free id is always there to draw.
    GiveRepeatedIdsNewOnes();
    Save();
    return true;
}

void LeaderboardManager::GenerateLeaderboard(const std::string& userName) {
    std::vector<std::string> names;
    if (auto text = engine::Resources::LoadText(kNamesResource))
        names = SplitNames(engine::ui::utf8::Sanitize(*text));

    // A random permutation: each name gets a fresh GUID and the names are ordered by it.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names)
        keyed.emplace_back(engine::Random::NewGuid(), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (keyed.size() > static_cast<size_t>(kMadeUpPlayers)) keyed.resize(kMadeUpPlayers);

    leaderboard.users.clear();
    selfUser = std::make_shared<BoardUser>();
    selfUser->id = BoardUser::kSelfId;
    selfUser->userName = userName;
    leaderboard.users.push_back(selfUser);
    for (auto& [guid, name] : keyed) {
        auto user = std::make_shared<BoardUser>();
        user->id = NewMadeUpId();
        user->userName = std::move(name);
        user->cup = engine::Random::Range(0, 100);
        leaderboard.users.push_back(std::move(user));
    }

    // The second made-up row starts at 0 cups: with the stable ordering the player ranks above it, so a fresh
    // board always has somebody below the player.
    if (leaderboard.users.size() > 2) {
        leaderboard.users[2]->cup = 0;
    } else {
        engine::Log::Error(
            kTag, std::string("resource \"") + kNamesResource + "\" holds " + std::to_string(keyed.size()) +
                      " name(s), at least 2 are needed; the board has nobody below the player");
    }

    OrderUserData();
    Save();
}

void LeaderboardManager::KeepBoardSize() {
    const size_t rows = static_cast<size_t>(kMadeUpPlayers) + 1;
    if (leaderboard.users.size() <= rows) return;
    // A board grown by hand (or by damage) beyond its 30 rows: the player's row and the best made-up
    // players stay, the rest are left out (the whole text is kept aside first).
    KeepBoardAside("it holds " + std::to_string(leaderboard.users.size()) + " rows, more than " +
                       std::to_string(rows) + "; the best " + std::to_string(rows) + " are kept",
                   "the board is trimmed");
    std::vector<std::shared_ptr<BoardUser>> kept;
    int madeUp = 0;
    for (const auto& user : leaderboard.users)
        if (user == selfUser || (!user->IsSelf() && madeUp++ < kMadeUpPlayers)) kept.push_back(user);
    leaderboard.users = std::move(kept);
    OrderUserData();
}

std::string LeaderboardManager::NewMadeUpId() const {
    // Made-up ids are unique on the board: draw again while the id is taken.
    for (;;) {
        std::string id = "fake" + std::to_string(engine::Random::Range(0, 10000));
        bool taken = std::any_of(leaderboard.users.begin(), leaderboard.users.end(),
                                 [&](const auto& user) { return user->id == id; });
        if (!taken) return id;
    }
}

void LeaderboardManager::GiveRepeatedIdsNewOnes() {
    std::set<std::string> seen;
    for (const auto& user : leaderboard.users) {
        if (user->IsSelf()) continue;
        if (!seen.insert(user->id).second) {
            user->id = NewMadeUpId();
            seen.insert(user->id);
        }
    }
}

void LeaderboardManager::OrderUserData() {
    std::stable_sort(leaderboard.users.begin(), leaderboard.users.end(),
                     [](const auto& a, const auto& b) { return a->cup > b->cup; });
    for (size_t i = 0; i < leaderboard.users.size(); ++i)
        leaderboard.users[i]->rank = static_cast<int>(i) + 1;
}

void LeaderboardManager::Save() const {
    engine::Prefs::SetString(kPrefsKey, leaderboard.ToJson());
}

void LeaderboardManager::KeepDamagedBoardAside(const std::string& problem) {
    KeepBoardAside(problem, "a fresh board is made");
}

void LeaderboardManager::KeepBoardAside(const std::string& problem, const std::string& then) {
    if (_keptWhere.empty()) _keptWhere = engine::Prefs::KeepTextAside(kUnreadableKey, StoredText());
    engine::Log::Error(kTag, std::string("preference \"") + kPrefsKey + "\": " + problem +
                                 "; the stored text is kept " + _keptWhere + " and " + then);
}

}  // namespace Dustvane::Script::Leaderboard
