#pragma once
// The real boot scene in the headless game (tests/support/HeadlessGame.h), with an input script in canvas
// units and seconds of real time (60 frames a second). StartTutorial stands in for the name entry's
// confirmation and waits for the tutorial rider; Launch again starts the next launch on the same data
// directory.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessGame.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPanel.h"

class TutorialFixture : public ::testing::Test, protected test_support::HeadlessGame {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    TutorialFixture();

    // A new launch on this fixture's data directory, replaying `script`.
    void Launch(const std::string& script = {});
    // Frames until `realSeconds` of real time have passed since the launch.
    void RunUntil(float realSeconds);
    // Opens the tutorial as the name entry does, and steps until its rider has started.
    void StartTutorial();
    // Frames until the tutorial reaches `state`, at most until `realSeconds`; false when it did not.
    bool RunUntilState(TutorialState state, float realSeconds);

    PlayerTutorialController* StepLogic() const;
    Dustvane::Script::PlayerMovement* Rider() const;
    PlayerTutorialMovement* Body() const;
    TutorialPanel* Hints() const { return TutorialPanel::Find(); }
    std::string HintText() const;
    glm::vec3 HandPosition() const;
    bool ArrowsShown() const;
    static TutorialState Status() { return TutorialController::CurrentStatus(); }
};
