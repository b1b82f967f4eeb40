// The game's sound templates, built from the sounds and manifest that the build synthesises into the assets,
// and what a broken manifest does: the problem logged with the file and the field, the sound dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/SoundTemplates.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/WavTestFiles.h"
#include "tests/sound/SoundScene.h"

using namespace soundtest;
using Sound::SoundController;
using Sound::SoundItem;
using Sound::SoundManager;

namespace {

// The constructor makes the templates known before a test body runs, and Load then builds one on
// demand. SoundManifestTest relies on that gap: this base constructor registers before the derived
// one changes the assets root and before the test writes its manifest, so the manifest has to be
// read at load time, not at registration.
class SoundTemplatesTest : public SoundScene {
  protected:
    SoundTemplatesTest() { content::RegisterSoundTemplates(); }

    // Null stands for both a template that could not be built and a built object without a
    // SoundItem, so callers check the result before using it.
    SoundItem* Load(std::string_view key) {
        engine::GameObject* root = engine::Resources::LoadTemplate("SoundControllers/" + std::string(key));
        return root ? root->GetComponent<SoundItem>() : nullptr;
    }
};

// A scratch assets folder with a manifest of our own.
class SoundManifestTest : public SoundTemplatesTest {
  protected:
    // The test's name in the path keeps this fixture's tests out of each other's folders. Only
    // good.wav is written here; a manifest exists only if the test calls WriteManifest.
    SoundManifestTest() {
        dir = std::filesystem::temp_directory_path() /
              ("herd-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "sounds");
        engine::Resources::SetAssetsRoot(dir);
        wavtest::WriteFile((dir / "sounds" / "good.wav").string(), wavtest::Mono16(100, 1000));
    }
    ~SoundManifestTest() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next Load.
    void WriteManifest(const std::string& json) { std::ofstream(dir / "sounds" / "manifest.json") << json; }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(SoundTemplatesTest, EveryKeyHasAGeneratedSound) {
    for (std::string_view key : content::kSoundKeys) {
        SoundItem* item = Load(key);
        ASSERT_NE(item, nullptr) << key;
        // These two keys are expected to loop and to last over 4 s; the others must play once and
        // stay under 4 s.
        const bool music = key == "Openning" || key == "InGame";
        const bool variants = key == "Throw" || key == "Catch";
        if (variants) {
            EXPECT_GE(item->items.size(), 2u) << key;
            EXPECT_LE(item->items.size(), 3u) << key;
        } else {
            EXPECT_EQ(item->items.size(), 1u) << key;
        }
        for (const auto& variant : item->items) {
            // The assertions stop the test before the dereferences below can meet a null variant,
            // source or clip.
            ASSERT_TRUE(variant) << key;
            ASSERT_TRUE(variant->source) << key;
            const engine::AudioSource& source = *variant->source;
            ASSERT_NE(source.clip(), nullptr) << key;
            EXPECT_EQ(source.loop(), music) << key;
            EXPECT_GT(source.volume(), 0.0f) << key;
            EXPECT_FALSE(source.spatial()) << key;
            if (music)
                EXPECT_GT(source.clip()->length(), 4.0f) << key << ": a loop, not a sting";
            else
                EXPECT_LT(source.clip()->length(), 4.0f) << key << ": an effect is short";
        }
    }
}

TEST_F(SoundTemplatesTest, ARaceOfSounds) {
    // Boot and the race panel start the music; the player leaps and lands; the result fades the race music.
    SoundManager::PlayMusic("Openning");
    Settle();
    // Asking again for music that already plays must not start a second copy, and InGame joins
    // Openning instead of replacing it: both counts below are 1.
    SoundManager::PlayMusic("Openning");
    SoundManager::PlayMusic("InGame");
    Settle();
    for (const char* effect : {"Throw", "Catch", "Throw", "Catch"}) {
        SoundManager::PlaySoundEffect(effect);
        Frames(20);
    }
    EXPECT_EQ(PlayingCount("Openning"), 1);
    EXPECT_EQ(PlayingCount("InGame"), 1);

    // Fading to zero has to end the sound, not just silence it: 60 frames later no InGame is
    // playing, while Openning goes on.
    SoundManager::SetVolumeLevel("InGame", 0.0f, 2.0f);
    SoundManager::PlaySoundEffect("win");
    Frames(60);
    EXPECT_EQ(PlayingCount("InGame"), 0);
    EXPECT_EQ(PlayingCount("Openning"), 1);
    // By now the win effect and the four earlier ones must have ended, which leaves the looping
    // Openning as the one active sound.
    Frames(600);
    EXPECT_EQ(PlayingCount("win"), 0) << "effects end by themselves";
    EXPECT_EQ(SoundManager::ActiveCount(), 1);
}

TEST_F(SoundManifestTest, ProblemsAreLoggedWithTheFileAndTheField) {
    // The last two name the good sound too, but from outside the sounds folder: no asset is read from there.
    const std::string absolute = (dir / "sounds" / "good.wav").string();
    // The manifest has no "win" entry, which gives the table below its case of a key that is
    // absent altogether. The raw string is closed and reopened around the absolute path, which is
    // known only at run time.
    WriteManifest(R"({"sounds": {
        "Click": {"files": ["missing.wav"], "music": false, "loop": false, "volume": 1.0},
        "Fall": {"files": [], "loop": false},
        "Throw": {"files": ["good.wav", "missing.wav"], "loop": false, "volume": "loud"},
        "Catch": {"files": ["../sounds/good.wav"]},
        "Go": {"files": [")" +
                  absolute + R"("]}
    }})");
    // The two fragments are looked up separately, so they may come from different errors: Throw
    // has both a missing file and a volume that is not a number.
    struct Case {
        const char* key;
        bool builds;
        const char* logged;  // fragments of the error
        const char* field;
    } cases[] = {
        {"Click", false, "missing.wav", "sounds.Click.files"},
        {"Fall", false, "sounds/manifest.json", "sounds.Fall.files"},
        {"win", false, "sounds/manifest.json", "sounds.win"},
        {"Throw", true, "missing.wav", "sounds.Throw.volume"},  // the good variant stays, at volume 1
        {"Catch", false, "not a file in the sounds folder", "sounds.Catch.files"},
        {"Go", false, "not a file in the sounds folder", "sounds.Go.files"},
    };
    for (const Case& c : cases) {
        // Each row has its own capture, so an error logged for one key cannot satisfy the check of
        // another.
        engine::LogCapture log;
        SoundItem* item = Load(c.key);
        EXPECT_EQ(item != nullptr, c.builds) << c.key;
        EXPECT_TRUE(log.HasError(c.logged)) << c.key << ": " << log.Text();
        EXPECT_TRUE(log.HasError(c.field)) << c.key << ": " << log.Text();
    }
    // Of the two files listed for Throw only good.wav exists, so one variant is left. The size is
    // asserted first because items[0] is read next.
    SoundItem* throwItem = Load("Throw");
    ASSERT_NE(throwItem, nullptr);
    ASSERT_EQ(throwItem->items.size(), 1u);
    EXPECT_FLOAT_EQ(throwItem->items[0]->source->volume(), 1.0f);

    engine::LogCapture log;
    // Playing a sound whose template was dropped must end in a logged error naming the key, not in
    // a crash.
    SoundManager::PlaySoundEffect("Click");
    Settle();
    EXPECT_TRUE(log.HasError("Missing sound prefab key Click"));
}

// The fixture leaves the sounds folder without a manifest, and this test writes none, so the load
// must fail with null and an error.
TEST_F(SoundManifestTest, MissingManifestIsLoggedNotFatal) {
    engine::LogCapture log;
    EXPECT_EQ(Load("InGame"), nullptr);
    EXPECT_TRUE(log.HasError("manifest")) << log.Text();
}
