#include "sound/SoundToggle.h"

#include "engine/prefs/Prefs.h"
#include "sound/SoundManager.h"

namespace Sound {

bool SoundToggle::StoredIsOn() {
    return engine::Prefs::GetInt(kPrefsKey, 1) != 0;
}

bool SoundToggle::isOn() const {
    return SoundManager::MasterVolume() > 0.0f;
}

void SoundToggle::Toggle() {
    SetOn(!isOn());
}

void SoundToggle::SetOn(bool on) {
    SoundManager::SetMasterVolume(on ? 1.0f : 0.0f);
    engine::Prefs::SetInt(kPrefsKey, on ? 1 : 0);
    // Written at once: a phone game is often closed by killing it, and the choice must survive that.
    engine::Prefs::Flush();
    onChanged.Invoke(on);
}

}  // namespace Sound
