#pragma once
// BoardUser: one row of the local leaderboard, the human player's ("self") or a made-up player's.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Dustvane::Script::Leaderboard {

class BoardUser {
  public:
    static constexpr const char* kSelfId = "self";

    std::string id;        // "self", or "fake" and a number from 0 to 9999 (made-up ids may repeat)
    int rank = 0;          // 1-based place after the last ordering; 0 until the first one
    std::string userName;  // the name shown on the board
    int cup = 0;

    bool IsSelf() const { return id == kSelfId; }

    // {"id":...,"rank":...,"userName":...,"cup":...}, members in that order.
    nlohmann::ordered_json ToJson() const;
    // New-record values first, then the members present. None when `j` is not an object or a member has the
    // wrong type; `problem` then names the member.
    static std::optional<BoardUser> FromJson(const nlohmann::ordered_json& j, std::string* problem = nullptr);
};

}  // namespace Dustvane::Script::Leaderboard
