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

// The same race played with the pointer or with the Space key.
const char* const kPointerScript =
    "# arm, leap, then hold until the end\n"
    "1.00 press 540 500\n"
    "1.30 release\n"
    "1.50 press 540 500\n";
const char* const kSpaceScript =
    "1.00 keydown Space\n"
    "1.30 keyup Space\n"
    "1.50 keydown Space\n";

class ScriptedRace : public RaceSceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    ScriptedRace() : RaceSceneFixture(GetParam()) {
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

TEST_P(ScriptedRace, ArmLeapLandThenCrash) {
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

INSTANTIATE_TEST_SUITE_P(PointerOrSpace, ScriptedRace, ::testing::Values(kPointerScript, kSpaceScript),
                         [](const auto& info) { return info.param == kPointerScript ? "Pointer" : "Space"; });

}  // namespace

// A leap that ends over an empty stretch of the race: the rider hangs a moment at the arc's end, drops to the
// ground and is out there; its detector is done with it.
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

TEST_F(EmptyStretch, ARiderWhoseLeapEndsOverNothingFallsToTheGroundAndIsOutThere) {
    settings->missedLandingHover = 1.2f;  // the hover is the designers' to set
    Frames(1);
    StartRace();
    self->StartLevel(level->transform());
    self->ThrowCharacter(0);
    Seconds(1.0f + settings->missedLandingHover - 0.1f);  // the arc, then the moment it hangs
    ASSERT_TRUE(self->Alive());
    EXPECT_TRUE(self->isFly);
    EXPECT_NEAR(self->transform()->position().y, PlayerMovement::kLeapEndHeight, 1e-3f);

    // The drop: lower on every frame, alive until it meets the ground.
    float last = self->transform()->position().y;
    int fallFrames = 0;
    for (; fallFrames < 120 && self->Alive(); ++fallFrames) {
        Frames(1);
        float y = self->transform()->position().y;
        EXPECT_LE(y, last + 1e-4f);
        last = y;
    }
    ASSERT_FALSE(self->Alive()) << "still in the air 2 s after the arc";
    EXPECT_GT(fallFrames, 15) << "the fall is seen, not a jump cut";
    EXPECT_NEAR(self->transform()->position().y, PlayerMovement::kLyingHeight, 1e-3f) << "dead on the ground";
    EXPECT_TRUE(bot->Alive());

    // An animal running under the fallen rider is not picked or lit, and the marker is gone.
    glm::vec3 at = self->transform()->position();
    MountAnimalController* passing = Animal({at.x, 0, at.z - 6});
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        EXPECT_FALSE(self->mountDetector->projector->activeSelf());
        EXPECT_FALSE(self->mountDetector->selectMount);
        EXPECT_NE(passing->meshRenderer()->material(), settings->animalCatch);
    }
    EXPECT_GT(passing->transform()->position().z, at.z + 3) << "the animal passed under the rider";
}

TEST_F(EmptyStretch, OutsideARaceALeapStillHangs) {
    Frames(1);
    self->ThrowCharacter(0);
    Seconds(1.0f + settings->missedLandingHover + 2.0f);
    EXPECT_TRUE(self->Alive());
    EXPECT_TRUE(self->isFly);
    EXPECT_NEAR(self->transform()->position().y, PlayerMovement::kLeapEndHeight, 1e-3f);
}
