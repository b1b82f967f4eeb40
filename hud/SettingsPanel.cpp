/*
 * Puts the player's settings on screen and changes them through PlayerSettings, keeping no copy of
 * the values here. Each step or toggle writes one setting and then calls Refresh, which redraws
 * every row from the store, so the labels show what the store holds rather than what was asked
 * for. Rebinding takes two stages: Rebind marks the waiting action and asks for the next key, and
 * the callback ends the wait later. Closing withdraws a pending request before it saves.
 */
#include "hud/SettingsPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/locale/Strings.h"
#include "engine/platform/Platform.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/ui/UiSystem.h"
#include "sound/SoundManager.h"

using engine::KeyBindings;
using engine::PlayerSettings;
using engine::Strings;

namespace {

// The choices of the language row: "" (the system's), then every shipped language.
std::vector<std::string> LanguageChoices() {
    std::vector<std::string> choices{""};
    for (const Strings::Language& language : Strings::Languages())
        choices.push_back(language.tag);
    return choices;
}

}  // namespace

void SettingsPanel::Awake() {
    if (hapticsRow) hapticsRow->SetActive(engine::Platform::kBrowser);
    if (keysRows) keysRows->SetActive(!engine::Platform::kBrowser);
    if (sheet) sheet->SetActive(false);
}

void SettingsPanel::Open() {
    if (sheet) sheet->SetActive(true);
    Refresh();
    Sound::SoundManager::PlaySoundEffect("Click");
}

void SettingsPanel::Close() {
    // Without this, the next key pressed after the panel closes would still go to the callback and
    // be bound to the waiting action.
    if (waitingFor_ >= 0) engine::ui::UiSystem::CaptureNextKey(nullptr);
    waitingFor_ = -1;
    if (sheet) sheet->SetActive(false);
    PlayerSettings::Save();
    Sound::SoundManager::PlaySoundEffect("Click");
}

bool SettingsPanel::isOpen() const {
    return sheet && sheet->activeSelf();
}

void SettingsPanel::StepMusic(int by) {
    PlayerSettings::SetMusicVolume(PlayerSettings::musicVolume() + by);
    Refresh();
}

void SettingsPanel::StepEffects(int by) {
    PlayerSettings::SetEffectsVolume(PlayerSettings::effectsVolume() + by);
    Refresh();
    Sound::SoundManager::PlaySoundEffect("Click");  // a taste of the new level
}

void SettingsPanel::StepLanguage(int by) {
    const std::vector<std::string> choices = LanguageChoices();
    const int count = static_cast<int>(choices.size());
    auto at = std::find(choices.begin(), choices.end(), PlayerSettings::language());
    // A stored language that is not among the choices counts as index 0, the system's.
    int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
    // Wraps both ways. In C++ the remainder of a negative number is negative, hence the added
    // count: with 4 choices, stepping -1 from 0 gives (-1 + 4) % 4 = 3, and stepping 1 from 3
    // gives 0.
    index = ((index + by) % count + count) % count;
    PlayerSettings::SetLanguage(choices[static_cast<size_t>(index)]);
    Refresh();
}

void SettingsPanel::StepTextSize(int by) {
    PlayerSettings::SetTextSize(PlayerSettings::textSize() + by);
    Refresh();
}

void SettingsPanel::ToggleReducedMotion() {
    PlayerSettings::SetReducedMotion(!PlayerSettings::reducedMotion());
    Refresh();
}

void SettingsPanel::StepSensitivity(int by) {
    PlayerSettings::SetSensitivity(PlayerSettings::sensitivity() + by);
    Refresh();
}

void SettingsPanel::ToggleHaptics() {
    PlayerSettings::SetHaptics(!PlayerSettings::haptics());
    Refresh();
}

void SettingsPanel::Rebind(int action) {
    // The number is later cast to a KeyBindings::Action, so one outside the range is dropped
    // before any key is asked for.
    if (action < 0 || action >= KeyBindings::kActions) return;
    waitingFor_ = action;
    Refresh();
    // The key may arrive after the panel is gone, so the callback looks the panel up through a Ref
    // and stops when it is null.
    engine::Ref<SettingsPanel> self(this);
    engine::ui::UiSystem::CaptureNextKey([self, action](const std::string& key) {
        SettingsPanel* panel = self.Get();
        if (!panel) return;
        // The wait ends whichever key came. Escape or a key that cannot be bound skips the
        // binding, and Refresh then replaces the prompt with the key still in force.
        panel->waitingFor_ = -1;
        if (key != "Escape" && KeyBindings::Bindable(key)) {
            KeyBindings keys = PlayerSettings::keys();
            keys.Bind(static_cast<KeyBindings::Action>(action), key);
            PlayerSettings::SetKeys(keys);
        }
        panel->Refresh();
    });
}

void SettingsPanel::ShowPercent(engine::ui::Text* label, int percent) {
    if (label) label->SetText(Strings::Format("settings.percent", {std::to_string(percent)}));
}

void SettingsPanel::ShowOnOff(engine::ui::Text* label, bool on) {
    if (label) label->SetTextKey(on ? "settings.on" : "settings.off");
}

void SettingsPanel::Refresh() {
    ShowPercent(musicValue.Get(), PlayerSettings::musicVolume());
    ShowPercent(effectsValue.Get(), PlayerSettings::effectsVolume());
    ShowPercent(sensitivityValue.Get(), PlayerSettings::sensitivity());
    if (engine::ui::Text* label = languageValue.Get()) {
        const std::string& chosen = PlayerSettings::language();
        if (chosen.empty()) {
            label->SetTextKey("settings.languageSystem");
        } else {
            for (const Strings::Language& language : Strings::Languages())
                if (language.tag == chosen) label->SetText(language.name);
        }
    }
    if (engine::ui::Text* label = textSizeValue.Get())
        label->SetTextKey("settings.textSize." + std::to_string(PlayerSettings::textSize()));
    ShowOnOff(motionValue.Get(), PlayerSettings::reducedMotion());
    ShowOnOff(hapticsValue.Get(), PlayerSettings::haptics());
    for (int i = 0; i < KeyBindings::kActions; ++i)
        if (engine::ui::Text* label = keyValues[static_cast<size_t>(i)].Get()) {
            // Only one action waits at a time: a Rebind for another row overwrites waitingFor_, so
            // the earlier row shows its key again.
            if (i == waitingFor_)
                label->SetTextKey("settings.pressAKey");
            else
                label->SetText(PlayerSettings::keys().Of(static_cast<KeyBindings::Action>(i)));
        }
}
