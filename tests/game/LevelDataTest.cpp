// The shipped level files, what a damaged level file does, and the real boot scene's race path.
#include <gtest/gtest.h>

#include <cmath>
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
#include "game/GameSettingsLoader.h"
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
        // Past the line the ground runs on for a whole leap and more, so a rider who crosses it in the air,
        // or rides on while its animal slows down, comes down on the ground.
        EXPECT_GE(level->length - level->finishZ, 2 * 1.5f * 30) << "the run-out past the finish";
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
    if (!level) return;
    // Whatever the file says, the level stays one that can be built: finite numbers, bounded counts.
    EXPECT_LE(level->obstacles.size(), content::LevelData::kMaxObstacles);
    EXPECT_LE(level->animalCount, content::LevelData::kMaxAnimals);
    EXPECT_LE(std::ceil(level->length / level->tileLength), content::LevelData::kMaxTiles);
    for (const auto& o : level->obstacles)
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(o.position[k]) && std::abs(o.position[k]) <= 10000) << o.position[k];
            EXPECT_TRUE(o.size[k] > 0 && o.size[k] <= 100) << o.size[k];
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataBad,
    ::testing::Values(
        BadLevel{"missing_width", R"({"width": null})", "\"width\"", true},
        BadLevel{"mistyped_finish", R"({"finishZ": "far"})", "\"finishZ\"", true},
        BadLevel{"unknown_field", R"({"colour": [1, 0, 0]})", "\"colour\"", true},
        BadLevel{"nested_unknown", R"({"animalField": {"cnt": 3}})", "\"cnt\"", true},
        BadLevel{"three_spawns", R"({"spawnPoints": [[0, 0, 0], [1, 0, 0], [2, 0, 0]]})", "\"spawnPoints\"",
                 false},
        BadLevel{"finish_off_the_ground", R"({"finishZ": 5000})", "\"finishZ\"", false},
        BadLevel{"row_step_zero", R"({"obstacleRows": [{"kind": "fence", "from": 10, "to": 20,
                               "every": 0, "x": [0], "size": [1, 1, 1], "color": [1, 1, 1]}]})",
                 "\"every\"", true},
        // Numbers out of all proportion: each is refused with its field and unit, the default
        // kept, and the level stays buildable.
        BadLevel{"tiles_of_a_centimetre", R"({"tileLength": 0.01})", "\"tileLength\" is 0.01 units", true},
        BadLevel{"too_many_tiles", R"({"length": 10000, "tileLength": 1})", "tiles", false},
        BadLevel{"length_beyond_reason", R"({"length": 1e9})", "\"length\" is 1e+09 units", true},
        BadLevel{"finish_beyond_float", R"({"finishZ": 1e39})", "\"finishZ\"", true},
        BadLevel{"spawn_beyond_float", R"({"spawnPoints": [[0, 0, 0], [1, 0, 0], [2, 0, 1e39], [3, 0, 0]]})",
                 "\"spawnPoints\"", false},
        BadLevel{"a_hundred_thousand_animals", R"({"animalField": {"count": 100000}})",
                 "\"count\" is 100000 animals", true},
        BadLevel{"int_max_animals", R"({"animalField": {"count": 2147483647}})", "\"count\"", true},
        BadLevel{"animals_beyond_int", R"({"animalField": {"count": 1099511627776}})", "\"count\"", true},
        BadLevel{"field_corner_beyond_float", R"({"animalField": {"max": [10, 0, 1e39]}})", "\"max\"", true},
        BadLevel{"row_without_end", R"({"obstacleRows": [{"kind": "fence", "from": 10, "to": 1e30,
                               "every": 50, "x": [0], "size": [1, 1, 1], "color": [1, 1, 1]}]})",
                 "\"to\"", true},
        BadLevel{"rows_past_the_obstacle_bound", R"({"obstacleRows": [{"kind": "fence",
                               "from": -10000, "to": 10000, "every": 0.5, "x": [-6, -3, 0, 3, 6],
                               "size": [1, 1, 1], "color": [1, 1, 1]}]})",
                 "obstacles", true},
        BadLevel{"row_x_beyond_float", R"({"obstacleRows": [{"kind": "fence", "from": 10,
                               "to": 20, "every": 5, "x": [1e39], "size": [1, 1, 1], "color": [1, 1, 1]}]})",
                 "\"x\"", true},
        BadLevel{"obstacle_beyond_float", R"({"obstacles": [{"kind": "rock",
                               "position": [0, 1, 300], "size": [1e39, 1, 1], "color": [1, 1, 1]}]})",
                 "\"size\"", true}),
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
        std::filesystem::copy(std::string(HERD_SOURCE_DIR) + "/assets/strings", assets / "strings");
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
    ASSERT_NE(GameManager::Instance, nullptr);
    RecordPorts(*GameManager::Instance);  // this test registers no sounds and builds no interface
    Seconds(0.6f + LevelManager::CountdownSeconds());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    LevelManager* levels = LevelManager::Instance;
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(levels->isGameStart);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels->playerMovements[i]->isBot, i != 2);
        EXPECT_FALSE(levels->playerMovements[i]->displayName.empty());
        // The bots think from the start: within half a second one may already have swerved from a bound.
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

// Files that once crashed or hung the game at load, through the real loaders: each is refused or trimmed
// with an error naming the file, and the other levels and the settings still load.
TEST_F(ContentFixture, HostileLevelAndSettingsFilesAreRefusedOrTrimmed) {
    CopyLevel(1);
    // A level of ten thousand obstacles on centimetre tiles: twice the bound, and tiles past theirs.
    nlohmann::json crowded = ShippedLevel(3);
    crowded["tileLength"] = 0.01;
    crowded["obstacles"] = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i)
        crowded["obstacles"].push_back({{"kind", "rock"},
                                        {"position", {0, 0.5, 100 + i % 600}},
                                        {"size", {1, 1, 1}},
                                        {"color", {1, 1, 1}}});
    std::ofstream(assets / "levels" / "3.json") << crowded.dump();
    // Brackets nested far deeper than any data file needs (the readers walk what they are given).
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    std::ofstream(assets / "levels" / "2.json") << R"({"name": "Deep", "obstacles": )" << deep << "}";
    std::ofstream(assets / "settings.json", std::ios::trunc)
        << R"({"animalSpeed": 12, "botDetectTags": )" << deep << "}";

    engine::LogCapture log;
    EXPECT_EQ(content::RegisterScenes(), 2);
    EXPECT_TRUE(log.HasError("levels/2.json: nested more than")) << log.Text();
    EXPECT_TRUE(log.HasError("levels/3.json: field \"tileLength\"")) << log.Text();
    EXPECT_TRUE(log.HasError("levels/3.json: field \"obstacles\"")) << log.Text();
    EXPECT_FALSE(engine::Resources::HasTemplate("Levels/2"));

    // The crowded level is built with its obstacles cut to the bound and tiles of the default length.
    engine::GameObject* level = engine::Resources::LoadTemplate("Levels/3");
    ASSERT_NE(level, nullptr);
    int blocks = 0;
    for (engine::Transform* part : level->transform()->children())
        if (part->gameObject()->name() == "Obstacles") blocks = part->childCount();
    EXPECT_EQ(blocks, static_cast<int>(content::LevelData::kMaxObstacles));

    auto settings = GameSettingsLoader::Load("settings");
    EXPECT_TRUE(log.HasError("settings.json: nested more than")) << log.Text();
    EXPECT_FLOAT_EQ(settings->animalSpeed, 10);  // the file is not read at all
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
