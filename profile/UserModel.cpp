#include "profile/UserModel.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/json/JsonReader.h"

std::string UserModel::ToJson() const {
    // ordered_json keeps the insertion order; plain json would sort the keys.
    nlohmann::ordered_json j;
    if (name)
        j["name"] = *name;
    else
        j["name"] = nullptr;
    j["gold"] = gold;
    j["diamond"] = diamond;
    j["level"] = level;
    j["exp"] = exp;
    j["cups"] = cups;
    return j.dump();
}

std::optional<UserModel> UserModel::FromJson(const std::string& text, std::string* badMembers,
                                             std::string* repairs) {
    engine::JsonRead read = engine::JsonReader::Read(text);
    const auto& j = read.value;
    if (!read.ok || !j.is_object()) return std::nullopt;
    UserModel model;
    auto repaired = [&](const std::string& what) {
        if (!repairs) return;
        if (!repairs->empty()) *repairs += "; ";
        *repairs += what;
    };
    // Two members of one name: the first is the profile's, and the text is kept aside whole.
    if (!read.duplicates.empty())
        repaired("member(s) " + engine::JsonReader::Describe(read.duplicates) +
                 " appear more than once, the first of each is used");
    auto note = [&](const char* member) {
        if (!badMembers) return;
        if (!badMembers->empty()) *badMembers += ", ";
        *badMembers += member;
    };
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            model.name = it->get<std::string>();
        else if (!it->is_null())
            note("name");
    }
    // A whole number beyond 32 bits is damage, not a value to wrap: the record is refused as unreadable.
    bool damaged = false;
    auto readInt = [&](const char* member, int& out) {
        auto it = j.find(member);
        if (it == j.end()) return;
        if (!it->is_number_integer()) {
            note(member);
            return;
        }
        bool fits = it->is_number_unsigned()
                        ? it->get<unsigned long long>() <= std::numeric_limits<int>::max()
                        : it->get<long long>() >= std::numeric_limits<int>::min() &&
                              it->get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) {
            damaged = true;
            return;
        }
        out = it->get<int>();
    };
    readInt("gold", model.gold);
    readInt("diamond", model.diamond);
    readInt("level", model.level);
    readInt("exp", model.exp);
    readInt("cups", model.cups);
    if (damaged) return std::nullopt;
    // Cups are only ever won: a count below 0 is damage, and the board would rank it below every player.
    if (model.cups < 0) {
        repaired("\"cups\" is " + std::to_string(model.cups) + ", repaired to 0");
        model.cups = 0;
    }
    return model;
}
