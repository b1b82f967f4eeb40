#pragma once
// GamePanel: the race panel's music. Bound to the panel's opening: the race tune takes over from the opening
// tune, which fades out, so one track plays at a time. The race tune is started only if it is not playing
// already.

#include "engine/core/GameObject.h"

class GamePanel : public engine::Behaviour<GamePanel> {
  public:
    static constexpr float kMenuMusicFadeSpeed = 2.0f;  // volume units per second

    void OpenPlayMusic();
};
