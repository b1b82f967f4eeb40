#pragma once
// SoundToggle: the logic of the sound on/off button on the race HUD. It remembers the choice in the
// preference "sound" (1 on, 0 off; on when absent) and mutes or unmutes the sound service's master volume.
// Muting silences every sound without stopping any, so the music carries on where it is when unmuted.
//
// The HUD wires its button's click to Toggle() and draws its icon from isOn(), updating it on onChanged.
// The sound service applies the stored choice by itself on first use, before any HUD exists.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Sound {

class SoundToggle : public engine::Behaviour<SoundToggle> {
  public:
    static constexpr std::string_view kPrefsKey = "sound";

    // The stored choice.
    static bool StoredIsOn();

    bool isOn() const;
    // Flips the choice, stores it and applies it.
    void Toggle();
    void SetOn(bool on);

    // Called with the new state after every change made through this toggle.
    engine::Event<bool> onChanged;
};

}  // namespace Sound
