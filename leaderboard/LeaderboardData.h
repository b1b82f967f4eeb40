#pragma once
// LeaderboardData: the stored board, its rows in board order (rank 1 first) after every ordering. Rows are
// shared records: the manager's selfUser and the view's rows hold the very records that the board lists.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/BoardUser.h"

namespace Dustvane::Script::Leaderboard {

class LeaderboardData {
  public:
    std::vector<std::shared_ptr<BoardUser>> users;

    // {"users":[...]} with no white space, rows in list order.
    std::string ToJson() const;
    // The board a stored text describes. None when the text is not JSON, not an object, its "users" is not
    // an array or a row is unreadable; `problem` then says what broke. A missing "users" is an empty board.
    // A member that appears twice in an object is read from its first appearance and named in `duplicates`
    // ("users[3].cup").
    static std::optional<LeaderboardData> FromJson(const std::string& text, std::string* problem = nullptr,
                                                   std::vector<std::string>* duplicates = nullptr);
};

}  // namespace Dustvane::Script::Leaderboard
