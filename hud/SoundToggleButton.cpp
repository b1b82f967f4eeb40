/*
 * Keeps an icon in step with a sound toggle: Start subscribes to its change event, and Refresh
 * reads the state from the toggle itself.
 */
#include "hud/SoundToggleButton.h"

#include "engine/log/Log.h"

void SoundToggleButton::Start() {
    if (Sound::SoundToggle* t = toggle.Get()) {
        // Remembered apart from the public field, so OnDestroy removes the listener from the
        // toggle that holds it, even after `toggle` is pointed elsewhere.
        listened_ = t;
        changedListener_ = t->onChanged.Add([this](bool) { Refresh(); });
    } else {
        engine::Log::Error("SoundToggleButton", gameObject()->name() +
                                                    ": field \"toggle\" is empty; the button "
                                                    "does nothing");
    }
    Refresh();
}

void SoundToggleButton::OnDestroy() {
    if (Sound::SoundToggle* t = listened_.Get()) t->onChanged.Remove(changedListener_);
}

void SoundToggleButton::Click() {
    if (Sound::SoundToggle* t = toggle.Get()) t->Toggle();
    // Also on a switch that has not started (the pause panel's, clicked while every hook stands still).
    Refresh();
}

void SoundToggleButton::Refresh() {
    Sound::SoundToggle* t = toggle.Get();
    if (!t || !icon) return;
    icon->SetShape(t->isOn() ? engine::ui::Shape::SpeakerOn : engine::ui::Shape::SpeakerOff);
}
