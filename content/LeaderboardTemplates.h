#pragma once
// The leaderboard's look, as a designer would lay it out: rank icons "Leaderboard/RankIcon/1" to "3",
// made-up players' faces "Leaderboard/Characters/1" to "5", the player's and the others' rows, and the
// "Finish" panel with its labels and the leaderboard view.

#include <string>

namespace engine {
class Transform;
}
namespace Dustvane::Script {
class FinishPanel;
}

namespace content {

inline constexpr const char* kSelfRowTemplate = "Leaderboard/Item/Self";
inline constexpr const char* kOtherRowTemplate = "Leaderboard/Item/Other";
// A row's height in the list: the leaderboard view's gap of 152 canvas units.
inline constexpr float kLeaderboardRowHeight = 152.0f;
// 1.2 times a row (the lifted player's row) still fits the 1080-wide canvas, cups and all.
inline constexpr float kLeaderboardRowWidth = 860.0f;

// Registers every leaderboard template with the resource store.
void RegisterLeaderboardTemplates();

// Builds the "Finish" panel's content under `panel` (a full-screen interface object, the panel's own): the
// place and reward labels and the leaderboard view, wired to a FinishPanel on `panel`, which it returns.
// Needs RegisterLeaderboardTemplates first.
Dustvane::Script::FinishPanel* BuildFinishPanel(engine::Transform* panel);

}  // namespace content
