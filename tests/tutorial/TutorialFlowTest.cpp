// The tutorial's steps in the real boot and tutorial scenes, driven by input scripts: hold to walk, release
// to leap, press to land, ride to the finish, and the way out of a leap that comes down on nothing.
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "riders/MountDetector.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/MountTutorialController.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::MountAnimalController;

namespace {

// Hold from 1.0 s to 3.5 s (the walk step ends at 3.0 s), then leap; a press at 9.0 s lands, well after
// time has stopped over the first bird.
constexpr const char* kLeapAndLand =
    "1.0 press 540 900\n"
    "3.5 release\n"
    "9.0 press 540 900\n"
    "9.1 release\n";

MountAnimalController* Target(Dustvane::Script::PlayerMovement* rider) {
    MountAnimalController* target = nullptr;
    return rider && rider->mountDetector && rider->mountDetector->TryGetMount(target) ? target : nullptr;
}

}  // namespace

class TutorialFlow : public TutorialFixture {};

TEST_F(TutorialFlow, TheHintsFollowTheGesturesFromTheFirstHoldToTheRide) {
    Launch(kLeapAndLand);
    StartTutorial();
    RunUntil(0.5f);
    EXPECT_EQ(Status(), TutorialState::None);
    EXPECT_EQ(HintText(), "Press");
    EXPECT_TRUE(Hints()->pressHintRunning());
    EXPECT_FALSE(ArrowsShown());

    RunUntil(1.5f);  // holding
    EXPECT_EQ(Status(), TutorialState::None);
    EXPECT_EQ(HintText(), "Hold");
    EXPECT_EQ(HandPosition(), TutorialPanel::kCentre);
    EXPECT_FALSE(Hints()->pressHintRunning());
    EXPECT_TRUE(Body()->isMove);

    RunUntil(3.2f);  // held past 2 s
    EXPECT_EQ(Status(), TutorialState::Walk);
    EXPECT_EQ(HintText(), "Release");
    EXPECT_TRUE(Hints()->pickUpHintRunning());
    EXPECT_TRUE(Body()->isMove);

    RunUntil(3.7f);  // released: the leap
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_EQ(HintText(), "Press");
    EXPECT_FALSE(Hints()->pickUpHintRunning());
    EXPECT_TRUE(Hints()->pressHintRunning());
    EXPECT_TRUE(Rider()->isFly);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

    RunUntil(9.2f);  // pressed over a bird
    EXPECT_EQ(Status(), TutorialState::Ride);
    EXPECT_EQ(HintText(), "Drag to steer");
    EXPECT_EQ(HandPosition(), TutorialPanel::kCentre);
    EXPECT_FALSE(Hints()->pressHintRunning());
    EXPECT_TRUE(ArrowsShown());
}

TEST_F(TutorialFlow, AReleaseAfterOnePointNineSecondsStopsTheBodyAndTheNextHoldNeedsTheFullTwo) {
    Launch(
        "1.0 press 540 900\n"
        "2.9 release\n"
        "4.0 press 540 900\n"
        "7.0 release\n");
    StartTutorial();
    RunUntil(3.0f);
    EXPECT_EQ(Status(), TutorialState::None);
    EXPECT_EQ(HintText(), "Press");
    EXPECT_FALSE(Body()->isMove);
    EXPECT_FALSE(StepLogic()->pressTimer.IsStart());
    // The body keeps its rigid body and collider, so it can walk again.
    ASSERT_TRUE(Body()->rigidbody);
    EXPECT_TRUE(Body()->collider->enabled());
    float stoppedAt = Rider()->transform()->position().z;
    EXPECT_GT(stoppedAt, 1.0f);  // it walked while held

    RunUntil(3.9f);
    EXPECT_NEAR(Rider()->transform()->position().z, stoppedAt, 0.1f);  // standing

    RunUntil(5.95f);  // 1.95 s into the second hold
    EXPECT_EQ(Status(), TutorialState::None);
    EXPECT_TRUE(Body()->isMove);
    RunUntil(6.1f);
    EXPECT_EQ(Status(), TutorialState::Walk);
}

TEST_F(TutorialFlow, APressWhileNoBirdIsTargetedDoesNothingAndTheLeapGoesOnAtHalfSpeed) {
    Launch(
        "1.0 press 540 900\n"
        "3.5 release\n"
        "4.0 press 540 900\n"
        "4.1 release\n");
    StartTutorial();
    RunUntil(3.95f);
    ASSERT_EQ(Status(), TutorialState::Jump);
    ASSERT_EQ(Target(Rider()), nullptr);
    RunUntil(4.3f);
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_TRUE(Rider()->isFly);
    EXPECT_FALSE(Rider()->mountAnimal);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(TutorialFlow, TimeStandsStillOverANearBirdWhileThePressHintMovesThenThePressLands) {
    Launch(kLeapAndLand);
    StartTutorial();
    while (engine::Time::timeScale() != 0.0f && engine::Time::realtimeSinceStartup() < 8.5f)
        Frames(1);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "time never stopped over a bird";
    EXPECT_EQ(Status(), TutorialState::Jump);
    MountAnimalController* target = Target(Rider());
    ASSERT_NE(target, nullptr);
    EXPECT_LT(std::abs(target->transform()->position().z - Rider()->transform()->position().z), 2.0f);

    float gameTime = engine::Time::time();
    glm::vec3 rider = Rider()->transform()->position();
    glm::vec3 hand = HandPosition();
    Frames(20);
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_EQ(Rider()->transform()->position(), rider);
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_GT(glm::distance(HandPosition(), hand), 1.0f) << "the press hint runs on real time";

    RunUntil(9.05f);  // the press
    EXPECT_EQ(Status(), TutorialState::Ride);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Rider()->mountAnimal.Get(), target);
    EXPECT_TRUE(target->isTutorial);
    EXPECT_FALSE(Rider()->isFly);
    // The walking body is done: no rigid body, its collider off and lowered into the seat.
    EXPECT_FALSE(Body()->rigidbody);
    EXPECT_FALSE(Body()->collider->enabled());
    EXPECT_EQ(Body()->collider->center(), glm::vec3(0.0f, -0.6f, 0.0f));
    EXPECT_FALSE(Body()->isMove);
}

TEST_F(TutorialFlow, TheFinishStoresTheTutorialAndTwoRealSecondsLaterTheBootSceneReloadsAtFullSpeed) {
    Launch(kLeapAndLand);
    StartTutorial();
    ASSERT_TRUE(RunUntilState(TutorialState::Ride, 9.5f));
    float rideStart = Rider()->transform()->position().z;
    while (GameManager::Instance->IsTutorialState() && engine::Time::realtimeSinceStartup() < 30.0f)
        Frames(1);
    ASSERT_FALSE(GameManager::Instance->IsTutorialState()) << "the ride never reached the finish";
    EXPECT_GT(Rider()->transform()->position().z, rideStart);
    EXPECT_EQ(engine::Prefs::GetInt("tutorial", 0), 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(HintText(), "Great riding! Now race for the cup!") << "the lesson ends with a word of praise";
    EXPECT_FALSE(ArrowsShown());
    float finishedAt = engine::Time::realtimeSinceStartup();

    GameManager* tutorialBoot = GameManager::Instance;
    while (GameManager::Instance == tutorialBoot && engine::Time::realtimeSinceStartup() < finishedAt + 4.0f)
        Frames(1);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - finishedAt, 2.0f, 3 * kDt);
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Status(), TutorialState::None);
    EXPECT_EQ(StepLogic(), nullptr);
    EXPECT_FALSE(GameManager::Instance->IsTutorialState());

    RunUntil(finishedAt + 3.0f);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    // The driver survives the reload and keeps the races at full speed.
    ASSERT_NE(TutorialController::Instance, nullptr);
    engine::Time::SetTimeScale(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ArrowsShown());
}

TEST_F(TutorialFlow, ALeapThatComesDownOnNothingStartsTheWalkAndLeapOverFromTheStart) {
    Launch(
        "1.0 press 540 900\n"
        "3.5 release\n"
        "20.0 press 540 900\n"
        "22.5 release\n");
    StartTutorial();
    RunUntil(3.2f);
    for (auto* bird : engine::World::Current().FindObjectsOfType<MountTutorialController>())
        engine::Destroy(bird->gameObject());
    RunUntil(12.0f);  // the arc lasts 5 s of game time, 10 s of real time at half speed
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_GT(Rider()->transform()->position().z, 30.0f);

    ASSERT_TRUE(RunUntilState(TutorialState::None, 19.0f)) << "the rider is stuck in the air";
    EXPECT_LT(glm::length(Rider()->transform()->position()), 0.5f);  // back on the start point
    EXPECT_FALSE(Rider()->isFly);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(HintText(), "Press");
    EXPECT_TRUE(Hints()->pressHintRunning());

    RunUntil(22.2f);  // a new hold teaches walking again
    EXPECT_EQ(Status(), TutorialState::Walk);
    RunUntil(22.7f);
    EXPECT_EQ(Status(), TutorialState::Jump);
    EXPECT_TRUE(Rider()->isFly);
}

TEST_F(TutorialFlow, OnTheBirdADragToTheRightSteersItToTheRight) {
    Launch(std::string(kLeapAndLand) +
           "10.0 press 540 900\n"
           "10.1 move 640 900\n"
           "10.2 move 740 900\n"
           "10.3 move 840 900\n"
           "10.6 release\n");
    StartTutorial();
    ASSERT_TRUE(RunUntilState(TutorialState::Ride, 9.5f));
    MountAnimalController* bird = Rider()->mountAnimal.Get();
    ASSERT_NE(bird, nullptr);
    EXPECT_NEAR(bird->transform()->forward().x, 0.0f, 0.01f);
    RunUntil(10.6f);
    // How far a drag turns is the steering's tuning (settings.json); here only that it turns, and which way.
    EXPECT_GT(bird->transform()->forward().x, 0.002f);
}
