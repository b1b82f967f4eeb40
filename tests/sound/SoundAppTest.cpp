// The service in the engine's own frame loop, headless: the null audio device, the resource store's loads
// completing inside the frame, and the boot scene reloaded in place as it is after the tutorial.
#include <gtest/gtest.h>

#include "content/SoundTemplates.h"
#include "engine/app/App.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "sound/SoundController.h"
#include "sound/SoundManager.h"
#include "sound/SoundParent.h"

using Sound::SoundManager;

namespace {

// Plays music through the engine's App frame loop and scene loading instead of frames stepped by
// hand. The builder for scene 0 asks for "Openning", so the first load and the later reload both
// start the boot music by the same path. A sound can be looked up only after frames have completed
// its load. The service and the store keep static state, so the fixture resets both before and
// after a test.
class SoundAppTest : public ::testing::Test {
  protected:
    SoundAppTest() {
        engine::Resources::Reset();
        SoundManager::Reset();
        content::RegisterSoundTemplates();
        engine::SceneManager::RegisterBuilder(0, "Boot",
                                              [](engine::Scene&) { SoundManager::PlayMusic("Openning"); });
        engine::SceneManager::LoadSceneNow(0);
    }
    ~SoundAppTest() override {
        SoundManager::Reset();
        engine::Resources::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Frame();
    }

    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so the resets and the first scene load run while the app exists.
    engine::App app{engine::AppOptions{.headless = true, .seed = 3}};
};

}  // namespace

TEST_F(SoundAppTest, BootMusicThenRaceMusicOnTheNullDevice) {
    EXPECT_TRUE(engine::AudioDevice::isNull());
    Frames(2);
    ASSERT_NE(SoundManager::GetSound("Openning"), nullptr);
    SoundManager::PlayMusic("Openning");
    SoundManager::PlayMusic("InGame");
    Frames(2);
    ASSERT_NE(SoundManager::GetSound("InGame"), nullptr);
    EXPECT_EQ(SoundManager::ActiveCount(), 2);

    Frames(600);  // ten seconds: the loops go round
    EXPECT_EQ(SoundManager::ActiveCount(), 2);
    // From volume 1, a fade at 2 per second takes 0.5 s, about 30 frames, so 60 frames leave time
    // for the end.
    SoundManager::SetVolumeLevel("InGame", 0.0f, 2.0f);
    Frames(60);
    EXPECT_EQ(SoundManager::GetSound("InGame"), nullptr);
    EXPECT_NE(SoundManager::GetSound("Openning"), nullptr);
}

TEST_F(SoundAppTest, ReloadedBootSceneHasItsMusicAgain) {
    Frames(2);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<Sound::SoundParent> firstHolder = SoundManager::Holder();
    ASSERT_TRUE(firstHolder);
    engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
    Frames(3);
    EXPECT_FALSE(firstHolder) << "the holder went with its scene";
    ASSERT_NE(SoundManager::Holder(), nullptr);
    ASSERT_NE(SoundManager::GetSound("Openning"), nullptr) << "the boot's music plays again";
    EXPECT_EQ(SoundManager::ActiveCount(), 1);
}
