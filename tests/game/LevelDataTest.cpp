// The shipped level files, what a damaged level file does, and the real boot scene's race path.
#include <gtest/gtest.h>

#include <set>

#include <fstream>

#include "content/AnimalTemplates.h"
#include "content/LevelData.h"
#include "content/Levels.h"
#include "content/Scenes.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "tests/game/GameFixture.h"

using namespace Dustvane::Script;

namespace {

nlohmann::json ShippedLevel(int n) {
    std::ifstream in(std::string(HERD_SOURCE_DIR) + "/assets/levels/" + std::to_string(n) + ".json");
    return nlohmann::json::parse(in);
}

}  // namespace

TEST(LevelData, ShippedLevelsReadCleanAndMakeDistinctPlayableTracks) {
    std::set<float> lengths;
    for (int n = 1; n <= content::kLevelCount; ++n) {
        engine::LogCapture log;
        auto level = content::ReadLevelData(ShippedLevel(n), "levels/" + std::to_string(n) + ".json");
        ASSERT_TRUE(level) << log.Text();
        EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
        EXPECT_EQ(level->spawnPoints.size(), 4u);
        EXPECT_LT(level->finishZ, level->length);
        // The field spans the track from just ahead of the line-up to beyond the finish, inside the bounds.
        EXPECT_LT(level->fieldMin.z, 30);
        EXPECT_GT(level->fieldMax.z, level->finishZ);
        EXPECT_LE(level->fieldMax.x, level->width / 2);
        EXPECT_GT(level->animalCount, 100);
        EXPECT_GT(level->obstacles.size(), 10u);
        for (const auto& o : level->obstacles) {
            EXPECT_LE(std::abs(o.position.x) - o.size.x / 2, level->width / 2) << o.kind << " off the track";
            EXPECT_GT(o.position.z, level->spawnPoints[0].z + 30) << o.kind << " on the start line";
        }
        lengths.insert(level->length);
    }
    EXPECT_EQ(lengths.size(), 3u);
}

struct BadLevel {
    const char* what;
    const char* patch;
    const char* field;  // named in the error
    bool usable;        // the level can still be raced
};

class LevelDataBad : public ::testing::TestWithParam<BadLevel> {};

TEST_P(LevelDataBad, ErrorNamesFileAndField) {
    const BadLevel& c = GetParam();
    nlohmann::json data = ShippedLevel(1);
    data.merge_patch(nlohmann::json::parse(c.patch));
    engine::LogCapture log;
    auto level = content::ReadLevelData(data, "levels/1.json");
    EXPECT_EQ(level.has_value(), c.usable);
    EXPECT_TRUE(log.HasError("levels/1.json")) << log.Text();
    EXPECT_TRUE(log.HasError(c.field)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataBad,
    ::testing::Values(BadLevel{"missing_width", R"({"width": null})", "\"width\"", true},
                      BadLevel{"mistyped_finish", R"({"finishZ": "far"})", "\"finishZ\"", true},
                      BadLevel{"unknown_field", R"({"colour": [1, 0, 0]})", "\"colour\"", true},
                      BadLevel{"nested_unknown", R"({"animalField": {"cnt": 3}})", "\"cnt\"", true},
                      BadLevel{"three_spawns", R"({"spawnPoints": [[0, 0, 0], [1, 0, 0], [2, 0, 0]]})",
                               "\"spawnPoints\"", false},
                      BadLevel{"finish_off_the_ground", R"({"finishZ": 5000})", "\"finishZ\"", false},
                      BadLevel{"row_step_zero", R"({"obstacleRows": [{"kind": "fence", "from": 10, "to": 20,
                               "every": 0, "x": [0], "size": [1, 1, 1], "color": [1, 1, 1]}]})",
                               "\"every\"", true}),
    [](const auto& info) { return std::string(info.param.what); });

namespace {

// The real content over an assets directory the test writes.
class ContentFixture : public GameFixture {
  protected:
    ContentFixture() {
        assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "levels");
        std::filesystem::copy_file(std::string(HERD_SOURCE_DIR) + "/assets/settings.json",
                                   assets / "settings.json");
        std::filesystem::copy_file(std::string(HERD_SOURCE_DIR) + "/assets/usernames.txt",
                                   assets / "usernames.txt");
        engine::Resources::SetAssetsRoot(assets);
    }
    void CopyLevel(int n) {
        std::string name = std::to_string(n) + ".json";
        std::filesystem::copy_file(std::string(HERD_SOURCE_DIR) + "/assets/levels/" + name,
                                   assets / "levels" / name);
    }
    std::filesystem::path assets;
};

}  // namespace

TEST_F(ContentFixture, AnUnreadableLevelIsLeftOutOfTheDraw) {
    CopyLevel(1);
    CopyLevel(3);
    std::ofstream(assets / "levels" / "2.json") << R"({"name": "Broken", "length": )";
    engine::LogCapture log;
    EXPECT_EQ(content::RegisterScenes(), 2);
    EXPECT_TRUE(log.HasError("levels/2")) << log.Text();
    EXPECT_TRUE(engine::Resources::HasTemplate("Levels/1"));
    EXPECT_FALSE(engine::Resources::HasTemplate("Levels/2"));
    EXPECT_TRUE(engine::Resources::HasTemplate("Levels/3"));
}

TEST_F(ContentFixture, NoReadableLevelAtAllIsReported) {
    engine::LogCapture log;
    EXPECT_EQ(content::RegisterScenes(), 0);
    EXPECT_TRUE(log.HasError("levels/1"));
}

TEST_F(ContentFixture, TheRacePathOfTheRealBootScene) {
    for (int n = 1; n <= 3; ++n)
        CopyLevel(n);
    ASSERT_EQ(content::RegisterScenes(), 3);
    engine::Prefs::SetInt("tutorial", 1);
    engine::LogCapture log;
    engine::SceneManager::LoadSceneNow(content::kBootScene);
    Seconds(1);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    LevelManager* levels = LevelManager::Instance;
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(levels->isGameStart);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels->playerMovements[i]->isBot, i != 2);
        EXPECT_FALSE(levels->playerMovements[i]->displayName.empty());
        // The bots think from the start: within the first second one may already have swerved from a bound.
        const float across = levels->playerMovements[i]->isBot ? 4.0f : 1e-3f;
        EXPECT_NEAR(levels->playerMovements[i]->transform()->position().x,
                    levels->activeLevel->spawnPositions[i]->position().x, across);
    }
    EXPECT_GT(levels->activeLevel->mountAnimalList.size(), 100u);
    EXPECT_EQ(GameManager::Instance->settings->detectionTag, "Animal");
    EXPECT_TRUE(GameManager::Instance->settings->mountDetector);
    EXPECT_EQ(engine::Prefs::GetInt("matchCount"), 1);
    EXPECT_EQ(analytics, std::vector<std::string>{"started:1"});
}

// A newcomer reads a level at a glance when the birds and every obstacle differ clearly from the ground under
// them: white birds and pale ice on white snow disappear.
TEST(LevelData, BirdsAndObstaclesStandOutFromEveryLevelsGround) {
    constexpr float kClearlyDifferent = 0.33f;  // distance between colours, 0 to 1 per channel
    for (int n = 1; n <= content::kLevelCount; ++n) {
        auto level = content::ReadLevelData(ShippedLevel(n), "levels/" + std::to_string(n) + ".json");
        ASSERT_TRUE(level);
        EXPECT_GE(glm::distance(content::kBirdPlumage, level->groundColor), kClearlyDifferent)
            << level->name << ": the birds";
        for (const content::ObstacleData& o : level->obstacles)
            EXPECT_GE(glm::distance(o.color, level->groundColor), kClearlyDifferent)
                << level->name << ": the " << o.kind << " at z " << o.position.z;
    }
}
