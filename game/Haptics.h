#pragma once
// Haptics: short buzzes of the phone for what the self player does: a leap, a landing, a death, a win
// (navigator.vibrate in a browser; a desktop has nothing to buzz). The player turns them off with the
// preference "settings.haptics" (1 on, the default; 0 off), read at every buzz, so the settings panel's
// switch holds at once.

class Haptics {
  public:
    static constexpr const char* kPreference = "settings.haptics";

    static bool enabled();
    static void Leap();
    static void Landing();
    static void Death();
    static void Win();
};
