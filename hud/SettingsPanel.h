#pragma once
// SettingsPanel: the player's settings over whatever is on screen, opened from the pause panel and from the
// results. Each row steps one setting (engine::PlayerSettings) with the buttons beside its value: music and
// effects volume, language (the system's first, then every shipped language by its own name), text size,
// reduced motion, steering sensitivity, vibration (in the browser, where a phone may vibrate) and, on the
// desktop, the keys for steering, the leap and the pause: a key's button waits for the next key pressed
// (Escape keeps the old one). Every change takes effect and is stored at once; Done closes the panel and
// flushes the store. It works while the game is paused: everything happens in the buttons' callbacks.

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/settings/KeyBindings.h"
#include "engine/ui/Text.h"

class SettingsPanel : public engine::Behaviour<SettingsPanel> {
  public:
    static constexpr int kVolumeStep = 10;       // percent a press of - or + moves a volume
    static constexpr int kSensitivityStep = 10;  // percent a press moves the steering sensitivity

    engine::Ref<engine::GameObject> sheet;  // shown while the panel is open
    engine::Ref<engine::ui::Text> musicValue, effectsValue, languageValue, textSizeValue, motionValue,
        sensitivityValue, hapticsValue;
    std::array<engine::Ref<engine::ui::Text>, engine::KeyBindings::kActions> keyValues;
    engine::Ref<engine::GameObject> hapticsRow;  // shown only where the game can vibrate (the browser)
    engine::Ref<engine::GameObject> keysRows;    // shown only on the desktop

    void Awake() override;

    void Open();
    void Close();
    bool isOpen() const;

    // Bound to the rows' buttons.
    void MusicDown() { StepMusic(-kVolumeStep); }
    void MusicUp() { StepMusic(kVolumeStep); }
    void EffectsDown() { StepEffects(-kVolumeStep); }
    void EffectsUp() { StepEffects(kVolumeStep); }
    void LanguagePrevious() { StepLanguage(-1); }
    void LanguageNext() { StepLanguage(1); }
    void TextSmaller() { StepTextSize(-1); }
    void TextLarger() { StepTextSize(1); }
    void ToggleReducedMotion();
    void SensitivityDown() { StepSensitivity(-kSensitivityStep); }
    void SensitivityUp() { StepSensitivity(kSensitivityStep); }
    void ToggleHaptics();
    // Waits for the next key and binds it to `action` (a KeyBindings::Action as a number).
    void Rebind(int action);

    // Shows every value as the settings hold it now.
    void Refresh();

  private:
    void StepMusic(int by);
    void StepEffects(int by);
    void StepLanguage(int by);
    void StepTextSize(int by);
    void StepSensitivity(int by);
    static void ShowPercent(engine::ui::Text* label, int percent);
    static void ShowOnOff(engine::ui::Text* label, bool on);

    int waitingFor_ = -1;  // the action a key is being waited for; -1 none
};
