// The tuning record: its new-record values, the shipped file, and what a damaged file does.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "game/GameSettingsLoader.h"

namespace {

nlohmann::json ShippedSettings() {
    std::ifstream in(std::string(HERD_SOURCE_DIR) + "/assets/settings.json");
    return nlohmann::json::parse(in);
}

}  // namespace

TEST(GameSettings, NewRecordValuesAreTheConstructors) {
    GameSettings s;
    EXPECT_FLOAT_EQ(s.animalSpeed, 10);
    EXPECT_FLOAT_EQ(s.speedFactor, 1.5f);
    EXPECT_FLOAT_EQ(s.gravity, 9.81f);
    EXPECT_FLOAT_EQ(s.animalDefaultDetectDistance, 5);
    EXPECT_FLOAT_EQ(s.playerJumpDuration, 5);
    EXPECT_FLOAT_EQ(s.playerJumpHeight, 1);
    EXPECT_FLOAT_EQ(s.missedLandingHover, 0.5f);
    EXPECT_FLOAT_EQ(s.jumpDistance, 30);
    EXPECT_FLOAT_EQ(s.findChickenPercent, 20);
    // The rest of the bots' racing: a think tick of 0.3 to 0.5 s, a roll a second, leave an animal a second
    // before it turns wild, aim 10 beyond the target, leap to animals 10 away or more, land at once.
    EXPECT_FLOAT_EQ(s.botThinkMin, 0.3f);
    EXPECT_FLOAT_EQ(s.botThinkMax, 0.5f);
    EXPECT_FLOAT_EQ(s.botRollInterval, 1);
    EXPECT_FLOAT_EQ(s.botWildSoon, 1);
    EXPECT_FLOAT_EQ(s.botAimBeyond, 10);
    EXPECT_FLOAT_EQ(s.botMinLeapDistance, 10);
    EXPECT_FLOAT_EQ(s.botLandShare, 0);
    EXPECT_FLOAT_EQ(s.botLandingLook, 0.5f) << "after a landing, no sooner than the longest tick";
    EXPECT_EQ(s.gentleRaces, 0) << "no race is gentle unless the file says so";
    EXPECT_TRUE(s.botDetectTags.empty());
    EXPECT_FLOAT_EQ(s.wildTimeOut, 0);
    EXPECT_EQ(s.targetFps, 0);
    EXPECT_TRUE(s.detectionTag.empty());
}

TEST(GameSettings, ShippedFileReadsCleanAndMakesAPlayableGame) {
    engine::LogCapture log;
    GameSettings s;
    EXPECT_EQ(GameSettingsLoader::Read(ShippedSettings(), "settings.json", s), 0) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0);
    // The values the animals and riders need for a race that is fun: animals turn wild, hop and veer,
    // steering turns, a leap lands ahead.
    EXPECT_GT(s.wildTimeOut, 0);
    EXPECT_GT(s.wildRepeatTimeOut, 0);
    EXPECT_GT(s.wildJumpPower, 0);
    EXPECT_GT(s.wildRotationDegree, 0);
    EXPECT_GT(s.multiplier, 0);
    // Drags come in canvas units (1080 across): a swipe over half the screen must turn the animal well
    // towards the 45-degree clamp, whatever the frame rate (scaling a drag distance by the frame time would
    // shrink it to a fraction of a degree).
    EXPECT_FALSE(s.scaleByTime);
    EXPECT_GE(540.0f * s.multiplier, 30.0f);
    EXPECT_GT(s.targetFps, 0);
    EXPECT_FALSE(s.detectionTag.empty());
    EXPECT_EQ(s.botDetectTags, std::vector<std::string>{"Block"});
    EXPECT_FALSE(s.dustParticlePath.empty());
    EXPECT_FALSE(s.mountDetectorPath.empty());
    ASSERT_TRUE(s.animalCatch);
    EXPECT_GT(s.animalCatch->emissionStrength, 0);  // the targeted animal glows
}

struct BadField {
    const char* what;
    const char* patch;      // JSON merged into the shipped file (null removes a member)
    const char* field;      // the field the error must name
    float expectedSpeed;    // animalSpeed after reading
    const char* unit = "";  // named in the error too: the range it should be in
};

class GameSettingsBadData : public ::testing::TestWithParam<BadField> {};

TEST_P(GameSettingsBadData, ErrorNamesFileAndFieldAndKeepsTheDefault) {
    const BadField& c = GetParam();
    nlohmann::json data = ShippedSettings();
    data.merge_patch(nlohmann::json::parse(c.patch));
    engine::LogCapture log;
    GameSettings s;
    EXPECT_EQ(GameSettingsLoader::Read(data, "settings.json", s), 1);
    EXPECT_TRUE(log.HasError("settings.json")) << log.Text();
    EXPECT_TRUE(log.HasError(std::string("\"") + c.field + "\"")) << log.Text();
    EXPECT_TRUE(log.HasError(c.unit)) << log.Text();
    EXPECT_FLOAT_EQ(s.animalSpeed, c.expectedSpeed);
    EXPECT_FLOAT_EQ(s.jumpDistance, 30);  // the other fields are read as usual
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameSettingsBadData,
    ::testing::Values(
        BadField{"missing", R"({"animalSpeed": null})", "animalSpeed", 10},
        BadField{"mistyped", R"({"animalSpeed": "fast"})", "animalSpeed", 10},
        BadField{"mistyped list", R"({"botDetectTags": "Block"})", "botDetectTags", 10},
        BadField{"integer expected", R"({"targetFps": 59.5})", "targetFps", 10},
        BadField{"unknown", R"({"animalSpeeed": 12})", "animalSpeeed", 10},
        BadField{"nested", R"({"animalCatch": {"strength": "bright"}})", "strength", 10},
        // Numbers a float cannot hold would be infinity in the physics; speeds and distances
        // are never negative, durations never 0.
        BadField{"beyond float", R"({"animalSpeed": 1e39})", "animalSpeed", 10, "units/s"},
        BadField{"negative speed", R"({"animalSpeed": -4})", "animalSpeed", 10, "units/s"},
        BadField{"beyond float gravity", R"({"gravity": -3e38})", "gravity", 10, "units/s^2"},
        BadField{"zero leap", R"({"playerJumpDuration": 0})", "playerJumpDuration", 10, " s"},
        BadField{"zero wild interval", R"({"wildRepeatTimeOut": 0})", "wildRepeatTimeOut", 10, " s"},
        BadField{"negative distance", R"({"jumpDistance": -30, "animalSpeed": 10})", "jumpDistance", 10,
                 "units"},
        BadField{"vector beyond float", R"({"defaultRotation": [0, 1e300, 0]})", "defaultRotation", 10,
                 "degrees"},
        BadField{"percent", R"({"findChickenPercent": 250})", "findChickenPercent", 10, "percent"},
        BadField{"beyond int", R"({"targetFps": 4294967356})", "targetFps", 10}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(GameSettings, AFileThatIsNotAnObjectLeavesTheNewRecord) {
    engine::LogCapture log;
    GameSettings s;
    GameSettingsLoader::Read(nlohmann::json::array({1, 2}), "settings.json", s);
    EXPECT_TRUE(log.HasError("settings.json"));
    EXPECT_FLOAT_EQ(s.animalSpeed, 10);
}

// Unknown fields are counted, and the file's error names a few in one line: a hundred thousand of them
// (12 s and as many lines before) take one line, nested ones included.
TEST(GameSettings, UnknownFieldsAreCountedInOneLinePerFile) {
    nlohmann::json data = ShippedSettings();
    for (int i = 0; i < 100000; ++i)
        data["extra" + std::to_string(i)] = i;
    data["animalCatch"]["sparkle"] = 1;
    engine::LogCapture log;
    GameSettings s;
    EXPECT_EQ(GameSettingsLoader::Read(data, "settings.json", s), 100001);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text().substr(0, 500);
    EXPECT_TRUE(log.HasError("settings.json: 100001 unknown field(s) ignored: \"sparkle\" in animalCatch, "))
        << log.Text().substr(0, 500);
    EXPECT_TRUE(log.HasError("and 99996 more")) << log.Text().substr(0, 500);
    EXPECT_FLOAT_EQ(s.jumpDistance, 30) << "the known fields are read as usual";
}
