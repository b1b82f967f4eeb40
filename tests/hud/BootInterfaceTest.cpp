// The real boot scene with its interface, driven headless by input scripts the way a player would: the first
// launch from the policy popup to the tutorial, and the race path with its HUD and restart button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "content/Scenes.h"
#include "engine/app/App.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "hud/LevelProgressBar.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

using namespace Dustvane::Script;

namespace {

struct Boot : ::testing::Test {
    Boot() {
        setenv("HERDHOP_ASSETS", HERD_TEST_ASSETS_DIR, 0);
        std::random_device rd;
        dataDir = std::filesystem::temp_directory_path() / ("herd_boot_test_" + std::to_string(rd()));
        std::filesystem::create_directories(dataDir);
    }
    ~Boot() override {
        app.reset();
        engine::Prefs::Close();
        engine::Resources::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Start(const std::string& script, const std::string& prefs = "") {
        if (!prefs.empty()) std::ofstream(dataDir / "prefs.json") << prefs;
        std::ofstream(dataDir / "input.txt") << script;
        engine::AppOptions options;
        options.headless = true;
        options.seed = 11;
        options.dataDir = dataDir.string();
        options.inputScript = (dataDir / "input.txt").string();
        app = std::make_unique<engine::App>(options);
        engine::Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
        ASSERT_EQ(content::RegisterScenes(), 3);
        engine::SceneManager::LoadSceneNow(content::kBootScene);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            app->Frame();
    }
    static std::string Active() {
        return UGPanel::Instance && UGPanel::Instance->activePanel ? UGPanel::Instance->activePanel->Id : "";
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::App> app;
};

}  // namespace

TEST_F(Boot, FirstLaunchAcceptsThePolicyStoresTheTypedNameAndStartsTheTutorial) {
    std::string script =
        "1.0 click Canvas/Popups/PolicyPopup/Card/Accept\n"
        "2.0 click Canvas/Panels/NamePanel/Card/Name\n";
    for (int i = 0; i < 12; ++i)
        script += std::to_string(2.1 + 0.05 * i) + " key Backspace\n";
    script +=
        "3.0 text \"Maya\"\n"
        "3.5 click Canvas/Panels/NamePanel/Card/Confirm\n";
    Start(script);
    Seconds(0.9f);
    UGPopupChild* policy = UGPopup::Get("policy");
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->IsShown());
    EXPECT_EQ(Active(), "Splash");

    Seconds(1.0f);
    EXPECT_EQ(Active(), "Name");
    EXPECT_FALSE(policy->IsShown());
    auto* field = UGPanel::Get("Name")->GetComponentInChildren<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), *GameManager::Instance->userManager.GetUserModel()->name);  // the generated name

    Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Active(), "Tutorial");
    std::ifstream stored(dataDir / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\\\"name\\\":\\\"Maya\\\""), std::string::npos) << text;
}

TEST_F(Boot, TheRaceOpensTheGamePanelShowsThePlaceAndRestartsFromItsButton) {
    Start("3.0 click Canvas/Panels/Game/Restart\n", R"({"tutorial": 1})");
    Seconds(0.5f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(UGPopup::Get("policy")->IsShown(), false);
    auto* bar = UGPanel::Get("Game")->GetComponentInChildren<LevelProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->selfRankInfoText->text(), "");
    Seconds(1.0f);
    EXPECT_FALSE(bar->selfRankInfoText->text().empty());
    EXPECT_EQ(bar->playerInfos[2]->player(), LevelManager::Instance->selfPlayer.Get());
    EXPECT_TRUE(UGPanel::Get("Game")->IsShown());

    Seconds(4.0f);  // the restart: 2 s later a new race
    EXPECT_EQ(GameManager::Instance->matchCount, 2);
    EXPECT_TRUE(LevelManager::Instance->isGameStart);
    EXPECT_EQ(Active(), "Game");
}
