#pragma once
// The game's scenes by build index, as a designer would lay them out in an editor: 0 boot and interface,
// 1 race, 2 tutorial. Registering them hands each builder to the engine's SceneManager.

#include "game/LaunchOptions.h"

namespace content {

constexpr int kBootScene = 0;
constexpr int kRaceScene = 1;
constexpr int kTutorialScene = 2;

// Registers the templates and the scene builders; returns how many race levels could be read. Every boot
// scene's level manager gets `launch`'s autopilot and forced level.
int RegisterScenes(const Dustvane::Script::LaunchOptions& launch = {});

}  // namespace content
