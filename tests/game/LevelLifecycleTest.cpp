// Level creation, the line-up, the boot paths and the restart.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <set>

#include "animals/MountAnimalController.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"
#include "tests/game/GameFixture.h"

using namespace Dustvane::Script;

namespace {

// A boot scene and a race scene as the content builds them, with small stand-in templates: levels whose
// finish line lies at z = 50 and that place five animals, and riders on a plain animal.
class Lifecycle : public GameFixture {
  protected:
    Lifecycle() {
        auto& world = engine::World::Current();
        engine::GameObject* animal = world.CreateTemplate("Animal");
        animal->AddComponent<MountAnimalController>();
        for (bool bot : {true, false}) {
            engine::GameObject* rider = world.CreateTemplate(bot ? "Bot" : "Self");
            auto* movement = rider->AddComponent<PlayerMovement>();
            movement->isBot = bot;
            movement->mountTemplate = animal->GetComponent<MountAnimalController>();
            (bot ? botTemplate : selfTemplate) = movement;
        }
        for (int n : levelNumbers)
            engine::Resources::RegisterTemplate("Levels/" + std::to_string(n),
                                                [n, animal] { return BuildLevel(n, animal); });
        engine::SceneManager::RegisterBuilder(0, "Boot", [this](engine::Scene&) {
            engine::GameObject* managers = engine::World::Current().CreateGameObject("Managers");
            auto* levels = managers->AddComponent<LevelManager>();
            levels->botPlayerTemplate = botTemplate;
            levels->selfPlayerTemplate = selfTemplate;
            auto* gm = managers->AddComponent<GameManager>();
            gm->levelManager = levels;
            gm->settings = std::make_shared<GameSettings>();
            RecordPorts(*gm);
        });
        engine::SceneManager::RegisterBuilder(1, "Race", [](engine::Scene&) {});
        engine::SceneManager::RegisterBuilder(2, "Tutorial", [](engine::Scene&) {});
    }

    static engine::GameObject* BuildLevel(int n, engine::GameObject* animal) {
        auto& world = engine::World::Current();
        engine::GameObject* root = world.CreateTemplate("Level " + std::to_string(n));
        auto* level = root->AddComponent<LevelController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* spawn =
                world.CreateGameObject("Spawn" + std::to_string(i), root->transform());
            spawn->transform()->SetLocalPosition({-6.0f + 4.0f * i, 0, 0});
            level->spawnPositions.push_back(spawn->transform());
        }
        engine::GameObject* finish = world.CreateGameObject("Finish", root->transform());
        finish->transform()->SetLocalPosition({0, 0, 50});
        level->finishPosition = finish->transform();
        engine::GameObject* field = world.CreateGameObject("AnimalField", root->transform());
        auto* creator = field->AddComponent<RandomCreater>();
        creator->count = 5;
        creator->templateList = {animal};
        creator->parent = field->transform();
        for (const char* corner : {"Min", "Max"}) {
            engine::GameObject* c = world.CreateGameObject(corner, field->transform());
            c->transform()->SetLocalPosition(corner[1] == 'i' ? glm::vec3(-8, 0, 10) : glm::vec3(8, 0, 40));
            (corner[1] == 'i' ? creator->minRange : creator->maxRange) = c->transform();
        }
        level->animalRandomCreate = creator;
        return root;
    }

    void Boot() {
        engine::SceneManager::LoadSceneNow(0);
        Frames(1);
    }

    std::vector<int> levelNumbers = {1, 2, 3};
    engine::Ref<PlayerMovement> botTemplate, selfTemplate;
};

}  // namespace

TEST_F(Lifecycle, FirstRunShowsThePolicyAndLoadsNoScene) {
    Boot();
    Frames(30);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->IsTutorialState());
    EXPECT_EQ(gm->sceneBuildIndexId, 2);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), std::vector<int>{0});
    EXPECT_EQ(ports->Count("popup:policy"), 1);
    EXPECT_EQ(ports->Count("music:Openning"), 1);
    EXPECT_TRUE(engine::Prefs::HasKey("user"));
    EXPECT_EQ(gm->matchCount, 0);
    EXPECT_FALSE(gm->leaderboardManager);  // made once the player has confirmed a name
}

TEST_F(Lifecycle, RacePathCreatesALevelAndStartsTheMatch) {
    engine::Prefs::SetInt("tutorial", 1);
    engine::Prefs::SetInt("matchCount", 6);
    Boot();
    Frames(10);  // 0.1 s of game time, the scene load, the level, the riders
    Seconds(LevelManager::CountdownSeconds());
    LevelManager* levels = LevelManager::Instance;
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    ASSERT_TRUE(levels->activeLevel);
    EXPECT_TRUE(levels->isGameStart);
    EXPECT_GE(levels->activeLevelNumber, 1);
    EXPECT_LE(levels->activeLevelNumber, 3);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        PlayerMovement* rider = levels->playerMovements[i].Get();
        EXPECT_EQ(rider->isBot, i != 2);
        ASSERT_TRUE(rider->mountAnimal);
        EXPECT_TRUE(rider->mountAnimal->isFull);
    }
    EXPECT_EQ(levels->selfPlayer.Get(), levels->playerMovements[2].Get());
    EXPECT_EQ(levels->activeLevel->mountAnimalList.size(), 5u);
    EXPECT_EQ(GameManager::Instance->matchCount, 7);
    EXPECT_EQ(nlohmann::json::parse(PrefsFileText())["matchCount"], 7);
    EXPECT_EQ(analytics, std::vector<std::string>{"started:7"});
    EXPECT_EQ(ports->Count("panel:Game"), 1);
}

TEST_F(Lifecycle, TheRacePathMakesTheLeaderboardForTheProfilesName) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    GameManager* gm = GameManager::Instance;
    ASSERT_TRUE(gm->leaderboardManager);
    ASSERT_TRUE(gm->userManager && gm->userManager->GetUserModel());
    EXPECT_EQ(gm->leaderboardManager->selfUser->userName, *gm->userManager->GetUserModel()->name);
}

TEST_F(Lifecycle, TheLevelDrawCoversAllThreeLevelsAndNeverAFourth) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Frames(10);
    std::set<int> seen;
    for (int race = 0; race < 40; ++race) {
        seen.insert(LevelManager::Instance->activeLevelNumber);
        GameManager::Instance->PlayAgain();
        Seconds(2.1f);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(Lifecycle, RestartMakesTheNewLevelTwoRealSecondsLaterWithPlacesFromOne) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Frames(10);
    Seconds(LevelManager::CountdownSeconds());
    LevelManager* levels = LevelManager::Instance;
    engine::Ref<LevelController> oldLevel = levels->activeLevel;
    levels->playerMovements[0]->transform()->SetPosition({0, 0, 60});
    Frames(1);
    EXPECT_EQ(levels->playerMovements[0]->place, 1);

    engine::Time::SetTimeScale(0.5f);  // real time: the time scale does not stretch the wait
    GameManager::Instance->PlayAgain();
    EXPECT_FALSE(levels->isGameStart);
    EXPECT_EQ(ports->Count("sound:Click"), 1);
    Frames(119);
    EXPECT_TRUE(oldLevel);
    EXPECT_EQ(levels->activeLevel.Get(), oldLevel.Get());
    Frames(1);
    EXPECT_FALSE(oldLevel);  // destroyed at the end of the frame that made the new one
    ASSERT_TRUE(levels->activeLevel);
    Frames(3);
    EXPECT_FALSE(levels->isGameStart) << "the new race counts down first";
    Seconds(LevelManager::CountdownSeconds() / 0.5f + 0.1f);  // game seconds, at half speed
    EXPECT_TRUE(levels->isGameStart);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    levels->playerMovements[3]->transform()->SetPosition({0, 0, 60});
    Frames(1);
    EXPECT_EQ(levels->playerMovements[3]->place, 1);
}

// A restart pressed within the second that the self player's result waits: that result belongs to a race
// that is gone, so it opens nothing, but it is earned: its reward is kept and its end reported, before the
// new race starts.
TEST_F(Lifecycle, AResultOfARestartedRaceIsKeptWithoutShowing) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Frames(10);
    Seconds(LevelManager::CountdownSeconds());
    LevelManager* levels = LevelManager::Instance;
    ASSERT_TRUE(levels->isGameStart);
    GameManager::Instance->DieEffect(levels->selfPlayer.Get());
    Seconds(0.5f);
    GameManager::Instance->PlayAgain();
    Seconds(3 + LevelManager::CountdownSeconds());
    ASSERT_TRUE(levels->isGameStart) << "the new race runs";
    EXPECT_EQ(ports->Count("panel:Finish"), 0);
    EXPECT_EQ(ports->Count("finish:4"), 0);
    EXPECT_EQ(ports->Count("kept:4"), 1);
    EXPECT_EQ(analytics, (std::vector<std::string>{"started:1", "finished:4", "started:2"}));
}

// A restart during the countdown: the old countdown stops, and only the new race starts.
TEST_F(Lifecycle, ARestartDuringTheCountdownStartsOnlyTheNewRace) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Seconds(1.5f);
    LevelManager* levels = LevelManager::Instance;
    ASSERT_GT(levels->countdown, 0);
    GameManager::Instance->PlayAgain();
    Seconds(LevelManager::CountdownSeconds() - 1.5f + 0.3f);
    EXPECT_FALSE(levels->isGameStart) << "the old countdown would have ended by now";
    Seconds(2.1f + LevelManager::RepeatCountdownSeconds() - (LevelManager::CountdownSeconds() - 1.5f + 0.3f));
    EXPECT_TRUE(levels->isGameStart);
    EXPECT_EQ(analytics, std::vector<std::string>{"started:1"});
}

// "Play again" to the riders moving: the Part's 2 s before the new level, then a short countdown, racing
// within 3.5 s; the launch's first race keeps the full countdown.
TEST_F(Lifecycle, PlayAgainRacesWithinThreeAndAHalfSecondsAndOnlyTheFirstRaceCountsDownInFull) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    LevelManager* levels = LevelManager::Instance;
    auto framesToGo = [&] {
        int frames = 0;
        for (; frames < 60 * 10 && !levels->isGameStart; ++frames)
            Frames(1);
        return frames;
    };
    for (int i = 0; i < 30 && ports->Count("panel:Game") == 0; ++i)
        Frames(1);
    EXPECT_NEAR(framesToGo() / 60.0f, LevelManager::CountdownSeconds(), 0.05f) << "the launch's first race";

    for (int race = 0; race < 2; ++race) {
        Seconds(1.0f);
        GameManager::Instance->PlayAgain();
        const float seconds = framesToGo() / 60.0f;
        EXPECT_GT(seconds, GameManager::kRestartDelay + LevelManager::RepeatCountdownSeconds() - 0.05f);
        EXPECT_LE(seconds, 3.5f) << "repeat race " << race;
    }
}

TEST_F(Lifecycle, ARestartPressedTwiceMakesOneNewRace) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Frames(10);
    int races = GameManager::Instance->matchCount;
    GameManager::Instance->PlayAgain();
    Frames(1);
    GameManager::Instance->PlayAgain();  // a double tap
    EXPECT_EQ(ports->Count("sound:Click"), 2);
    Seconds(3 + LevelManager::CountdownSeconds());
    LevelManager* levels = LevelManager::Instance;
    EXPECT_EQ(GameManager::Instance->matchCount, races + 1);
    EXPECT_EQ(levels->playerMovements.size(), 4u);
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<LevelController>().size(), 1u);
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<PlayerMovement>().size(), 4u);
    EXPECT_TRUE(levels->isGameStart);
}

TEST_F(Lifecycle, ALevelThatCannotBeReadIsLeftOutAndNoLevelAtAllQuits) {
    engine::Resources::Reset();
    engine::Prefs::SetInt("tutorial", 1);
    engine::LogCapture log;
    Boot();
    Frames(10);
    EXPECT_TRUE(log.HasError("no level can be read"));
    EXPECT_TRUE(app->quitRequested());
    EXPECT_FALSE(LevelManager::Instance->isGameStart);
}

TEST_F(Lifecycle, RidersSitOnTheirSpawnPointsAndAnimalsStandStillBeforeTheStart) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    LevelManager* levels = LevelManager::Instance;
    for (int i = 0; i < 30 && levels->playerMovements.size() < 4; ++i)
        Frames(1);
    ASSERT_EQ(levels->playerMovements.size(), 4u);
    ASSERT_FALSE(levels->isGameStart);  // the match starts one frame after the riders exist
    auto standing = [&] {
        for (int i = 0; i < 4; ++i) {
            glm::vec3 spawn = levels->activeLevel->spawnPositions[i]->position();
            glm::vec3 at = levels->playerMovements[i]->mountAnimal->transform()->position();
            EXPECT_FLOAT_EQ(at.x, spawn.x);
            EXPECT_FLOAT_EQ(at.z, spawn.z);
        }
    };
    standing();
    Frames(1);  // the riders' first frame: the animals still stand
    standing();
    // The countdown: the riders stay seated on standing animals and each number is heard; the race starts
    // at "GO!".
    std::vector<int> shown;
    float countdownFrames = LevelManager::CountdownSeconds() * 60;
    for (int frame = 0; frame < countdownFrames - 3; ++frame) {
        Frames(1);
        if (shown.empty() || shown.back() != levels->countdown) shown.push_back(levels->countdown);
        ASSERT_FALSE(levels->isGameStart) << "frame " << frame << " of the countdown";
    }
    standing();
    EXPECT_EQ(shown, (std::vector<int>{-1, 3, 2, 1}));
    EXPECT_EQ(ports->Count("sound:Count"), 3);
    EXPECT_TRUE(analytics.empty()) << "the match is reported when it starts, not before";
    Frames(6);
    ASSERT_TRUE(levels->isGameStart);
    EXPECT_EQ(levels->countdown, 0);
    EXPECT_EQ(ports->Count("sound:Go"), 1);
    EXPECT_EQ(analytics.size(), 1u);
    Frames(1);
    // Racing: every ridden animal runs down the track and carries its rider.
    for (auto& rider : levels->playerMovements) {
        EXPECT_GT(rider->mountAnimal->transform()->position().z, 0.1f);
        // The rider follows its seat; it may trail by one frame of the animal's run.
        EXPECT_NEAR(rider->transform()->position().z, rider->mountAnimal->transform()->position().z, 0.3f);
    }
}

TEST_F(Lifecycle, GetRandomNameNeverDrawsTheLastEntry) {
    Boot();
    GameManager* gm = GameManager::Instance;
    gm->randomNames = {"Ava", "Bo", "Cy", ""};  // a names file of three lines ending in a line feed
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(gm->GetRandomName());
    EXPECT_EQ(drawn, (std::set<std::string>{"Ava", "Bo", "Cy"}));
    gm->randomNames = {"Solo"};
    EXPECT_EQ(gm->GetRandomName(), "Solo");
}

// The bot names as the game manager splits usernames.txt: at every line feed, untrimmed, empty lines kept,
// every name valid UTF-8, and a last line without its line end drawn like the others.
TEST_F(Lifecycle, LoadRandomNameSplitsTheFileAtEveryLineFeed) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"Ava\nBo\nCy\n", {"Ava", "Bo", "Cy", ""}},
        {"Ava\nBo\nCy", {"Ava", "Bo", "Cy", ""}},
        {"Ava\r\nBo\r\n", {"Ava\r", "Bo\r", ""}},
        {"Ava\n\n Bo \n", {"Ava", "", " Bo ", ""}},
        {"An\xffn\nJo\xc3\n", {"An\xef\xbf\xbdn", "Jo\xef\xbf\xbd", ""}},
    };
    auto assets = dataDir / "assets";
    std::filesystem::create_directories(assets);
    engine::Resources::SetAssetsRoot(assets);
    Boot();
    GameManager* gm = GameManager::Instance;
    for (const Case& c : cases) {
        std::ofstream(assets / "usernames.txt", std::ios::binary | std::ios::trunc) << c.text;
        gm->LoadRandomName();
        EXPECT_EQ(gm->randomNames, c.names) << c.text;
        std::set<std::string> drawn;
        for (int i = 0; i < 300; ++i)
            drawn.insert(gm->GetRandomName());
        EXPECT_EQ(drawn, std::set<std::string>(c.names.begin(), c.names.end() - 1)) << c.text;
    }
}

// Counters kept for ever stop at the largest int: a race started and a reward won there leave them at it
// instead of wrapping to a negative number.
TEST_F(Lifecycle, RacesStartedStopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    engine::Prefs::SetInt("tutorial", 1);
    engine::Prefs::SetInt("matchCount", kMax);
    Boot();
    Frames(10);
    Seconds(LevelManager::CountdownSeconds());
    ASSERT_TRUE(LevelManager::Instance->isGameStart);
    EXPECT_EQ(GameManager::Instance->matchCount, kMax);
    EXPECT_EQ(engine::Prefs::GetInt("matchCount"), kMax);
}

TEST_F(Lifecycle, AForcedLevelIsRacedEveryTimeAndAnUnreadableOneLeavesTheDrawAlone) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    LevelManager::Instance->forcedLevel = 2;
    Frames(10);
    Seconds(LevelManager::CountdownSeconds());
    for (int race = 0; race < 6; ++race) {
        EXPECT_EQ(LevelManager::Instance->activeLevelNumber, 2) << "race " << race;
        GameManager::Instance->PlayAgain();
        Seconds(2.1f);
    }
    // A forced level that is not there: the race goes on with the levels that are.
    LevelManager::Instance->forcedLevel = 4;
    GameManager::Instance->PlayAgain();
    Seconds(2.1f);
    EXPECT_GE(LevelManager::Instance->activeLevelNumber, 1);
    EXPECT_LE(LevelManager::Instance->activeLevelNumber, 3);
}

TEST_F(Lifecycle, AFreeAnimalThatFellOffTheGroundIsPutAwayButARiddenOneIsNot) {
    engine::Prefs::SetInt("tutorial", 1);
    Boot();
    Frames(10);
    Seconds(LevelManager::CountdownSeconds());
    ASSERT_TRUE(LevelManager::Instance->isGameStart);
    LevelController* level = LevelManager::Instance->activeLevel.Get();
    ASSERT_FALSE(level->mountAnimalList.empty());
    MountAnimalController* fallen = level->mountAnimalList[0].Get();
    MountAnimalController* onTrack = level->mountAnimalList[1].Get();
    MountAnimalController* ridden = level->mountAnimalList[2].Get();
    ASSERT_TRUE(fallen && onTrack && ridden);
    ridden->isFull = true;  // a finished rider's animal running off the end keeps its rider
    fallen->transform()->SetPosition({0, MountAnimalController::kFallenHeight - 1, 60});
    onTrack->transform()->SetPosition({0, MountAnimalController::kFallenHeight + 1, 60});
    ridden->transform()->SetPosition({0, MountAnimalController::kFallenHeight - 1, 60});
    Frames(1);
    EXPECT_FALSE(fallen->gameObject()->activeSelf());
    EXPECT_TRUE(onTrack->gameObject()->activeSelf());
    EXPECT_TRUE(ridden->gameObject()->activeSelf());
}
