/*
 * Writes the board as compact JSON text and reads it back in the same row order. Reading is all or
 * nothing: one unreadable row discards the rows before it too.
 */
#include "leaderboard/LeaderboardData.h"

#include "engine/json/JsonReader.h"

namespace Dustvane::Script::Leaderboard {

std::string LeaderboardData::ToJson() const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& user : users)
        rows.push_back(user->ToJson());
    nlohmann::ordered_json j;
    j["users"] = std::move(rows);
    // Names come from a shipped text file; a byte that is not UTF-8 is written as U+FFFD instead of throwing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<LeaderboardData> LeaderboardData::FromJson(const std::string& text, std::string* problem,
                                                         std::vector<std::string>* duplicates) {
    engine::JsonRead read = engine::JsonReader::Read(text);
    const auto& j = read.value;
    // Handed over before the checks, so the caller gets the duplicates even when the reading then
    // fails.
    if (duplicates) *duplicates = std::move(read.duplicates);
    if (!read.ok || !j.is_object()) {
        if (problem) *problem = text.empty() ? "the text is empty" : "the text is not a JSON object";
        return std::nullopt;
    }
    LeaderboardData data;
    auto it = j.find("users");
    if (it == j.end()) return data;
    if (!it->is_array()) {
        if (problem) *problem = "\"users\" is not an array";
        return std::nullopt;
    }
    for (const auto& row : *it) {
        std::string rowProblem;
        auto user = BoardUser::FromJson(row, &rowProblem);
        if (!user) {
            // The number of rows accepted so far is also the index of the failing row: after two
            // good rows the message begins with users[2].
            if (problem) *problem = "users[" + std::to_string(data.users.size()) + "]: " + rowProblem;
            return std::nullopt;
        }
        data.users.push_back(std::make_shared<BoardUser>(std::move(*user)));
    }
    return data;
}

}  // namespace Dustvane::Script::Leaderboard
