// The tutorial's actors in the real tutorial scene: the paced birds, the hint animations on the panel
// "Tutorial" and the driver that outlives the scene.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/MountTutorialController.h"

using Dustvane::Script::MountAnimalController;

class TutorialActors : public TutorialFixture {
  protected:
    void SetUp() override {
        Launch();
        StartTutorial();
        Frames(5);
    }
};

namespace {

glm::vec2 Ground(const glm::vec3& p) {
    return {p.x, p.z};
}

struct PaceCase {
    const char* name;
    float minDistance, maxDistance;
    bool riderWalks;
    bool runs;      // "Run2"
    bool moves;     // the bird moves over the ground
    float aimedAt;  // the pace it eases toward (when it moves)
    float rate;     // how fast it eases, per second
};

}  // namespace

// The first bird stands 22 units ahead of the rider; the distances put it near, far or in between.
TEST_F(TutorialActors, ABirdPacesAgainstTheRiderNearFarAndInBetween) {
    const PaceCase cases[] = {
        {"near", 100, 200, false, true, true, 2.0f, 5.0f},
        {"far", 1, 5, false, true, true, 6.0f, 5.0f},
        {"between, the rider stands", 5, 100, false, false, false, 0.0f, 0.0f},
        {"between, the rider walks", 5, 100, true, true, true, 6.0f, 2.0f},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh tutorial for each case
        auto birds = engine::World::Current().FindObjectsOfType<MountTutorialController>();
        ASSERT_FALSE(birds.empty());
        MountTutorialController* bird = birds.front();
        bird->minDistance = c.minDistance;
        bird->maxDistance = c.maxDistance;
        bird->minSpeed = 2;
        bird->maxSpeed = 6;
        if (c.riderWalks) Body()->IsMove(true);
        glm::vec2 before = Ground(bird->transform()->position());
        Frames(10);
        // Each physics step closes rate × dt of the gap to the aimed-at pace.
        const float from = bird->speed();
        int steps = 0;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            steps += app->fixedStepsLastFrame();
        }
        const float kept =
            std::pow(1.0f - c.rate * engine::Time::fixedDeltaTime(), static_cast<float>(steps));
        EXPECT_NEAR(bird->speed(), c.aimedAt + (from - c.aimedAt) * kept, 0.01f)
            << "from " << from << " over " << steps << " steps";
        Frames(20);
        glm::vec2 after = Ground(bird->transform()->position());
        auto* animator = bird->GetComponent<MountAnimalController>()->animator();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetBool("Run2"), c.runs);
        if (c.moves) {
            EXPECT_GT(after.y - before.y, 0.5f);  // along its forward, +z
            EXPECT_NEAR(bird->speed(), c.aimedAt, c.aimedAt * 0.2f);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(bird->speed(), 0.0f);
        }
    }
}

// Between the two distances a bird keeps step with the rider: when the rider stops walking it stops at
// once, at whatever pace it had reached.
TEST_F(TutorialActors, ABirdBetweenTheDistancesStopsWhenTheRiderStops) {
    auto birds = engine::World::Current().FindObjectsOfType<MountTutorialController>();
    ASSERT_FALSE(birds.empty());
    MountTutorialController* bird = birds.front();
    bird->minDistance = 5;
    bird->maxDistance = 100;
    bird->maxSpeed = 6;
    Body()->IsMove(true);
    Frames(60);
    ASSERT_GT(bird->speed(), 3.0f);
    Body()->IsMove(false);
    Frames(1);
    glm::vec2 stopped = Ground(bird->transform()->position());
    Frames(30);
    EXPECT_EQ(Ground(bird->transform()->position()), stopped);
    EXPECT_FALSE(bird->GetComponent<MountAnimalController>()->animator()->GetBool("Run2"));
}

TEST_F(TutorialActors, OnceTheRiderRidesTheOtherBirdsAreLeftAlone) {
    auto birds = engine::World::Current().FindObjectsOfType<MountTutorialController>();
    ASSERT_FALSE(birds.empty());
    MountTutorialController* bird = birds.front();
    bird->minDistance = 100;  // near: it would run
    bird->maxDistance = 200;
    TutorialController::Instance->status = TutorialState::Ride;
    glm::vec2 before = Ground(bird->transform()->position());
    Frames(60);
    EXPECT_EQ(Ground(bird->transform()->position()), before);
    EXPECT_EQ(bird->speed(), 0.0f);
}

TEST_F(TutorialActors, ASecondReleaseHintWhileOneRunsChangesNothing) {
    Hints()->PlayHandPickUp(1);
    EXPECT_EQ(HintText(), "Release");
    Frames(20);
    glm::vec3 moved = HandPosition();
    ASSERT_NE(moved, TutorialPanel::kCentre);
    Hints()->PlayHandPickUp(1);
    EXPECT_EQ(HandPosition(), moved);  // not put back to the centre: the animation was not restarted
    EXPECT_EQ(HintText(), "Release");
    Frames(1);
    EXPECT_GT(glm::distance(HandPosition(), TutorialPanel::kCentre),
              glm::distance(moved, TutorialPanel::kCentre));

    Hints()->StopHandPickUp();
    EXPECT_FALSE(Hints()->pickUpHintRunning());
    EXPECT_EQ(HandPosition(), TutorialPanel::kCornerPoint);
}

TEST_F(TutorialActors, WithTimeStoppedThePressHintMovesAndTheReleaseHintStandsStill) {
    engine::Time::SetTimeScale(0);
    Hints()->PlayHandPress(1);
    glm::vec3 start = HandPosition();
    EXPECT_EQ(start, TutorialPanel::kCornerPoint);
    Frames(20);
    EXPECT_GT(glm::distance(HandPosition(), start), 10.0f);

    Hints()->PlayHandPickUp(1);
    glm::vec3 held = HandPosition();
    EXPECT_EQ(held, TutorialPanel::kCentre);
    Frames(20);
    EXPECT_EQ(HandPosition(), held);
}

TEST_F(TutorialActors, TheDriverIsOneAndASecondCopyRemovesItself) {
    TutorialController* driver = TutorialController::Instance;
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->playerTutorialController.Get(), StepLogic());
    engine::GameObject* second = engine::World::Current().CreateGameObject("SecondDriver");
    second->AddComponent<TutorialController>();
    Frames(1);
    EXPECT_EQ(TutorialController::Instance, driver);
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<TutorialController>().size(), 1u);
}

// The hint names the device in the player's hands and changes when the player changes device; a finger and a
// mouse keep the touch wording.
TEST_F(TutorialActors, TheHintNamesTheDeviceInThePlayersHands) {
    Hints()->PlayHandPress(1);
    EXPECT_EQ(HintText(), "Press");
    engine::Input::InjectKey("Space");
    engine::Input::InjectKeyUp("Space");
    Frames(1);
    EXPECT_EQ(HintText(), "Press Space");
    Hints()->PlayHandHold();
    EXPECT_EQ(HintText(), "Hold Space");

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    engine::Input::HandleEvent(pad);
    Frames(1);
    EXPECT_EQ(HintText(), "Hold A");

    engine::Input::InjectPress({540, 900});
    engine::Input::InjectRelease();
    Frames(1);
    EXPECT_EQ(HintText(), "Hold") << "back on the screen, the touch wording";
}
