/*
 * Holds the player's settings in one in-memory state, filled from the preference store by Load and
 * read by the getters without touching the store. A setter that accepts its value updates the
 * state, writes the same value to the store and moves the version on; only Save flushes.
 * Out-of-range numbers are clamped by setters but replaced by the default in Load, while an
 * unknown language or a bad key set is refused and logged in both. Load and SetLanguage also pass
 * the language on to Strings.
 */
#include "engine/settings/PlayerSettings.h"

#include <algorithm>
#include <array>

#include "engine/locale/LanguageTags.h"
#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

constexpr const char* kTag = "PlayerSettings";
constexpr std::array<float, PlayerSettings::kTextSizes> kTextScales = {0.85f, 1.0f, 1.2f};

struct State {
    int musicVolume = PlayerSettings::kDefaultVolume;
    int effectsVolume = PlayerSettings::kDefaultVolume;
    std::string language;
    int textSize = PlayerSettings::kDefaultTextSize;
    bool reducedMotion = false;
    int sensitivity = PlayerSettings::kDefaultSensitivity;
    bool haptics = true;
    KeyBindings keys;
    // Starts at 1, so a follower that remembers 0 sees a change on its first look.
    uint64_t version = 1;
};

// A function-local static is built on first use, so it also works during another file's static
// initialisation.
State& S() {
    static State state;
    return state;
}

// Only logs; the caller puts the fallback in place itself, and `fallback` here is just its
// wording.
void FallBack(std::string_view key, const std::string& why, const std::string& fallback) {
    Log::Error(kTag, std::string(key) + ": " + why + "; " + fallback + " is used");
}

// A stored integer within [lo, hi]; anything else is logged and gives `fallback`.
int ReadInt(const char* key, int lo, int hi, int fallback) {
    if (!Prefs::HasKey(key)) return fallback;
    // The marker is passed as the fallback, so getting anything else back means text is stored
    // where a number belongs. Without this check such a value would not be reported by its
    // content.
    const std::string asText = Prefs::GetString(key, "\x01");
    if (asText != "\x01") {
        FallBack(key, "\"" + asText + "\" is not a number", std::to_string(fallback));
        return fallback;
    }
    const int value = Prefs::GetInt(key, fallback);
    if (value < lo || value > hi) {
        FallBack(key,
                 std::to_string(value) + " is not within " + std::to_string(lo) + " to " + std::to_string(hi),
                 std::to_string(fallback));
        return fallback;
    }
    return value;
}

bool ReadFlag(const char* key, bool fallback) {
    // Any number but 0 or 1 counts as out of range: a stored 2 is logged and gives the fallback.
    return ReadInt(key, 0, 1, fallback ? 1 : 0) == 1;
}

void Changed() {
    ++S().version;
}

}  // namespace

void PlayerSettings::Load() {
    State& s = S();
    State loaded;
    // The fresh state would restart at 1, a number a follower may already have seen; carrying on
    // from the old one (5 becomes 6) makes the reload show as a change.
    loaded.version = s.version + 1;
    loaded.musicVolume = ReadInt(kMusicVolumeKey, 0, 100, kDefaultVolume);
    loaded.effectsVolume = ReadInt(kEffectsVolumeKey, 0, 100, kDefaultVolume);
    loaded.textSize = ReadInt(kTextSizeKey, 0, kTextSizes - 1, kDefaultTextSize);
    loaded.reducedMotion = ReadFlag(kReducedMotionKey, false);
    loaded.sensitivity = ReadInt(kSensitivityKey, kMinSensitivity, kMaxSensitivity, kDefaultSensitivity);
    loaded.haptics = ReadFlag(kHapticsKey, true);
    if (Prefs::HasKey(kLanguageKey)) {
        const std::string tag = Prefs::GetString(kLanguageKey, "\x01");
        if (tag == "\x01")
            FallBack(kLanguageKey, "not a language tag", "the system's language");
        else if (!tag.empty() && !Strings::IsShipped(tag))
            FallBack(kLanguageKey, "no language \"" + tag + "\" is shipped", "the system's language");
        else
            loaded.language = tag;
    }
    if (Prefs::HasKey(kKeysKey)) {
        // This wording is logged only when the stored value is not text, as FromJson does not run
        // then; otherwise FromJson replaces it on failure.
        std::string error = "not a text";
        const std::string text = Prefs::GetString(kKeysKey, "\x01");
        std::optional<KeyBindings> keys = text == "\x01" ? std::nullopt : KeyBindings::FromJson(text, &error);
        if (keys)
            loaded.keys = *keys;
        else
            FallBack(kKeysKey, error, "the default keys");
    }
    // The state must be in place first, because ApplyLanguage reads the language from it.
    s = std::move(loaded);
    ApplyLanguage();
}

int PlayerSettings::musicVolume() {
    return S().musicVolume;
}
void PlayerSettings::SetMusicVolume(int percent) {
    // The clamped value is also what gets stored: 130 is kept and written as 100.
    S().musicVolume = std::clamp(percent, 0, 100);
    Prefs::SetInt(kMusicVolumeKey, S().musicVolume);
    Changed();
}

int PlayerSettings::effectsVolume() {
    return S().effectsVolume;
}
void PlayerSettings::SetEffectsVolume(int percent) {
    S().effectsVolume = std::clamp(percent, 0, 100);
    Prefs::SetInt(kEffectsVolumeKey, S().effectsVolume);
    Changed();
}

// Refers to the live state, so the text changes with a later SetLanguage, Load or Reset; copy it
// to keep it.
const std::string& PlayerSettings::language() {
    return S().language;
}
void PlayerSettings::SetLanguage(std::string tag) {
    // The empty tag passes, since it means following the system. A refusal leaves the state, store
    // and version untouched.
    if (!tag.empty() && !Strings::IsShipped(tag)) {
        Log::Error(kTag, "no language \"" + tag + "\" is shipped; the language stays as it is");
        return;
    }
    S().language = std::move(tag);
    Prefs::SetString(kLanguageKey, S().language);
    Changed();
    ApplyLanguage();
}

int PlayerSettings::textSize() {
    return S().textSize;
}
void PlayerSettings::SetTextSize(int step) {
    S().textSize = std::clamp(step, 0, kTextSizes - 1);
    Prefs::SetInt(kTextSizeKey, S().textSize);
    Changed();
}
float PlayerSettings::textScale() {
    // Step 2 gives 1.2. The clamp keeps the index inside the table whatever the state holds.
    return kTextScales[static_cast<size_t>(std::clamp(S().textSize, 0, kTextSizes - 1))];
}

bool PlayerSettings::reducedMotion() {
    return S().reducedMotion;
}
void PlayerSettings::SetReducedMotion(bool on) {
    S().reducedMotion = on;
    Prefs::SetInt(kReducedMotionKey, on ? 1 : 0);
    Changed();
}

int PlayerSettings::sensitivity() {
    return S().sensitivity;
}
void PlayerSettings::SetSensitivity(int percent) {
    S().sensitivity = std::clamp(percent, kMinSensitivity, kMaxSensitivity);
    Prefs::SetInt(kSensitivityKey, S().sensitivity);
    Changed();
}

bool PlayerSettings::haptics() {
    return S().haptics;
}
void PlayerSettings::SetHaptics(bool on) {
    S().haptics = on;
    Prefs::SetInt(kHapticsKey, on ? 1 : 0);
    Changed();
}

const KeyBindings& PlayerSettings::keys() {
    return S().keys;
}
void PlayerSettings::SetKeys(const KeyBindings& keys) {
    std::string error;
    // The round trip through JSON applies the checks Load will make, so empty, reserved or shared
    // keys are refused before they reach the store.
    if (!KeyBindings::FromJson(keys.ToJson(), &error)) {
        Log::Error(kTag, "key bindings refused: " + error);
        return;
    }
    S().keys = keys;
    Prefs::SetString(kKeysKey, keys.ToJson());
    Changed();
}

uint64_t PlayerSettings::version() {
    return S().version;
}

void PlayerSettings::Save() {
    Prefs::Flush();
}

void PlayerSettings::ApplyLanguage() {
    const std::string& chosen = S().language;
    Strings::SetLanguage(chosen.empty() ? Strings::Pick(locale::SystemPreferredLanguages()) : chosen);
}

void PlayerSettings::Reset() {
    // Taken before the state is replaced, so the version still moves forward. Neither the store
    // nor the language shown is touched.
    const uint64_t version = S().version + 1;
    S() = State();
    S().version = version;
}

}  // namespace engine
