#pragma once
// PlayerSettings: what the player sets for themself, kept in the preference store beside the game's own keys:
//   "settings.musicVolume", "settings.effectsVolume"  0-100 (percent)
//   "settings.language"      a shipped language's tag; "" follows the system's preferred languages
//   "settings.textSize"      0 small, 1 normal, 2 large
//   "settings.reducedMotion" 0/1: no shakes, bounces or slow motion; fades instead
//   "settings.sensitivity"   steering sensitivity in percent (kMinSensitivity-kMaxSensitivity)
//   "settings.haptics"       0/1: vibration on a phone
//   "settings.keys"          JSON text of the desktop's key bindings (KeyBindings)
// Load reads them; a value of the wrong type, out of range or unknown falls back to its default with a log
// line naming the key (the stored value is left for the next Save to replace). Setters take effect at once
// and store the value; the store is flushed by Save. The sound switch ("sound") stays the game's own and
// mutes both volumes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/settings/KeyBindings.h"

namespace engine {

class PlayerSettings {
  public:
    static constexpr const char* kMusicVolumeKey = "settings.musicVolume";
    static constexpr const char* kEffectsVolumeKey = "settings.effectsVolume";
    static constexpr const char* kLanguageKey = "settings.language";
    static constexpr const char* kTextSizeKey = "settings.textSize";
    static constexpr const char* kReducedMotionKey = "settings.reducedMotion";
    static constexpr const char* kSensitivityKey = "settings.sensitivity";
    static constexpr const char* kHapticsKey = "settings.haptics";
    static constexpr const char* kKeysKey = "settings.keys";

    static constexpr int kDefaultVolume = 100;
    static constexpr int kTextSizes = 3;
    static constexpr int kDefaultTextSize = 1;
    static constexpr int kMinSensitivity = 50, kMaxSensitivity = 200, kDefaultSensitivity = 100;

    // Reads every setting from the preference store (defaults for those not stored) and applies the language.
    static void Load();

    static int musicVolume();
    static void SetMusicVolume(int percent);
    static int effectsVolume();
    static void SetEffectsVolume(int percent);
    // The tag the player chose; "" for the system's.
    static const std::string& language();
    static void SetLanguage(std::string tag);
    static int textSize();
    static void SetTextSize(int step);
    // How much larger than normal the text size draws texts: 0.85, 1, 1.2.
    static float textScale();
    static bool reducedMotion();
    static void SetReducedMotion(bool on);
    static int sensitivity();
    static void SetSensitivity(int percent);
    static bool haptics();
    static void SetHaptics(bool on);
    static const KeyBindings& keys();
    static void SetKeys(const KeyBindings& keys);

    // Moves on with every change, so what follows a setting can tell when to look again.
    static uint64_t version();
    // Flushes the preference store.
    static void Save();
    // Shows the texts in the chosen language, or in the system's best shipped one.
    static void ApplyLanguage();
    // Every setting back to its default, nothing stored (tests).
    static void Reset();
};

}  // namespace engine
