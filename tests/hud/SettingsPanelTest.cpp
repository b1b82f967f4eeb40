// The settings panel as a player uses it, through the real boot interface: opened from the pause panel while
// the race stands still, each row's buttons change its setting at once and store it, and a key's button binds
// the next key pressed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/locale/Strings.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/time/Pause.h"
#include "engine/ui/Button.h"
#include "hud/SettingsPanel.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::PlayerSettings;

// Each test launches its own game from this fixture with seed 5 and the tutorial pref at 1. One
// drives the panel with timed clicks and the other calls the button directly.
struct SettingsPanelFlow : ::testing::Test, test_support::HeadlessGame {
    SettingsPanelFlow() : HeadlessGame("settings_panel") {}
    // Reads the prefs file from disk instead of asking PlayerSettings, so a value held only in
    // memory would not pass. With exceptions off, a missing or malformed file parses to a
    // discarded value, which is not an object.
    nlohmann::json Stored() const {
        std::ifstream in(dataDir / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
};

constexpr const char* kRows = "Canvas/Settings/Sheet/Card/";

TEST_F(SettingsPanelFlow, FromThePauseEveryChangeTakesAtOnceAndIsStored) {
    // A std::string, because the script below is joined with + and two plain character pointers
    // cannot be added.
    const std::string rows = kRows;
    // The script's steps are 0.3 s apart, and the waits below stop between them. Moving a step or
    // changing a wait shifts every later check.
    Launch({.seed = 5,
            .prefs = R"({"tutorial":1})",
            .script = "5.0 click Canvas/Panels/Game/Pause\n"
                      "5.3 click Canvas/Pause/Sheet/Card/Settings\n"
                      "5.6 click " +
                      rows +
                      "Music/Down\n"
                      "5.9 click " +
                      rows +
                      "Language/Up\n"
                      "6.2 click " +
                      rows +
                      "Language/Up\n"
                      "6.5 click " +
                      rows +
                      "TextSize/Up\n"
                      "6.8 click " +
                      rows +
                      "ReducedMotion/Value\n"
                      "7.1 click " +
                      rows +
                      "Keys/KeyLeap/Value\n"
                      "7.4 key W\n"
                      "7.7 click " +
                      rows + "Done\n"});
    ASSERT_EQ(RegisterContent(), 3);
    LoadBootScene();
    // Stops at 5.4, after the pause click at 5.0 and the settings click at 5.3, but before the
    // first change at 5.6.
    Seconds(5.4f);
    auto* panel = engine::FindObjectOfType<SettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(engine::Pause::paused()) << "the race stands still behind the settings";

    // On to 7.0: the five changes from 5.6 to 6.8 are in, and the key row is not clicked until
    // 7.1.
    Seconds(1.6f);
    EXPECT_EQ(PlayerSettings::musicVolume(), 90);
    EXPECT_EQ(PlayerSettings::language(), "es") << "past the system's choice and English";
    EXPECT_EQ(engine::Strings::language(), "es");
    EXPECT_EQ(PlayerSettings::textSize(), 2);
    EXPECT_TRUE(PlayerSettings::reducedMotion());
    ASSERT_NE(panel->languageValue, nullptr);
    EXPECT_EQ(panel->languageValue->text(), "Español");
    // At 7.2 the row has been clicked, but W comes only at 7.4, so the prompt must still show.
    Seconds(0.2f);
    // Index 2 is the leap key's row, the one the script clicks as KeyLeap.
    ASSERT_NE(panel->keyValues[2], nullptr);
    EXPECT_EQ(panel->keyValues[2]->text(), engine::Strings::Get("settings.pressAKey")) << "waiting for a key";

    // At 7.6 W has been pressed and Done, at 7.7, has not.
    Seconds(0.4f);
    EXPECT_EQ(PlayerSettings::keys().leap, "W");
    EXPECT_EQ(panel->keyValues[2]->text(), "W");
    EXPECT_TRUE(panel->isOpen()) << "the key bound; it clicked nothing";
    Seconds(0.4f);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(engine::Input::pressKey(), "W") << "the race plays with the new key";

    const nlohmann::json stored = Stored();
    // Must come before the lookups: value() throws on anything but an object. The defaults of -1
    // and "" make an absent key fail its check.
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("settings.musicVolume", -1), 90);
    EXPECT_EQ(stored.value("settings.language", ""), "es");
    EXPECT_EQ(stored.value("settings.textSize", -1), 2);
    EXPECT_EQ(stored.value("settings.reducedMotion", -1), 1);
    // The bindings are stored as one string, so this looks for the pair as text and depends on its
    // having no spaces.
    EXPECT_NE(stored.value("settings.keys", "").find("\"leap\":\"W\""), std::string::npos);
}

TEST_F(SettingsPanelFlow, TheResultsGearOpensTheSettings) {
    Launch({.seed = 5, .prefs = R"({"tutorial":1})"});
    ASSERT_EQ(RegisterContent(), 3);
    LoadBootScene();
    Seconds(1.0f);
    auto* panel = engine::FindObjectOfType<SettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    engine::ui::Button* gear = nullptr;
    // The pause card has a button named Settings too, so the parent's name tells them apart. The
    // parent is read only once the button's own name matches.
    for (auto* button : engine::World::Current().FindObjectsOfType<engine::ui::Button>(true))
        if (button->gameObject()->name() == "Settings" &&
            button->transform()->parent()->gameObject()->name() == "Finish")
            gear = button;
    ASSERT_NE(gear, nullptr) << "the results carry a way to the settings";
    EXPECT_FALSE(panel->isOpen());
    // Invoked directly, so the race need not be run to its finish first.
    gear->onClick.Invoke();
    EXPECT_TRUE(panel->isOpen());
}

}  // namespace
