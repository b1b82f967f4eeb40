// The whole first run from one input script, the way a player makes it: the policy popup, the name entry,
// the tutorial's hold, release and press, the ride to the finish, the reload into a race; then the next
// launch on the same data directory goes straight to a race.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "leaderboard/LeaderboardData.h"
#include "tests/support/NameEntryScript.h"
#include "tests/tutorial/TutorialFixture.h"
#include "ui/UGBackgroundPanel.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;

namespace {

std::string FirstRunScript() {
    std::string script = test_support::NameEntryScript();
    script +=
        // The tutorial: hold to walk, release to leap, press over the bird once time has stopped.
        "5.0 press 540 900\n"
        "7.5 release\n"
        "13.0 press 540 900\n"
        "13.1 release\n";
    return script;
}

nlohmann::json StoredPrefs(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::string ActivePanel() {
    return UGPanel::Instance && UGPanel::Instance->activePanel ? UGPanel::Instance->activePanel->Id : "";
}

}  // namespace

class FirstRun : public TutorialFixture {
  protected:
    // For `frames` frames, on every one: the tutorial's hint and the race's interface never show while the
    // menu's backdrop (the sky and hills that cover the scene) is still there. Returns the frames on which
    // the backdrop showed.
    int ExpectNothingOverTheBackdrop(int frames) {
        int backdropFrames = 0;
        bool seen = false;
        for (int i = 0; i < frames; ++i) {
            app->Frame();
            // The interface registers its backgrounds on its first frame.
            UGBackgroundFix* backdrop = UGBackgroundPanel::Get("MenuBackdrop");
            seen |= backdrop != nullptr;
            if (!backdrop || backdrop->myCanvasGroup->alpha() <= 0.0f) continue;
            ++backdropFrames;
            for (const char* id : {"Tutorial", "Game"}) {
                UGPanelChild* panel = UGPanel::Get(id);
                EXPECT_EQ(panel->myCanvasGroup->alpha(), 0.0f)
                    << id << " shows over the menu's backdrop at " << engine::Time::realtimeSinceStartup();
            }
        }
        EXPECT_TRUE(seen) << "no menu backdrop";
        return backdropFrames;
    }
};

TEST_F(FirstRun, TheHintAndTheRaceInterfaceNeverFadeInOverTheMenusBackdrop) {
    Launch(FirstRunScript());
    EXPECT_GT(ExpectNothingOverTheBackdrop(270), 60) << "the popup and the name entry stand on the backdrop";
    EXPECT_EQ(ActivePanel(), "Tutorial");
}

TEST_F(FirstRun, ALaterLaunchsRaceInterfaceNeverFadesInOverTheSplash) {
    // A player who has made the first run: the launch shows the splash on the menu's backdrop, then the race.
    std::ofstream(dataDir / "prefs.json") << R"({"tutorial": 1})";
    Launch();
    EXPECT_GT(ExpectNothingOverTheBackdrop(240), 0) << "the later launch shows no splash";
    EXPECT_EQ(ActivePanel(), "Game");
}

TEST_F(FirstRun, PolicyNameTutorialAndRaceThenTheNextLaunchGoesStraightToARace) {
    Launch(FirstRunScript());
    RunUntil(4.5f);
    ASSERT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ActivePanel(), "Tutorial");
    EXPECT_EQ(HintText(), "Press");

    RunUntil(7.2f);
    EXPECT_EQ(Status(), TutorialState::Walk);
    RunUntil(12.9f);
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    RunUntil(13.3f);
    EXPECT_EQ(Status(), TutorialState::Ride);
    EXPECT_EQ(HintText(), "Drag to steer");

    // The ride, the finish, 2 s to the reload, the race scene 0.1 s after the new boot.
    RunUntil(26.0f);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameManager::Instance->IsTutorialState());
    EXPECT_TRUE(LevelManager::Instance->isGameStart);
    EXPECT_EQ(ActivePanel(), "Game");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Status(), TutorialState::None);

    nlohmann::json prefs = StoredPrefs(dataDir);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("tutorial", 0), 1);
    ASSERT_TRUE(prefs.contains("user") && prefs["user"].is_string());
    nlohmann::json user = nlohmann::json::parse(prefs["user"].get<std::string>(), nullptr, false);
    EXPECT_EQ(user.value("name", std::string()), "Maya");
    ASSERT_TRUE(prefs.contains("leaderboard") && prefs["leaderboard"].is_string());
    auto board = Dustvane::Script::Leaderboard::LeaderboardData::FromJson(prefs["leaderboard"]);
    ASSERT_TRUE(board.has_value());
    bool mayaOnTheBoard = false;
    for (const auto& row : board->users)
        mayaOnTheBoard |= row->id == "self" && row->userName == "Maya";
    EXPECT_TRUE(mayaOnTheBoard);

    // The next launch: no popup, no name entry, no tutorial.
    Launch();
    RunUntil(1.0f);
    EXPECT_FALSE(GameManager::Instance->IsTutorialState());
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(UGPopup::Get("policy")->IsShown());
    EXPECT_EQ(ActivePanel(), "Game");
    EXPECT_EQ(*GameManager::Instance->userManager->GetUserModel()->name, "Maya");
}
