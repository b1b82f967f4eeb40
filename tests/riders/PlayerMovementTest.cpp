// The rider: the leap arc, its duration rule, the landing refusals, the start and death.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "riders/MountDetector.h"
#include "tests/riders/RaceSceneFixture.h"
#include "util/MathParabola.h"

using namespace Dustvane::Script;

namespace {

// These tests drive riders through the headless scene by calling their methods directly, with no
// input script, and read back position, flags and linked objects after stepping frames.
// ThrowCharacter starts a leap and clears the mount, CatchAnimal ends it on whatever the detector
// has selected, and Die lays the rider flat by one of two paths, depending on whether it is
// mounted or in the air. A frame is stepped before the first leap or death, so positions and
// mounts are read from a scene that has already run.
class Riders : public RaceSceneFixture {
  protected:
    Riders() { Ground(); }
};

TEST_F(Riders, ALeapEnds1_5JumpDistancesAheadAtHeight1_8AfterTheLeapDuration) {
    PlayerMovement* rider = Rider(true, {2, 0, 0});
    Frames(1);
    glm::vec3 start = rider->transform()->position();
    rider->ThrowCharacter(0);
    EXPECT_TRUE(rider->isFly);
    EXPECT_FALSE(rider->mountAnimal);
    EXPECT_TRUE(rider->animator->GetBool("Throw"));
    // The leap keeps x, ends at a fixed height and covers 45 in z, which is 1.5 times a jump
    // distance of 30.
    glm::vec3 end{2, 1.8f, start.z + 45};
    float highest = 0;              // above the straight line from start to end
    // 57 frames at 1/60 s stay just short of the 1 s leap, so the rider must not have arrived yet;
    // the 12 frames of the later 0.2 s carry it past the end.
    for (int i = 0; i < 57; ++i) {  // 0.95 s
        Frames(1);
        glm::vec3 p = rider->transform()->position();
        // Progress is taken from z rather than from time, so the height is compared with the point
        // of the straight line directly below the rider.
        float t = (p.z - start.z) / 45;
        highest = std::max(highest, p.y - (start.y + (end.y - start.y) * t));
    }
    EXPECT_LT(rider->transform()->position().z, end.z - 1e-3f);
    EXPECT_NEAR(highest, 1, 0.02f);  // playerJumpHeight at the middle of the arc
    Seconds(0.2f);
    glm::vec3 p = rider->transform()->position();
    EXPECT_NEAR(p.x, end.x, 1e-3f);
    EXPECT_NEAR(p.y, end.y, 1e-3f);
    EXPECT_NEAR(p.z, end.z, 1e-3f);
    // No race has been started here; during a race a rider that misses its landing drops after a
    // hover instead.
    Seconds(1);
    EXPECT_NEAR(rider->transform()->position().y, 1.8f, 1e-3f);  // it hangs there, still flying
    EXPECT_TRUE(rider->isFly);
}

TEST_F(Riders, ALeapDurationGivenOnceIsTheRidersDurationForLaterLeaps) {
    PlayerMovement* rider = Rider(true, {0, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(rider->jumpDuration(), 1);
    rider->ThrowCharacter(5);
    EXPECT_FLOAT_EQ(rider->jumpDuration(), 5);
    // Passing 0 means "keep the current duration", so the 5 s given before still applies.
    rider->ThrowCharacter(0);
    EXPECT_FLOAT_EQ(rider->jumpDuration(), 5);
    float z = rider->transform()->position().z;
    Seconds(4);
    // A loose lower bound, well under the 45 of a whole leap: it shows movement without fixing the
    // pace.
    EXPECT_GT(rider->transform()->position().z, z + 10);
    EXPECT_TRUE(rider->jumpSequence.IsActive());  // still on its way after 4 s
}

// Leaves the rider in the air with three animals to choose from: the one it just left, one
// carrying another rider, and a free one.
class Landing : public Riders {
  protected:
    Landing() {
        rider = Rider(true, {0, 0, 0});
        other = Rider(true, {8, 0, 0});
        free = Animal({-8, 0, 20});
        Frames(1);
        rider->StartLevel(level->transform());
        // Must be read before the throw, which empties mountAnimal.
        first = rider->mountAnimal.Get();
        rider->ThrowCharacter(0);
    }
    // Sets the detector's choice by hand. The tests call CatchAnimal with no frame in between, so
    // no detector update can replace it.
    void Select(MountAnimalController* animal) { rider->mountDetector->selectMount = animal; }

    PlayerMovement* rider = nullptr;
    PlayerMovement* other = nullptr;
    MountAnimalController* free = nullptr;
    MountAnimalController* first = nullptr;
};

TEST_F(Landing, TheRiderLandsAtOnceOnAFreeSelectedAnimal) {
    ASSERT_TRUE(rider->mountDetector);
    Select(free);
    // The checks down to the dust run without stepping a frame, so the landing has to take full
    // effect inside this call.
    rider->CatchAnimal();
    EXPECT_EQ(rider->mountAnimal.Get(), free);
    EXPECT_TRUE(free->isFull);
    EXPECT_FALSE(rider->isFly);
    EXPECT_FALSE(rider->animator->GetBool("Throw"));
    EXPECT_TRUE(rider->animalCrashDetector->activeSelf());
    EXPECT_FALSE(rider->jumpSequence.IsActive());
    ASSERT_TRUE(rider->landingDust());
    EXPECT_NEAR(rider->landingDust()->transform()->position().z, free->transform()->position().z + 3, 1e-3f);
    Seconds(0.5f);  // after the squash of the landing
    EXPECT_NEAR(rider->transform()->position().z, free->placeLocation->position().z, 1e-3f);
}

TEST_F(Landing, TheRiderRefusesTheAnimalJustLeftAndAnAnimalWithARider) {
    struct Case {
        const char* what;
        MountAnimalController* animal;
    };
    // One rider serves all three cases, which works because a refusal leaves it flying and
    // unmounted for the next.
    for (Case c : {Case{"the animal just left", first}, Case{"a ridden animal", other->mountAnimal.Get()},
                   Case{"no selection", nullptr}}) {
        Select(c.animal);
        rider->CatchAnimal();
        EXPECT_TRUE(rider->isFly) << c.what;
        EXPECT_FALSE(rider->mountAnimal) << c.what;
    }
}

TEST_F(Landing, TheAnimalLeftCanBeCaughtAgainAfterALandingElsewhere) {
    Select(free);
    rider->CatchAnimal();
    // This second leap makes `free` the animal just left, which lifts the refusal from `first`.
    rider->ThrowCharacter(0);
    Select(first);
    rider->CatchAnimal();
    EXPECT_EQ(rider->mountAnimal.Get(), first);
}

TEST_F(Landing, ALandingEndsAtScale1_5) {
    Select(free);
    rider->CatchAnimal();
    Seconds(0.5f);
    EXPECT_NEAR(free->transform()->localScale().y, 1.5f, 1e-4f);
}

TEST_F(Riders, ARiderDyingMountedLiesFlatAtHeight2AndItsAnimalIsDestroyed) {
    PlayerMovement* rider = Rider(false, {0, 0, 0});
    Frames(1);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<MountAnimalController> animal = rider->mountAnimal;
    rider->Die();
    Frames(1);
    EXPECT_FALSE(rider->Alive());
    EXPECT_FALSE(animal);
    EXPECT_NEAR(rider->transform()->position().y, 2, 1e-4f);
    EXPECT_NEAR(rider->transform()->eulerAngles().x, 90, 0.01f);
    EXPECT_FALSE(rider->animalCrashDetector->activeSelf());
}

TEST_F(Riders, TheWildWarningGoesWithTheAnimalWhenTheSelfPlayerDies) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(self->indicatorWarning);
    // The warning starts hidden, so it is shown first; otherwise the final check would pass even
    // if Die did nothing to it.
    self->indicatorWarning->SetActive(true);
    self->Die();
    Frames(1);
    EXPECT_FALSE(self->indicatorWarning->activeSelf());
}

// The leap stops where the rider died, and the body falls straight down to the ground and lies there, still
// counted as flying; the animal it left runs on without a rider.
TEST_F(Riders, ARiderDyingInTheAirFallsToTheGroundAndLeavesTheAnimalItLeftRunning) {
    PlayerMovement* rider = Rider(true, {0, 0, 0});
    Frames(1);
    engine::Ref<MountAnimalController> animal = rider->mountAnimal;
    rider->ThrowCharacter(0);
    // 20 frames are a third of the 1 s leap, so the rider is well up in its arc when it dies.
    Frames(20);
    glm::vec3 at = rider->transform()->position();
    ASSERT_GT(at.y, 2.0f);
    rider->Die();
    Frames(2);
    // Unlike a death in the saddle, this one must not destroy the animal, since the throw had
    // already parted them.
    EXPECT_TRUE(animal);
    EXPECT_LT(rider->transform()->position().y, at.y) << "it falls at once";
    Seconds(3);
    glm::vec3 lying = rider->transform()->position();
    EXPECT_NEAR(lying.x, at.x, 1e-4f);
    EXPECT_NEAR(lying.z, at.z, 1e-4f);
    EXPECT_NEAR(lying.y, PlayerMovement::kLyingHeight, 1e-4f);
    EXPECT_NEAR(rider->transform()->eulerAngles().x, 90, 0.01f);
    EXPECT_TRUE(rider->isFly);
    Seconds(1);
    EXPECT_NEAR(rider->transform()->position().y, PlayerMovement::kLyingHeight, 1e-4f) << "and stays there";
}

TEST_F(Riders, InitTwiceGivesOneStartingAnimal) {
    PlayerMovement* rider = Rider(true, {0, 0, 0});
    rider->Init(rider->transform());
    Frames(1);
    // The exact count holds because this test adds no other rider or animal.
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<MountAnimalController>().size(), 1u);
}

TEST_F(Riders, RidersGetTheirColourMarkerAndTheSelfPlayerItsHiddenWarning) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    PlayerMovement* bot = Rider(true, {5, 0, 0});
    Frames(2);
    ASSERT_TRUE(self->colorIndicator());
    ASSERT_TRUE(bot->colorIndicator());
    EXPECT_NE(self->colorIndicator()->name().find("Blue"), std::string::npos);
    EXPECT_NE(bot->colorIndicator()->name().find("Red"), std::string::npos);
    // The bot stands at x = 5 and the self player at 0, so this shows the marker sits at its own
    // rider.
    EXPECT_NEAR(bot->colorIndicator()->transform()->position().x, 5, 1e-3f);
    ASSERT_TRUE(self->indicatorWarning);
    EXPECT_FALSE(self->indicatorWarning->activeSelf());
    // A bot has no warning object at all, whereas the self player has one that is merely inactive.
    EXPECT_FALSE(bot->indicatorWarning);
}

}  // namespace
