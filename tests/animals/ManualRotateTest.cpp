// The damped steering: damping, the ±45° clamp, scaling by frame time and the 0.2 s easing back to rest.
#include <gtest/gtest.h>

#include <cmath>

#include "animals/ManualRotate.h"
#include "engine/core/Math.h"
#include "tests/riders/RaceSceneFixture.h"

namespace {

class Steering : public RaceSceneFixture {
  protected:
    Steering() {
        engine::GameObject* animal = engine::World::Current().CreateGameObject("Steered", level->transform());
        rotate = animal->AddComponent<ManualRotate>();
        rotate->SetIsActive(true);
        rotate->SetMultiplier(1);
        rotate->SetDamping(10);
        Frames(1);  // Start: the rest timer is made
    }
    // The heading in (-180, 180].
    float Heading() const { return engine::math::DeltaAngle(0, rotate->transform()->localEulerAngles().y); }
    void SetHeading(float y) { rotate->transform()->SetLocalEulerAngles({0, y, 0}); }

    ManualRotate* rotate = nullptr;
};

TEST_F(Steering, APendingTurnIsAppliedAShareAFrameSetByTheDamping) {
    rotate->RotateA(glm::vec2(20, 0));
    Frames(1);
    EXPECT_NEAR(Heading(), 20 * (1 - std::exp(-1.0f / 6)), 0.05f);  // about 15.4 % of the turn
    Frames(11);
    EXPECT_NEAR(Heading(), 20 * (1 - std::exp(-2.0f)), 0.1f);  // about 86 % after 12 frames
}

TEST_F(Steering, DampingOfZeroNeverTurnsAndANegativeOneTurnsAtOnce) {
    struct Case {
        float damping;
        int frames;
        float heading;
    };
    for (Case c : {Case{0, 30, 0}, Case{-1, 1, 20}}) {
        SetHeading(0);
        rotate->StopRotation();
        rotate->SetDamping(c.damping);
        rotate->RotateA(glm::vec2(20, 0));
        Frames(c.frames);
        EXPECT_NEAR(Heading(), c.heading, 0.01f) << "damping " << c.damping;
    }
}

TEST_F(Steering, TheHeadingStopsAt45AndTheRestOfThePendingTurnIsLost) {
    rotate->RotateA(glm::vec2(60, 0));
    rotate->SnapToTarget();
    EXPECT_NEAR(Heading(), 45, 0.01f);
    Frames(30);
    EXPECT_NEAR(Heading(), 45, 0.01f);
    rotate->RotateA(glm::vec2(-10, 0));
    rotate->SnapToTarget();
    EXPECT_NEAR(Heading(), 35, 0.01f);  // the 15° beyond the limit did not wait to be applied
}

TEST_F(Steering, AHeadingBeyondTheLimitSetFromOutsideIsPulledBackToIt) {
    SetHeading(-60);  // a wild veer, say
    Frames(1);
    EXPECT_NEAR(rotate->transform()->localEulerAngles().y, 315, 0.01f);
    SetHeading(80);
    Frames(1);
    EXPECT_NEAR(Heading(), 45, 0.01f);
}

TEST_F(Steering, ScaleByTimeTurnsByDragTimesFrameTime) {
    rotate->SetScaleByTime(true);
    rotate->RotateA(glm::vec2(60, 0));  // one frame of 1/60 s: one degree
    rotate->SnapToTarget();
    EXPECT_NEAR(Heading(), 1, 0.01f);
}

TEST_F(Steering, SwitchedOffTheSteeringIgnoresDragButStillEasesBack) {
    engine::World& world = engine::World::Current();
    const size_t walked = world.runningCount(engine::Component::kUpdateHook);
    rotate->SetIsActive(false);
    EXPECT_EQ(world.runningCount(engine::Component::kUpdateHook), walked - 1)
        << "switched off, it has no frame step";
    rotate->RotateA(glm::vec2(20, 0));
    rotate->SnapToTarget();  // applies nothing: nothing was added
    EXPECT_NEAR(Heading(), 0, 0.01f);
    SetHeading(30);
    for (int i = 0; i < 13; ++i) {
        rotate->RotateA(glm::vec2(0, 0));
        Frames(1);
    }
    EXPECT_LT(Heading(), 29);
    rotate->SetIsActive(true);
    EXPECT_EQ(world.runningCount(engine::Component::kUpdateHook), walked);
    rotate->RotateA(glm::vec2(20, 0));
    const float before = Heading();
    Frames(1);
    EXPECT_GT(Heading(), before) << "switched on again, it turns in the next frame";
}

TEST_F(Steering, ARestingFingerEasesTowardTheDefaultOnceEvery0_2SecondsAndAMovingOnePostponesIt) {
    rotate->SetIsActive(false);  // no damping step in between: only the easing moves the heading
    SetHeading(30);
    std::vector<int> steps;  // frames on which the heading changed
    float last = Heading();
    auto rest = [&](int frames, int offset) {
        for (int i = 0; i < frames; ++i) {
            rotate->RotateA(glm::vec2(0, 0));
            if (Heading() != last) steps.push_back(offset + i);
            last = Heading();
            Frames(1);
        }
    };
    rest(60, 0);
    // The first call arms the timer; then a step every 12 frames (0.2 s), not every frame.
    ASSERT_EQ(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 12, 1);
    EXPECT_NEAR(last, 30 * std::pow(5.0f / 6.0f, 4), 0.3f);  // a sixth of the way per step at 60 Hz

    steps.clear();
    rotate->RotateA(glm::vec2(3, 0));  // the finger moves once
    Frames(1);
    rest(30, 1);
    ASSERT_FALSE(steps.empty());
    EXPECT_GE(steps.front(), 12);
}

}  // namespace
