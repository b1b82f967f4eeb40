#include "tests/tutorial/TutorialFixture.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "content/Scenes.h"
#include "content/SoundTemplates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "ui/UGPopup.h"

TutorialFixture::TutorialFixture() {
    setenv("HERDHOP_ASSETS", HERD_TEST_ASSETS_DIR, 0);
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("herd_tutorial_test_" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
}

TutorialFixture::~TutorialFixture() {
    app.reset();
    engine::Prefs::Close();
    engine::Resources::Reset();
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void TutorialFixture::Launch(const std::string& script) {
    app.reset();
    engine::Prefs::Close();
    engine::Resources::Reset();
    engine::Input::Reset();
    engine::AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = dataDir.string();
    if (!script.empty()) {
        options.inputScript = (dataDir / "input.txt").string();
        std::ofstream(options.inputScript) << script;
    }
    app = std::make_unique<engine::App>(options);
    engine::Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
    content::RegisterSoundTemplates();
    ASSERT_EQ(content::RegisterScenes(), 3);
    engine::SceneManager::LoadSceneNow(content::kBootScene);
}

void TutorialFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        app->Frame();
}

void TutorialFixture::RunUntil(float realSeconds) {
    while (engine::Time::realtimeSinceStartup() < realSeconds - kDt * 0.5f)
        app->Frame();
}

bool TutorialFixture::RunUntilState(TutorialState state, float realSeconds) {
    while (Status() != state && engine::Time::realtimeSinceStartup() < realSeconds)
        app->Frame();
    return Status() == state;
}

void TutorialFixture::StartTutorial() {
    Frames(2);
    ASSERT_NE(Dustvane::Script::GameManager::Instance, nullptr);
    ASSERT_TRUE(Dustvane::Script::GameManager::Instance->IsTutorialState());
    if (UGPopupChild* policy = UGPopup::Get("policy")) policy->Close();  // as the player's Accept does
    Dustvane::Script::GameManager::Instance->OpenStartPanel();
    for (int i = 0; i < 60 && !(StepLogic() && StepLogic()->playerMovement); ++i)
        app->Frame();
    ASSERT_NE(StepLogic(), nullptr);
    ASSERT_NE(Hints(), nullptr);
}

PlayerTutorialController* TutorialFixture::StepLogic() const {
    return engine::World::Current().FindObjectOfType<PlayerTutorialController>();
}

Dustvane::Script::PlayerMovement* TutorialFixture::Rider() const {
    PlayerTutorialController* logic = StepLogic();
    return logic ? logic->playerMovement.Get() : nullptr;
}

PlayerTutorialMovement* TutorialFixture::Body() const {
    PlayerTutorialController* logic = StepLogic();
    return logic ? logic->playerTutorialMovement.Get() : nullptr;
}

std::string TutorialFixture::HintText() const {
    TutorialPanel* hints = Hints();
    return hints && hints->tutorialText ? hints->tutorialText->text() : std::string();
}

glm::vec3 TutorialFixture::HandPosition() const {
    TutorialPanel* hints = Hints();
    return hints && hints->hand ? hints->hand->transform()->localPosition() : glm::vec3(-1);
}

bool TutorialFixture::ArrowsShown() const {
    TutorialPanel* hints = Hints();
    return hints && hints->arrowPanel && hints->arrowPanel->gameObject()->activeSelf();
}
