#pragma once
// LeaderboardManager: the local leaderboard of the human player and up to 29 made-up players, stored as JSON
// under the preference key "leaderboard". The game manager makes one once the player's name is known; the
// leaderboard view reads the board and pushes the player's new cup count into it after each race.
//
// Every construction over a stored board hands each made-up player 1 to 9 more cups, so the player has to
// keep winning to climb. A stored board that cannot be read (or has no "self" row) is kept aside under
// "leaderboard_unreadable", logged, and replaced by a fresh one: the player is never stuck.

#include <memory>
#include <string>
#include <vector>

#include "leaderboard/BoardUser.h"
#include "leaderboard/LeaderboardData.h"

namespace Dustvane::Script::Leaderboard {

class LeaderboardManager {
  public:
    static constexpr const char* kPrefsKey = "leaderboard";
    // A damaged stored board is copied here (or under "leaderboard_unreadable_2", _3 ... when taken).
    static constexpr const char* kUnreadableKey = "leaderboard_unreadable";
    static constexpr const char* kNamesResource = "usernames";
    static constexpr int kMadeUpPlayers = 29;

    // Loads the stored board, or generates one with `userName` for the player's row; either way the board is
    // ordered and stored before this returns. A loaded board keeps the stored name of the player's row.
    explicit LeaderboardManager(const std::string& userName);

    // The player's row gets the profile's cups; the board is re-ranked, stored and flushed to disk.
    void SetCurrentCup(int userModelCups);

    LeaderboardData leaderboard;
    // The player's row: the very record that leaderboard.users holds.
    std::shared_ptr<BoardUser> selfUser;

    // The name list as the board reads it: split at every line feed, nothing trimmed, empty entries kept.
    static std::vector<std::string> SplitNames(const std::string& text);

  private:
    // False when the stored text is damaged; it has then been kept aside and logged.
    bool LoadLeaderboard();
    void GenerateLeaderboard(const std::string& userName);
    void OrderUserData();
    // Trims a stored board of more than 30 rows to the player's row and the best 29 others.
    void KeepBoardSize();
    // "fake" and a number from 0 to 9999 that no row of the board has yet.
    std::string NewMadeUpId() const;
    // A stored board may repeat a made-up id (boards saved before ids were kept unique): every repeat after
    // the first gets an id of its own.
    void GiveRepeatedIdsNewOnes();
    void Save() const;
    void KeepDamagedBoardAside(const std::string& problem);
    // Keeps the stored text aside (under the first free "leaderboard_unreadable" key, or a file of its own
    // when it is long) and logs the problem; a load that finds several problems keeps the text once.
    void KeepBoardAside(const std::string& problem, const std::string& then);

    std::string _keptWhere;  // where this load kept the stored text; empty until it did
};

}  // namespace Dustvane::Script::Leaderboard
