#pragma once
// SoundToggleButton: the race HUD's sound on/off button. A click flips the sound toggle (which stores the
// choice and mutes or unmutes); the icon shows a speaker with waves while the sound is on and a crossed-out
// speaker while it is off, whoever changed it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "sound/SoundToggle.h"

class SoundToggleButton : public engine::Behaviour<SoundToggleButton> {
  public:
    engine::Ref<Sound::SoundToggle> toggle;
    engine::Ref<engine::ui::Image> icon;

    void Start() override;
    void OnDestroy() override;

    // Bound to the button's click.
    void Click();
    // Draws the icon for the toggle's state now.
    void Refresh();

  private:
    engine::Ref<Sound::SoundToggle> listened_;  // the toggle whose onChanged calls Refresh
    int changedListener_ = 0;
};
