#pragma once
// PausePanel: what the player sees while the game is paused (engine::Pause): the race stands still under a
// dim sheet with "Resume", "Restart" (while a race runs) and the sound switch. The game pauses when its
// window loses the focus, is minimised or hidden, or at the HUD's pause button; while this panel exists a
// pause lasts until the player resumes, so the race never starts again behind the player's back.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "hud/SoundToggleButton.h"

class PausePanel : public engine::Behaviour<PausePanel> {
  public:
    engine::Ref<engine::GameObject> sheet;          // shown while paused
    engine::Ref<engine::GameObject> restartButton;  // shown while a race runs
    engine::Ref<SoundToggleButton> soundButton;     // its icon is redrawn when the sheet shows

    void Awake() override;
    void OnDestroy() override;

    // Bound to the HUD's pause button.
    void PauseGame();
    // Bound to the panel's buttons.
    void ResumeGame();
    void RestartRace();
    // Shows or hides the sheet for the pause's state now.
    void Refresh();

  private:
    int listener_ = 0;
};
