// The player's settings as the preference store keeps them: values read back, damaged or unknown ones
// replaced by their defaults with a line naming the key, and key bindings that never give one key two jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/settings/PlayerSettings.h"

using namespace engine;

namespace {

// Runs the settings against a real preference store and log, both of which are shared by the whole
// process, so the fixture empties and resets them before and after each test. Tests write raw
// values into Prefs and call Load, or call setters and read Prefs back. Error messages are
// gathered in `errors` through a log listener, which lets a test check what was reported as well
// as what was kept. The key binding test needs none of this and works on a KeyBindings value
// alone.
struct Settings : ::testing::Test {
    std::vector<std::string> errors;
    int listener = 0;
    Settings() {
        Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
        Prefs::DeleteAll();
        PlayerSettings::Reset();
        Log::SetQuiet(true);
        listener = Log::AddListener([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~Settings() override {
        // The listener captures `this`, so it has to go before the fixture does; a later error
        // would otherwise write into a destroyed vector.
        Log::RemoveListener(listener);
        Log::SetQuiet(false);
        Prefs::DeleteAll();
        PlayerSettings::Reset();
        Strings::Reset();
        Resources::Reset();
    }
    // A substring match: the key may stand anywhere in the message, so the wording around it is
    // free to change.
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Settings, StoredValuesAreReadBackAndTheLanguageFollowsTheChoice) {
    Prefs::SetInt("settings.musicVolume", 30);
    // Zero is a valid volume and must not be taken for a missing value.
    Prefs::SetInt("settings.effectsVolume", 0);
    Prefs::SetString("settings.language", "de");
    Prefs::SetInt("settings.textSize", 2);
    Prefs::SetInt("settings.reducedMotion", 1);
    Prefs::SetInt("settings.sensitivity", 150);
    Prefs::SetInt("settings.haptics", 0);
    Prefs::SetString("settings.keys", R"({"steerLeft":"A","steerRight":"D","leap":"W","pause":"P"})");
    PlayerSettings::Load();
    EXPECT_EQ(PlayerSettings::musicVolume(), 30);
    EXPECT_EQ(PlayerSettings::effectsVolume(), 0);
    EXPECT_EQ(PlayerSettings::language(), "de");
    // Load also passes the language on to Strings, not just to the settings.
    EXPECT_EQ(Strings::language(), "de");
    EXPECT_EQ(PlayerSettings::textSize(), 2);
    EXPECT_GT(PlayerSettings::textScale(), 1.0f);
    EXPECT_TRUE(PlayerSettings::reducedMotion());
    EXPECT_EQ(PlayerSettings::sensitivity(), 150);
    EXPECT_FALSE(PlayerSettings::haptics());
    EXPECT_EQ(PlayerSettings::keys().leap, "W");
    EXPECT_EQ(PlayerSettings::keys().pause, "P");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Settings, ADamagedOrUnknownValueFallsBackToItsDefaultWithALineNamingTheKey) {
    // `asText` chooses which of `number` and `text` is stored; the other is filler.
    struct Case {
        const char* key;
        bool asText;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {"settings.musicVolume", false, 101, ""},     // out of range
        {"settings.effectsVolume", true, 0, "loud"},  // not a number
        {"settings.textSize", false, 3, ""},          // a step that is not there
        {"settings.reducedMotion", false, 2, ""},     // neither 0 nor 1
        {"settings.sensitivity", false, 10, ""},      // below the least
        {"settings.haptics", true, 0, "yes"},
        {"settings.language", true, 0, "tlh"},  // not shipped
        {"settings.keys", true, 0, R"({"steerLeft":"A","steerRight":"A","leap":"W","pause":"P"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from an empty store and an empty error list, so a line naming the key
        // can only come from this case's value.
        Prefs::DeleteAll();
        errors.clear();
        if (c.asText)
            Prefs::SetString(c.key, c.text);
        else
            Prefs::SetInt(c.key, c.number);
        PlayerSettings::Load();
        EXPECT_TRUE(Logged(c.key)) << "the log names the key";
        EXPECT_EQ(PlayerSettings::musicVolume(), PlayerSettings::kDefaultVolume);
        EXPECT_EQ(PlayerSettings::effectsVolume(), PlayerSettings::kDefaultVolume);
        EXPECT_EQ(PlayerSettings::textSize(), PlayerSettings::kDefaultTextSize);
        EXPECT_FALSE(PlayerSettings::reducedMotion());
        EXPECT_EQ(PlayerSettings::sensitivity(), PlayerSettings::kDefaultSensitivity);
        EXPECT_TRUE(PlayerSettings::haptics());
        EXPECT_EQ(PlayerSettings::language(), "");
        // One key used twice rejects the whole set: in the last case leap goes back to its default
        // too, although "W" was fine.
        EXPECT_EQ(PlayerSettings::keys(), KeyBindings());
    }
}

TEST_F(Settings, ASetterStoresItsValueAndMovesTheVersionOn) {
    const uint64_t before = PlayerSettings::version();
    PlayerSettings::SetMusicVolume(140);  // held to the range
    // The fallback of -1 lies outside the range, so a value that was never stored can't pass for a
    // stored one.
    EXPECT_EQ(Prefs::GetInt("settings.musicVolume", -1), 100);
    PlayerSettings::SetSensitivity(75);
    EXPECT_EQ(Prefs::GetInt("settings.sensitivity", -1), 75);
    PlayerSettings::SetLanguage("ja");
    EXPECT_EQ(Prefs::GetString("settings.language"), "ja");
    EXPECT_EQ(Strings::language(), "ja");
    PlayerSettings::SetLanguage("");  // back to the system's
    // The fallback "x" tells a stored empty string from a missing key.
    EXPECT_EQ(Prefs::GetString("settings.language", "x"), "");
    EXPECT_GT(PlayerSettings::version(), before);
}

TEST(KeyBindings, BindingATakenKeySwapsSoNoKeyDoesTwoThings) {
    KeyBindings keys;
    // Leap starts on "Space" and steering left on "Left"; binding leap to "Left" exchanges the
    // two, so neither action is left without a key.
    keys.Bind(KeyBindings::Action::Leap, "Left");
    EXPECT_EQ(keys.leap, "Left");
    EXPECT_EQ(keys.steerLeft, "Space") << "steering left takes the leap's old key";
    const std::string stored = keys.ToJson();
    std::string error;
    auto back = KeyBindings::FromJson(stored, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, keys);
    EXPECT_FALSE(
        KeyBindings::FromJson(R"({"steerLeft":"Tab","steerRight":"D","leap":"W","pause":"P"})", &error))
        << "the interface keeps Tab";
    // All four actions are required, and the error names the one that is absent.
    EXPECT_FALSE(KeyBindings::FromJson(R"({"steerLeft":"A","steerRight":"D","leap":"W"})", &error));
    EXPECT_NE(error.find("pause"), std::string::npos);
    // Well-formed JSON, but an array where an object is needed.
    EXPECT_FALSE(KeyBindings::FromJson("[1]", &error));
}

}  // namespace
