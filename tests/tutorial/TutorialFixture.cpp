/*
 * Drives the game frame by frame to a moment or a tutorial state, and reads back what the tutorial
 * shows. Launch comes first, then StartTutorial, since the stepping needs a running app and the
 * readers need the tutorial's objects. The readers look these up on each call and keep no pointer,
 * so they still work after a scene reload.
 */
#include "tests/tutorial/TutorialFixture.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "ui/UGPopup.h"

TutorialFixture::TutorialFixture() : HeadlessGame("tutorial_test") {}

void TutorialFixture::Launch(const std::string& script) {
    HeadlessGame::Launch({.seed = 5, .script = script});
    // A failed ASSERT leaves only this function: the boot scene stays unloaded, but the calling
    // test runs on.
    ASSERT_EQ(RegisterContent(), 3);
    LoadBootScene();
}

void TutorialFixture::RunUntil(float realSeconds) {
    // Half a frame of slack absorbs rounding in the clock: for 0.5 s the loop ends at frame 30
    // even if the clock reads slightly less.
    while (engine::Time::realtimeSinceStartup() < realSeconds - kDt * 0.5f)
        app->Frame();
}

bool TutorialFixture::RunUntilState(TutorialState state, float realSeconds) {
    // The state is tested first, so no frame runs if it already holds.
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
    // Waits at most 60 frames, one second, for the rider to be set.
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
