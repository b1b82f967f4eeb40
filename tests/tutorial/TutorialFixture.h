#pragma once
// The real boot scene in a headless App on a fresh data directory, with an input script in canvas units and
// seconds of real time. StartTutorial stands in for the name entry's confirmation and waits for the tutorial
// rider; Relaunch starts the next launch on the same data directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/TutorialController.h"

class TutorialFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    TutorialFixture();
    ~TutorialFixture() override;

    // A new launch on this fixture's data directory, replaying `script`.
    void Launch(const std::string& script = {});
    void Frames(int n);
    // Frames until `realSeconds` of real time have passed since the launch.
    void RunUntil(float realSeconds);
    // Opens the tutorial as the name entry does, and steps until its rider has started.
    void StartTutorial();

    PlayerTutorialController* StepLogic() const;
    TutorialState Status() const { return TutorialController::CurrentStatus(); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::App> app;
};
