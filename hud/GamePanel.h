#pragma once
// GamePanel: the race panel's music. Bound to the panel's opening: the opening tune, then the race tune, each
// started only if it is not playing already.

#include "engine/core/GameObject.h"

class GamePanel : public engine::Behaviour<GamePanel> {
  public:
    void OpenPlayMusic();
};
