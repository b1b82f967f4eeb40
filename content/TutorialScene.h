#pragma once
// The tutorial scene (build index 2): a short meadow with a finish banner, the tutorial driver, the walking
// rider at the start and a few paced birds ahead, placed so that the tutorial's long, slow leap comes down
// among them.

#include "engine/core/Scene.h"

namespace content {

// Finish line z of the tutorial level; the rider starts at z = 0.
constexpr float kTutorialFinishZ = 110.0f;

void BuildTutorialScene(engine::Scene& scene);

}  // namespace content
