/*
 * Carries three steering values between the live settings record and the panel's controls.
 * ShowSettings fills the controls when the panel starts and at each later enabling, the slider
 * handlers refresh only the text beside them, and Save copies the controls back into the record.
 * Both directions first check that the three controls are wired and that a record exists;
 * otherwise they log an error and change nothing.
 */
#include "devtools/DevelopmentPanel.h"

#include <algorithm>
#include <charconv>

#include "engine/log/Log.h"
#include "game/GameManager.h"

namespace {

constexpr const char* kTag = "DevelopmentPanel";

using Dustvane::Script::GameManager;

GameSettings* LiveSettings() {
    GameManager* game = GameManager::Instance;
    return game && game->settings ? game->settings.get() : nullptr;
}

// Sets the slider to the record's value, widening its range first if the value lies outside it: a clamped
// slider would write a different value back on the next save.
void ShowOnSlider(engine::ui::Slider& slider, float value) {
    // Puts the bounds in ascending order, in case the slider's minimum is the larger one. A value
    // of 12 on a slider from 0 to 10 widens it to 0 to 12, and the range is not narrowed again
    // here.
    float lo = std::min(slider.minValue(), slider.maxValue()),
          hi = std::max(slider.minValue(), slider.maxValue());
    if (value < lo || value > hi) slider.SetRange(std::min(lo, value), std::max(hi, value));
    slider.SetValue(value);
}

void Echo(engine::ui::Text* label, float value) {
    if (label) label->SetText(DevelopmentPanel::FormatValue(value));
}

// The field only mirrors its slider, so it is filled without a notification; an unwired field is
// skipped.
void Echo(engine::ui::InputField* field, float value) {
    if (field) field->SetTextWithoutNotify(DevelopmentPanel::FormatValue(value));
}

}  // namespace

std::string DevelopmentPanel::FormatValue(float value) {
    char text[32];
    // to_chars writes no terminating null, so the string ends at the returned pointer. The
    // shortest form of a float fits well within 32 characters.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void DevelopmentPanel::Start() {
    // Set even if ShowSettings then finds something missing, so the next enabling tries again.
    _started = true;
    ShowSettings();
}

void DevelopmentPanel::OnEnable() {
    // The first enabling comes before Start, which shows the record itself.
    if (_started) ShowSettings();
}

const char* DevelopmentPanel::MissingControl() const {
    // Only the controls that Save reads are required; the texts and the free test sliders may stay
    // unwired.
    if (!sliderDamping) return "sliderDamping";
    if (!sliderMultiplier) return "sliderMultiplier";
    if (!scaleByTime) return "scaleByTime";
    return nullptr;
}

void DevelopmentPanel::ShowSettings() {
    if (const char* missing = MissingControl()) {
        engine::Log::Error(kTag, gameObject()->name() + ": control " + missing +
                                     " is not wired; the panel shows no settings");
        return;
    }
    const GameSettings* settings = LiveSettings();
    if (!settings) {
        engine::Log::Error(kTag,
                           "there is no game manager with a settings record; the panel shows no settings");
        return;
    }
    ShowOnSlider(*sliderDamping, settings->rotationDamping);
    ShowOnSlider(*sliderMultiplier, settings->multiplier);
    scaleByTime->SetIsOn(settings->scaleByTime);
    // A slider that already stood at the value fires no change: write the texts in any case.
    ChangeSliderDamping(sliderDamping->value());
    ChangeSliderMultiplier(sliderMultiplier->value());
}

void DevelopmentPanel::ChangeSliderDamping(float value) {
    Echo(dampingField.Get(), value);
}

void DevelopmentPanel::ChangeSliderMultiplier(float value) {
    Echo(multiplier.Get(), value);
}

// Nothing to echo for the toggle; Save reads its state directly.
void DevelopmentPanel::ChangeScaleByTime(bool) {}

void DevelopmentPanel::ChangeSliderRotationX(float value) {
    Echo(rX.Get(), value);
}

void DevelopmentPanel::ChangeSliderRotationY(float value) {
    Echo(rY.Get(), value);
}

void DevelopmentPanel::ChangeSliderPositionX(float value) {
    Echo(pX.Get(), value);
}

void DevelopmentPanel::ChangeSliderPositionY(float value) {
    Echo(pY.Get(), value);
}

void DevelopmentPanel::ChangeSliderPositionZ(float value) {
    Echo(pZ.Get(), value);
}

void DevelopmentPanel::Save() {
    if (const char* missing = MissingControl()) {
        engine::Log::Error(kTag,
                           gameObject()->name() + ": control " + missing + " is not wired; nothing saved");
        return;
    }
    // Looked up at each save and not kept from Start, so the values go into the record that is
    // live now.
    GameSettings* settings = LiveSettings();
    if (!settings) {
        engine::Log::Error(kTag, "there is no game manager with a settings record; nothing saved");
        return;
    }
    settings->multiplier = sliderMultiplier->value();
    settings->rotationDamping = sliderDamping->value();
    settings->scaleByTime = scaleByTime->isOn();
    engine::Log::Info(kTag, "saved multiplier " + FormatValue(settings->multiplier) + ", rotationDamping " +
                                FormatValue(settings->rotationDamping) + ", scaleByTime " +
                                (settings->scaleByTime ? "true" : "false"));
}
