/*
 * Converts a leaderboard row to and from JSON. Reading starts from a default row and overwrites
 * the members it finds; the first one of the wrong type drops the whole row.
 */
#include "leaderboard/BoardUser.h"

#include <limits>

namespace Dustvane::Script::Leaderboard {

namespace {

bool ReadString(const nlohmann::ordered_json& j, const char* member, std::string& out, std::string* problem) {
    auto it = j.find(member);
    // A missing member is no failure and leaves `out` as it was: {"cup":5} gives cup 5, rank 0 and
    // empty strings.
    if (it == j.end()) return true;
    if (!it->is_string()) {
        if (problem) *problem = std::string("\"") + member + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const nlohmann::ordered_json& j, const char* member, int& out, std::string* problem) {
    auto it = j.find(member);
    if (it == j.end()) return true;
    // Only whole numbers that fit a 32-bit int: a stored 1.5 or 3e10 is damage, not a value to round.
    bool fits = false;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        // Unsigned values are tested again as unsigned: 18446744073709551615 turns into -1 as a
        // long long and would pass the check above.
        if (it->is_number_unsigned()) fits = it->get<unsigned long long>() <= std::numeric_limits<int>::max();
    }
    if (!fits) {
        if (problem) *problem = std::string("\"") + member + "\" is not a 32-bit integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

nlohmann::ordered_json BoardUser::ToJson() const {
    nlohmann::ordered_json j;
    j["id"] = id;
    j["rank"] = rank;
    j["userName"] = userName;
    j["cup"] = cup;
    return j;
}

std::optional<BoardUser> BoardUser::FromJson(const nlohmann::ordered_json& j, std::string* problem) {
    if (!j.is_object()) {
        if (problem) *problem = "a row is not an object";
        return std::nullopt;
    }
    BoardUser user;
    // The chain stops at the first failure, so `problem` names the first bad member in this order.
    if (!ReadString(j, "id", user.id, problem) || !ReadInt(j, "rank", user.rank, problem) ||
        !ReadString(j, "userName", user.userName, problem) || !ReadInt(j, "cup", user.cup, problem))
        return std::nullopt;
    return user;
}

}  // namespace Dustvane::Script::Leaderboard
