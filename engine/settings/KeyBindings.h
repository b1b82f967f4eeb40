#pragma once
// KeyBindings: the keys the desktop plays with, by SDL key name ("Left", "Space", "Escape", "A"): steering
// left and right, the leap and landing press, and the pause. Stored as one JSON object of those four names.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct KeyBindings {
    std::string steerLeft = "Left";
    std::string steerRight = "Right";
    std::string leap = "Space";
    std::string pause = "Escape";

    bool operator==(const KeyBindings&) const = default;

    // The four actions, in the order the settings list them.
    enum class Action { SteerLeft, SteerRight, Leap, Pause };
    static constexpr int kActions = 4;
    std::string& Of(Action action);
    const std::string& Of(Action action) const;
    // Binds `key` to `action`; an action that had that key takes this action's old key, so no key does
    // two things and every action keeps a key.
    void Bind(Action action, const std::string& key);

    std::string ToJson() const;
    // The bindings a stored text holds: nullopt with `error` saying what is wrong when it is not an object of
    // four distinct key names, or names a key no one could press (empty, or one the interface keeps: Tab,
    // Return).
    static std::optional<KeyBindings> FromJson(std::string_view text, std::string* error);
    // A key the player may bind: not empty and not one the interface's own navigation needs.
    static bool Bindable(std::string_view key);
};

}  // namespace engine
