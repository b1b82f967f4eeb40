#include "tests/tutorial/TutorialFixture.h"

#include <fstream>
#include <random>

#include "content/Scenes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"

TutorialFixture::TutorialFixture() {
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("herd_tutorial_test_" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
}

TutorialFixture::~TutorialFixture() {
    app.reset();
    engine::Resources::Reset();
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void TutorialFixture::Launch(const std::string& script) {
    app.reset();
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
    ASSERT_GT(content::RegisterScenes(), 0);
    engine::SceneManager::LoadSceneNow(content::kBootScene);
}

void TutorialFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) app->Frame();
}

void TutorialFixture::RunUntil(float realSeconds) {
    while (engine::Time::realtimeSinceStartup() < realSeconds - kDt * 0.5f) app->Frame();
}

void TutorialFixture::StartTutorial() {
    Frames(2);
    ASSERT_NE(Dustvane::Script::GameManager::Instance, nullptr);
    ASSERT_TRUE(Dustvane::Script::GameManager::Instance->IsTutorialState());
    Dustvane::Script::GameManager::Instance->OpenStartPanel();
    for (int i = 0; i < 60 && !(StepLogic() && StepLogic()->playerMovement); ++i) app->Frame();
    ASSERT_NE(StepLogic(), nullptr);
}

PlayerTutorialController* TutorialFixture::StepLogic() const {
    return engine::World::Current().FindObjectOfType<PlayerTutorialController>();
}
