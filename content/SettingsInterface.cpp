/*
 * Lays out the settings card in code: a sheet, a centred card and rows stacked by index, each a
 * caption with a stepper or a switch. Row makes the strip; Stepper or Switch fills its far side,
 * ties the clicks to SettingsPanel methods and returns the value's label. BuildSettingsPanel
 * stores those labels in the panel's fields, so the panel needs no lookup by name. OpenSettings
 * finds the panel by type, so the build has to come first.
 */
#include "content/SettingsInterface.h"

#include <string>

#include "content/BootInterfaceKit.h"
#include "engine/core/World.h"
#include "engine/settings/KeyBindings.h"
#include "hud/SettingsPanel.h"

namespace content {

using namespace kit;
using engine::ui::Shape;
using engine::ui::TextAnchor;

namespace {

constexpr float kRowWidth = 880, kRowHeight = 118, kRowGap = 8;
constexpr float kFirstRow = 200;  // below the card's top
// The widths have to add up: 380 for the caption, a gap of 30 and 470 for the controls (110 + 250
// + 110) make the row's 880.
constexpr float kStepButton = 110, kValueWidth = 250;

engine::GameObject* Row(engine::GameObject* parent, const std::string& name, const char* captionKey,
                        int index) {
    // Rows count from 0 and stand 126 apart (118 + 8), so index 2 starts 200 + 2 * 126 = 452 below
    // the card's top.
    const float top = kFirstRow + static_cast<float>(index) * (kRowHeight + kRowGap);
    engine::GameObject* row =
        Pin(parent, name, {0.5f, 1.0f}, {0, -top}, {kRowWidth, kRowHeight})->gameObject();
    MirrorInRightToLeft(row);
    engine::GameObject* caption = Pin(row, "Caption", {0.0f, 0.5f}, {0, 0},
                                      {kRowWidth - 2 * kStepButton - kValueWidth - 30, kRowHeight})
                                      ->gameObject();
    // The caption needs this call besides the row's own; a new part pinned to one side needs it
    // too.
    MirrorInRightToLeft(caption);
    Label(caption, "Text", Key{captionKey}, 50, kInk, TextAnchor::MiddleLeft);
    return row;
}

// "-", the value, "+" at the row's far side (or the arrows of a list); the value's label is returned.
engine::ui::Text* Stepper(engine::GameObject* row, SettingsPanel* panel, void (SettingsPanel::*down)(),
                          void (SettingsPanel::*up)(), bool list = false) {
    // Placed from the far edge inwards: up at 0, the value at -110, down at -110 - 250 = -360. The
    // list flag changes only the two glyphs.
    engine::ui::Button* plus = Button(row, "Up", list ? "\u203A" : "+", {1.0f, 0.5f}, {0, 0},
                                      {kStepButton, kStepButton - 10}, kAccent, kWhite, 64);
    plus->onClick.AddListener(panel, up);
    MirrorInRightToLeft(plus->gameObject());
    engine::GameObject* value =
        Pin(row, "Value", {1.0f, 0.5f}, {-kStepButton, 0}, {kValueWidth, kRowHeight})->gameObject();
    MirrorInRightToLeft(value);
    engine::ui::Text* label = Label(value, "Text", "", 48, kInk);
    engine::ui::Button* minus =
        Button(row, "Down", list ? "\u2039" : "\u2212", {1.0f, 0.5f}, {-kStepButton - kValueWidth, 0},
               {kStepButton, kStepButton - 10}, kAccent, kWhite, 64);
    minus->onClick.AddListener(panel, down);
    MirrorInRightToLeft(minus->gameObject());
    return label;
}

// One button at the row's far side that shows the value and changes it.
engine::ui::Text* Switch(engine::GameObject* row, SettingsPanel* panel, void (SettingsPanel::*toggle)()) {
    // 2 * 110 + 250 = 470 wide, the same span as a stepper's three parts, so both kinds of row
    // line up.
    engine::ui::Button* button = Button(row, "Value", "", {1.0f, 0.5f}, {0, 0},
                                        {2 * kStepButton + kValueWidth, kStepButton - 10}, kWhite, kInk, 48);
    button->onClick.AddListener(panel, toggle);
    MirrorInRightToLeft(button->gameObject());
    return button->gameObject()->GetComponentInChildren<engine::ui::Text>();
}

}  // namespace

void BuildSettingsPanel(engine::GameObject* canvas) {
    engine::GameObject* root = Fill(canvas, "Settings")->gameObject();
    // The component sits on the root and everything drawn hangs under the sheet, so the sheet can
    // be switched without switching the panel's own object.
    auto* panel = root->AddComponent<SettingsPanel>();
    engine::GameObject* sheet = Fill(root, "Sheet")->gameObject();
    Paint(sheet, glm::vec4(0.03f, 0.04f, 0.1f, 0.7f), 0, Shape::RoundedRect, true);  // keeps touches off
    panel->sheet = sheet;

    engine::GameObject* card = Pin(sheet, "Card", {0.5f, 0.5f}, {0, 0}, {980, 1780})->gameObject();
    card->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(card, kCard, 60)->SetOutline(8, kAccent);
    engine::GameObject* title = Pin(card, "Title", {0.5f, 1.0f}, {0, -50}, {820, 120})->gameObject();
    Label(title, "Text", Key{"settings.title"}, 84, kInk);

    // Counts the slots used: six rows take 0 to 5, and the vibration row takes 6 without
    // advancing, so the first key row gets 6 too.
    int row = 0;
    panel->musicValue = Stepper(Row(card, "Music", "settings.music", row++), panel, &SettingsPanel::MusicDown,
                                &SettingsPanel::MusicUp);
    panel->effectsValue = Stepper(Row(card, "Effects", "settings.effects", row++), panel,
                                  &SettingsPanel::EffectsDown, &SettingsPanel::EffectsUp);
    panel->languageValue = Stepper(Row(card, "Language", "settings.language", row++), panel,
                                   &SettingsPanel::LanguagePrevious, &SettingsPanel::LanguageNext, true);
    panel->textSizeValue = Stepper(Row(card, "TextSize", "settings.textSize", row++), panel,
                                   &SettingsPanel::TextSmaller, &SettingsPanel::TextLarger);
    panel->motionValue = Switch(Row(card, "ReducedMotion", "settings.reducedMotion", row++), panel,
                                &SettingsPanel::ToggleReducedMotion);
    panel->sensitivityValue = Stepper(Row(card, "Sensitivity", "settings.sensitivity", row++), panel,
                                      &SettingsPanel::SensitivityDown, &SettingsPanel::SensitivityUp);
    // The vibration row and the keys share the rest of the card: one shows in the browser, the other on the
    // desktop.
    engine::GameObject* haptics = Row(card, "Haptics", "settings.haptics", row);
    panel->hapticsValue = Switch(haptics, panel, &SettingsPanel::ToggleHaptics);
    panel->hapticsRow = haptics;

    // Fills the card, so the offsets Row measures from the top mean the same here as directly
    // under the card, and one object holds all the key rows.
    engine::GameObject* keys = Fill(card, "Keys")->gameObject();
    panel->keysRows = keys;
    // Both tables are read by action number, the same i that goes to Rebind and picks the
    // keyValues slot, so their order must follow the actions.
    static constexpr const char* kKeyCaptions[engine::KeyBindings::kActions] = {
        "settings.keySteerLeft", "settings.keySteerRight", "settings.keyLeap", "settings.keyPause"};
    static constexpr const char* kKeyRows[engine::KeyBindings::kActions] = {"KeySteerLeft", "KeySteerRight",
                                                                            "KeyLeap", "KeyPause"};
    for (int i = 0; i < engine::KeyBindings::kActions; ++i) {
        engine::GameObject* keyRow = Row(keys, kKeyRows[i], kKeyCaptions[i], row + i);
        engine::ui::Button* button =
            Button(keyRow, "Value", "", {1.0f, 0.5f}, {0, 0},
                   {2 * kStepButton + kValueWidth, kStepButton - 10}, kWhite, kInk, 48);
        // i is captured by value because the click comes after the loop has ended.
        button->onClick.AddListener(panel, [i](SettingsPanel& p) { p.Rebind(i); });
        MirrorInRightToLeft(button->gameObject());
        panel->keyValues[static_cast<size_t>(i)] =
            button->gameObject()->GetComponentInChildren<engine::ui::Text>();
    }

    engine::ui::Button* done =
        Button(card, "Done", Key{"settings.done"}, {0.5f, 0.0f}, {0, 50}, {600, 150}, kGo, kWhite, 72);
    done->shortcuts = {"Escape", "Return"};
    done->onClick.AddListener(panel, &SettingsPanel::Close);
}

void OpenSettings() {
    // Without a built panel the call does nothing.
    if (auto* panel = engine::FindObjectOfType<SettingsPanel>(true)) panel->Open();
}

}  // namespace content
