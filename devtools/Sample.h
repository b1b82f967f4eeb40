#pragma once
// Sample: keyboard shortcuts for trying the interface in a scene. Key A opens the "Game" panel; key U, while
// the "Game" panel is the active one, opens the "notification" popup at once.

#include "engine/core/World.h"

class Sample : public engine::Behaviour<Sample> {
  public:
    void Update() override;
};
