#pragma once
// The race tracks: each readable assets/levels/<n>.json becomes the template "Levels/<n>" (n = 1 to 3). A
// level that cannot be read is logged and left out of the draw.

#include "content/LevelData.h"
#include "engine/core/GameObject.h"

namespace content {

constexpr int kLevelCount = 3;

// Registers the readable levels; returns how many there are.
int RegisterLevels();
// The level template for `data`, named after `number` and the level's name.
engine::GameObject* BuildLevelTemplate(int number, const LevelData& data);

}  // namespace content
