// The sounds the game ships: every key, its files, their loudness, clean ends and seamless loops.

#include "tools/soundgen/SoundCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/SampleRate.h"

namespace soundgen {
namespace {

// Holds one rendering of the catalogue that the tests share. It is static because gtest builds a
// new fixture object for each test, so a test that altered the samples would change what later
// tests see.
class SoundCatalogTest : public ::testing::Test {
  protected:
    // Rendering everything takes a moment: once for the whole suite.
    static void SetUpTestSuite() {
        for (const SoundCatalog::Sound& sound : SoundCatalog::All())
            rendered_[sound.key] = SoundCatalog::Render(sound);
    }

    // The key must be in the catalogue, because the search result is dereferenced without a check.
    // The tests pass keys taken from the rendered map or names the first test lists.
    static const SoundCatalog::Sound& Find(const std::string& key) {
        const auto& all = SoundCatalog::All();
        return *std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.key == key; });
    }

    // Looking up an unknown key with operator[] adds an empty entry instead of failing, so tests
    // must use keys that were rendered.
    static inline std::map<std::string, std::vector<SoundCatalog::File>> rendered_;
};

TEST_F(SoundCatalogTest, EveryKeyTheGamePlaysHasItsFiles) {
    struct Case {
        const char* key;
        bool music;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"Openning", true, {"Openning.wav"}},
        {"InGame", true, {"InGame.wav"}},
        {"Click", false, {"Click.wav"}},
        {"Throw", false, {"Throw_1.wav", "Throw_2.wav", "Throw_3.wav"}},
        {"Catch", false, {"Catch_1.wav", "Catch_2.wav", "Catch_3.wav"}},
        {"Fall", false, {"Fall.wav"}},
        {"lose", false, {"lose.wav"}},
        {"win", false, {"win.wav"}},
        {"Count", false, {"Count.wav"}},
        {"Go", false, {"Go.wav"}},
        {"Wild", false, {"Wild.wav"}},
    };
    // With the counts equal and each listed key required below, a sound added to the catalogue
    // fails here until it gets a row of its own.
    ASSERT_EQ(SoundCatalog::All().size(), std::size(cases));
    const nlohmann::ordered_json sounds = SoundCatalog::Manifest()["sounds"];
    for (const Case& c : cases) {
        ASSERT_TRUE(sounds.contains(c.key)) << c.key;
        EXPECT_EQ(sounds[c.key]["files"].get<std::vector<std::string>>(), c.files) << c.key;
        EXPECT_EQ(sounds[c.key]["music"], c.music) << c.key;
        // The same flag serves for both fields: music must loop and effects must play once.
        EXPECT_EQ(sounds[c.key]["loop"], c.music) << c.key;
        const double volume = sounds[c.key]["volume"];
        EXPECT_GT(volume, 0.0) << c.key;
        EXPECT_LE(volume, 1.0) << c.key;
    }
}

TEST_F(SoundCatalogTest, EverySoundIsAtItsLevelWithPeaksBelowTheCeiling) {
    for (const auto& [key, files] : rendered_) {
        const SoundCatalog::Sound& sound = Find(key);
        for (const SoundCatalog::File& file : files) {
            // Music is measured over its whole length, since it plays continuously. An effect is
            // judged by its loudest window, otherwise a long quiet tail would pull the figure down
            // and make a short hit look too soft.
            const float level = sound.music
                                    ? Loudness::Rms(file.samples)
                                    : Loudness::LoudestRms(file.samples, SoundCatalog::kEffectWindowSeconds);
            const float target = sound.music      ? SoundCatalog::kMusicRmsDb
                                 : key == "Click" ? SoundCatalog::kClickRmsDb
                                                  : SoundCatalog::kEffectRmsDb;
            // One decibel either way is a tolerance of about 12% in amplitude.
            EXPECT_NEAR(Loudness::ToDb(level), target, 1.0f) << file.name;
            EXPECT_LT(Loudness::ToDb(Loudness::Peak(file.samples)), -1.0f) << file.name;
        }
    }
    EXPECT_LT(SoundCatalog::kMusicRmsDb, SoundCatalog::kEffectRmsDb) << "effects should sit over the music";
}

TEST_F(SoundCatalogTest, EffectsStartAndEndInSilenceAndLastUnderFourSeconds) {
    for (const auto& [key, files] : rendered_) {
        // Music need not be silent at its ends; its loop is judged by the join between last and
        // first sample instead.
        if (Find(key).music) continue;
        for (const SoundCatalog::File& file : files) {
            ASSERT_FALSE(file.samples.empty()) << file.name;
            // Exact zeros, not merely small values: playback starts from silence and returns to
            // it, so any other first or last sample is a jump.
            EXPECT_EQ(file.samples.front(), 0.0f) << file.name;
            EXPECT_EQ(file.samples.back(), 0.0f) << file.name;
            EXPECT_LT(file.samples.size(), static_cast<size_t>(4 * kSampleRate)) << file.name;
        }
    }
}

// The jump from the last sample back to the first must be no bigger than the music's ordinary
// sample-to-sample movement, or the wrap clicks; and the loop must start near silence so its very first play
// does not click either.
TEST_F(SoundCatalogTest, MusicLoopsJoinWithoutAClick) {
    for (const char* key : {"Openning", "InGame"}) {
        const std::vector<float>& s = rendered_[key].front().samples;
        const double seconds = static_cast<double>(s.size()) / kSampleRate;
        EXPECT_GE(seconds, 8.0) << key;
        EXPECT_LE(seconds, 16.0) << key;
        // Absolute differences between neighbouring samples, one fewer than there are samples.
        // They go into their own vector because nth_element reorders what it works on, and the
        // shared rendering must stay as it is.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        // Puts the median in the middle position without sorting the rest; steps of 1, 5, 2, 9 and
        // 3 give 3. A few big jumps, such as drum hits, would raise a mean but hardly move the
        // median, so the limit below stays strict.
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        const float typical = steps[steps.size() / 2];
        EXPECT_LE(std::fabs(s.front() - s.back()), 2.0f * typical) << key;
        // 0.01 of full scale is -40 dB.
        EXPECT_LT(std::fabs(s.front()), 0.01f) << key;
    }
}

TEST_F(SoundCatalogTest, VariantsDifferAndEveryRenderIsTheSame) {
    // The three pairs are compared separately, because the first differing from the second and the
    // second from the third does not rule out the first equalling the third.
    for (const char* key : {"Throw", "Catch"}) {
        const auto& files = rendered_[key];
        ASSERT_EQ(files.size(), 3u);
        EXPECT_NE(files[0].samples, files[1].samples) << key;
        EXPECT_NE(files[1].samples, files[2].samples) << key;
        EXPECT_NE(files[0].samples, files[2].samples) << key;
    }
    for (const char* key : {"InGame", "Throw"}) {
        // This second rendering comes after the whole catalogue has been rendered, so an exact
        // match also shows that nothing left over from earlier renders, such as a random
        // generator's state, leaks into the samples.
        const auto again = SoundCatalog::Render(Find(key));
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(again[i].samples, rendered_[key][i].samples) << key;
    }
}

// The build wrote the sounds into the assets: the manifest is there and names files that are.
TEST(SoundAssets, TheBuildWroteTheManifestAndEveryFileItNames) {
    const std::filesystem::path folder = std::filesystem::path(HERD_TEST_ASSETS_DIR) / "sounds";
    std::ifstream in(folder / "manifest.json");
    ASSERT_TRUE(in) << "no manifest in " << folder;
    const nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(in);
    // Catches assets left from an earlier build: a manifest that no longer matches the catalogue
    // fails even if the files it names exist.
    EXPECT_EQ(manifest, SoundCatalog::Manifest());
    for (const auto& [key, sound] : manifest["sounds"].items()) {
        for (const std::string name : sound["files"]) {
            const std::filesystem::path file = folder / name;
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            // 44 bytes of header plus 1000 samples of two bytes is 2044, so a file holding only a
            // header or a stub of sound fails.
            EXPECT_GT(std::filesystem::file_size(file), 44u + 2u * 1000u) << file;
        }
    }
}

}  // namespace
}  // namespace soundgen
