#include "game/Haptics.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

bool Haptics::enabled() {
    return engine::Prefs::GetInt(kPreference, 1) != 0;
}

// Milliseconds on, off, on: a tick for the leap, a firmer tap for the landing, a double knock for a death, a
// little drum roll for a win.
void Haptics::Leap() {
    if (enabled()) engine::Platform::Vibrate({12});
}

void Haptics::Landing() {
    if (enabled()) engine::Platform::Vibrate({25});
}

void Haptics::Death() {
    if (enabled()) engine::Platform::Vibrate({70, 50, 70});
}

void Haptics::Win() {
    if (enabled()) engine::Platform::Vibrate({30, 40, 30, 40, 90});
}
