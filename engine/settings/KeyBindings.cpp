/*
 * Keeps the four key bindings distinct while they are edited and turns them to and from one JSON
 * text. Bind, ToJson and FromJson walk the actions by index and reach each string through Of, with
 * kNames giving the JSON member for that index. FromJson fills a local set and returns it only
 * when every check has passed, so a caller gets a complete set or none.
 */
#include "engine/settings/KeyBindings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Indexed by the value of Action, so the order must match the enum; otherwise keys would be stored
// under another action's member.
constexpr std::array<const char*, KeyBindings::kActions> kNames = {"steerLeft", "steerRight", "leap",
                                                                   "pause"};

bool SameKey(std::string_view a, std::string_view b) {
    // Sizes go first because std::equal reads b as far as a goes. The casts are needed because
    // tolower is undefined for most negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string& KeyBindings::Of(Action action) {
    switch (action) {
        case Action::SteerLeft:
            return steerLeft;
        case Action::SteerRight:
            return steerRight;
        case Action::Leap:
            return leap;
        case Action::Pause:
            break;
    }
    return pause;
}

const std::string& KeyBindings::Of(Action action) const {
    return const_cast<KeyBindings*>(this)->Of(action);
}

void KeyBindings::Bind(Action action, const std::string& key) {
    std::string& mine = Of(action);
    for (int i = 0; i < kActions; ++i) {
        std::string& other = Of(static_cast<Action>(i));
        // With the defaults, Bind(Leap, "left") gives steerLeft the old "Space", then sets leap to
        // "left"; mine must therefore be overwritten last.
        if (&other != &mine && SameKey(other, key)) other = mine;
    }
    mine = key;
}

bool KeyBindings::Bindable(std::string_view key) {
    return !key.empty() && !SameKey(key, "Tab") && !SameKey(key, "Return") && !SameKey(key, "Keypad Enter") &&
           !SameKey(key, "Backspace");
}

std::string KeyBindings::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (int i = 0; i < kActions; ++i)
        json[kNames[static_cast<size_t>(i)]] = Of(static_cast<Action>(i));
    return json.dump();
}

std::optional<KeyBindings> KeyBindings::FromJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<KeyBindings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The false turns exceptions off: malformed text gives a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    KeyBindings keys;
    for (int i = 0; i < kActions; ++i) {
        const char* name = kNames[static_cast<size_t>(i)];
        // Must come before json[name], which is undefined on a const json without that member.
        if (!json.contains(name)) return fail(std::string("no \"") + name + "\"");
        if (!json[name].is_string()) return fail(std::string("\"") + name + "\" is not a key name");
        std::string key = json[name].get<std::string>();
        if (!Bindable(key)) return fail(std::string("\"") + name + "\" cannot be \"" + key + "\"");
        keys.Of(static_cast<Action>(i)) = std::move(key);
    }
    // Compares by SameKey, so "a" and "A" clash.
    for (int i = 0; i < kActions; ++i)
        for (int j = i + 1; j < kActions; ++j)
            if (SameKey(keys.Of(static_cast<Action>(i)), keys.Of(static_cast<Action>(j))))
                return fail(std::string("\"") + kNames[static_cast<size_t>(i)] + "\" and \"" +
                            kNames[static_cast<size_t>(j)] + "\" share a key");
    for (const auto& item : json.items()) {
        bool known = false;
        for (const char* name : kNames)
            known = known || item.key() == name;
        if (!known) return fail("unknown member \"" + item.key() + "\"");
    }
    return keys;
}

}  // namespace engine
