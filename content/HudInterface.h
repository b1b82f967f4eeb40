#pragma once
// The race HUD and the panels that sit over a race: "Game" (progress track, place label, sound switch,
// restart), "Finish" (place, cups won, the leaderboard, play again), "Tutorial" (hand, hint, arrows), the top
// shade overlay, and the riders' name tag template.

#include "engine/core/GameObject.h"

namespace content {

inline constexpr const char* kNameHubTemplate = "UI/NameHubPanel";

// Under the panel registry's object.
void BuildGamePanel(engine::GameObject* panels);
void BuildFinishPanel(engine::GameObject* panels);
void BuildTutorialPanel(engine::GameObject* panels);
// Over every panel and popup: the pause panel (its component and a sheet shown while paused).
void BuildPausePanel(engine::GameObject* canvas);
// Over every panel and popup: the card that tells the player what the data directory means for this run.
void BuildStorageNotice(engine::GameObject* canvas);
// Under the fixed overlay registry's object.
void BuildTopShade(engine::GameObject* overlays);
// Registers the name tag template at kNameHubTemplate and installs the riders' hook that writes a name into
// a tag (once per run).
void RegisterNameHubTemplate();

}  // namespace content
