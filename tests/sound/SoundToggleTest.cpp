// The HUD's sound switch: the choice is stored in the preferences, mutes every sound without ending it, and
// is applied again when the game starts next time.
#include <gtest/gtest.h>

#include <vector>

#include "sound/SoundToggle.h"
#include "tests/sound/SoundScene.h"

using namespace soundtest;
using Sound::SoundController;
using Sound::SoundManager;
using Sound::SoundToggle;

namespace {

class SoundToggleTest : public SoundScene {
  protected:
    SoundToggleTest() {
        RegisterMusic("InGame", 0.8f);
        toggle = world.CreateGameObject("SoundButton")->AddComponent<SoundToggle>();
        toggle->onChanged.Add([this](bool on) { changes.push_back(on); });
    }
    SoundToggle* toggle = nullptr;
    std::vector<bool> changes;
};

}  // namespace

TEST_F(SoundToggleTest, SoundIsOnUntilThePlayerTurnsItOff) {
    EXPECT_FALSE(engine::Prefs::HasKey("sound"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(SoundManager::MasterVolume(), 1.0f);
}

TEST_F(SoundToggleTest, ToggleStoresTheChoiceAndMutesWithoutEndingTheMusic) {
    SoundManager::PlayMusic("InGame");
    Settle();
    SoundController* music = SoundManager::GetSound("InGame");
    ASSERT_NE(music, nullptr);

    toggle->Toggle();
    Frame();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 0);
    EXPECT_FLOAT_EQ(music->source->volume(), 0.0f) << "silent";
    Frames(120);
    ASSERT_EQ(SoundManager::GetSound("InGame"), music) << "muted music keeps playing, it does not end";
    EXPECT_TRUE(music->source->isPlaying());

    // Sounds started while muted are silent too.
    SoundManager::PlaySoundEffect("InGame");
    Settle();
    for (SoundController* s : Playing())
        EXPECT_FLOAT_EQ(s->source->volume(), 0.0f);

    toggle->Toggle();
    Frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 1);
    EXPECT_FLOAT_EQ(music->source->volume(), 0.8f) << "back at its own level";
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(SoundToggleTest, MutingDoesNotDisturbAFade) {
    SoundManager::PlayMusic("InGame");
    Settle();
    SoundManager::SetVolumeLevel("InGame", 0.5f, 2.0f);
    toggle->SetOn(false);
    Frames(30);
    toggle->SetOn(true);
    Frame();
    EXPECT_NEAR(SoundManager::GetSound("InGame")->source->volume(), 0.4f, 1e-5f);
}

TEST_F(SoundToggleTest, StoredChoiceAppliesWhenTheServiceStarts) {
    toggle->SetOn(false);
    // The next launch: a fresh service reads the stored choice before any HUD exists.
    SoundManager::Reset();
    EXPECT_FLOAT_EQ(SoundManager::MasterVolume(), 0.0f);
    SoundManager::PlayMusic("InGame");
    Settle();
    EXPECT_FLOAT_EQ(SoundManager::GetSound("InGame")->source->volume(), 0.0f);
    EXPECT_FALSE(toggle->isOn());
}
