// A race played from an input script, headless, with real physics: the arming press, its release (a leap),
// holding through the flight (a landing on the animal the detector selects), then a crash into a "Block".
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "riders/MountDetector.h"
#include "riders/PlayerController.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

class ScriptedRace : public RaceSceneFixture {
  protected:
    ScriptedRace()
        : RaceSceneFixture(
              "# arm, leap, then hold until the end\n"
              "1.00 press 540 500\n"
              "1.30 release\n"
              "1.50 press 540 500\n") {
        Ground();
        self = Rider(false, {0, 0, 0});
        // A file of free animals straight ahead: the leap passes over several of them.
        for (float z = 20; z <= 60; z += 5)
            field.emplace_back(Animal({0, 0, z}));
        // A wall across the track far ahead; the landed animal runs into it.
        wall = Obstacle({0, 2, 140}, {80, 4, 1});
    }

    PlayerMovement* self = nullptr;
    std::vector<engine::Ref<MountAnimalController>> field;
    engine::GameObject* wall = nullptr;
};

TEST_F(ScriptedRace, ArmLeapLandThenCrash) {
    Frames(1);
    engine::Ref<MountAnimalController> start = self->mountAnimal;
    Seconds(0.5f);
    StartRace();
    self->StartLevel(level->transform());  // as the level manager starts every rider
    Seconds(0.6f);                         // 1.1 s: the arming press
    EXPECT_TRUE(self->GetComponent<PlayerController>()->isFirst);
    EXPECT_EQ(self->mountAnimal, start);

    Seconds(0.25f);  // 1.35 s: released: in the air, the starting animal left to run free
    ASSERT_TRUE(self->isFly);
    EXPECT_FALSE(start->isFull);

    // Held from 1.5 s: the rider lands on the first free animal the detector selects.
    MountAnimalController* landed = nullptr;
    for (int i = 0; i < 90 && !landed; ++i) {
        Frames(1);
        if (!self->isFly) landed = self->mountAnimal.Get();
    }
    ASSERT_TRUE(landed) << "no landing within 1.5 s of holding";
    EXPECT_NE(landed, start.Get());
    EXPECT_EQ(self->mountDetector->GetMount(), landed);
    EXPECT_TRUE(landed->isFull);
    EXPECT_NE(landed->meshRenderer()->material(), settings->animalCatch) << "the landing takes the glow away";
    EXPECT_TRUE(self->Alive());

    // Still holding: the rider rides on until its animal meets the wall.
    for (int i = 0; i < 60 * 10 && self->Alive(); ++i)
        Frames(1);
    ASSERT_FALSE(self->Alive()) << "the rider never reached the wall";
    Frames(1);
    EXPECT_NEAR(self->transform()->position().y, 2, 1e-4f);
    EXPECT_NEAR(self->transform()->eulerAngles().x, 90, 0.01f);
    EXPECT_FALSE(self->mountAnimal) << "the animal ridden into the wall is destroyed";
    Seconds(1.1f);  // the self player's result comes 1 s later
    EXPECT_FALSE(levels->isGameStart) << "the only rider died: the race is over";
    EXPECT_EQ(self->place, 1);
}

}  // namespace

// A leap that ends over an empty stretch of the race: the rider hangs at the arc's end for a while, waiting
// for an animal to pass beneath, then falls and is out; a landing in time keeps it in the race.
class EmptyStretch : public RaceSceneFixture {
  protected:
    EmptyStretch() {
        Ground();
        self = Rider(false, {0, 0, 0});
        bot = Rider(true, {6, 0, 0});
    }
    PlayerMovement* self = nullptr;
    PlayerMovement* bot = nullptr;
};

TEST_F(EmptyStretch, ARiderHangingWithNothingToLandOnFallsAndIsPlaced) {
    Frames(1);
    StartRace();
    self->ThrowCharacter(0);
    Seconds(1.0f + PlayerMovement::kMissedLandingTimeOut - 0.2f);  // the arc, then nearly the whole wait
    EXPECT_TRUE(self->Alive());
    EXPECT_TRUE(self->isFly);
    Seconds(0.4f);
    EXPECT_FALSE(self->Alive()) << "still hanging after the wait";
    EXPECT_TRUE(bot->Alive());
}

TEST_F(EmptyStretch, OutsideARaceALeapStillHangs) {
    Frames(1);
    self->ThrowCharacter(0);
    Seconds(1.0f + PlayerMovement::kMissedLandingTimeOut + 1.0f);
    EXPECT_TRUE(self->Alive());
    EXPECT_TRUE(self->isFly);
}
