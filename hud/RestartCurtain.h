#pragma once
// RestartCurtain: the screen's answer to the restart button. The screen fades to dark at the press, stays
// dark while the old race is cleared away and the new one is built, and fades back in on the new line-up.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "hud/FadeInAndOut.h"

class RestartCurtain : public engine::Behaviour<RestartCurtain> {
  public:
    engine::Ref<FadeInAndOut> fade;  // the full-screen fade

    void Update() override;

  private:
    bool down_ = false;  // the screen is dark, or going dark, for a restart
};
