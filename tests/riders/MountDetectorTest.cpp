// The mount detector's choice of landing target from its enter, stay and exit reports, and its marker.
#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/render/MeshRenderer.h"
#include "riders/MountDetector.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

// The tests call the detector's enter, stay and exit reports themselves, so the order in which the
// animals come and go is fixed by each test.
class Detector : public RaceSceneFixture {
  protected:
    Detector() {
        rider = Rider(true, {0, 0, 0});
        a = Animal({-5, 0, 20});
        b = Animal({5, 0, 20});
        Frames(1);
        rider->StartLevel(level->transform());
        detector = rider->mountDetector.Get();
        // Set by hand instead of through ThrowCharacter, so the rider counts as flying yet keeps
        // its mountAnimal, which the test of ridden animals needs.
        rider->isFly = true;
    }
    static engine::Collider& Body(MountAnimalController* animal) { return *animal->characterController; }
    bool Glows(MountAnimalController* animal) const {
        return animal->meshRenderer()->material() == settings->animalCatch;
    }

    PlayerMovement* rider = nullptr;
    MountAnimalController* a = nullptr;
    MountAnimalController* b = nullptr;
    MountDetector* detector = nullptr;
};

TEST_F(Detector, TheLatestFreeAnimalToEnterTakesTheSelection) {
    ASSERT_TRUE(detector);
    detector->OnTriggerEnter(Body(a));
    EXPECT_EQ(detector->GetMount(), a);
    EXPECT_TRUE(Glows(a));
    // No exit of a comes first: the new selection itself has to give a its own material back.
    detector->OnTriggerEnter(Body(b));
    EXPECT_EQ(detector->GetMount(), b);
    EXPECT_TRUE(Glows(b));
    EXPECT_FALSE(Glows(a));
}

TEST_F(Detector, TheSelectedAnimalLeavingDropsItAndOneStillInsideTakesItAtItsNextStay) {
    detector->OnTriggerEnter(Body(a));
    detector->OnTriggerEnter(Body(b));
    detector->OnTriggerExit(Body(a));  // not the selection: nothing changes
    EXPECT_EQ(detector->GetMount(), b);
    detector->OnTriggerStay(Body(a));  // there is a selection: a stays unselected
    EXPECT_EQ(detector->GetMount(), b);
    // The exit only clears the selection. It does not look for another animal inside, so a has to
    // wait for its next stay.
    detector->OnTriggerExit(Body(b));
    MountAnimalController* none = nullptr;
    EXPECT_FALSE(detector->TryGetMount(none));
    EXPECT_FALSE(Glows(b));
    detector->OnTriggerStay(Body(a));
    EXPECT_EQ(detector->GetMount(), a);
}

TEST_F(Detector, RiddenAnimalsAndOtherTagsAreIgnored) {
    detector->OnTriggerEnter(Body(a));
    detector->OnTriggerEnter(Body(rider->mountAnimal.Get()));  // its own animal still carries it
    EXPECT_EQ(detector->GetMount(), a);
    // Tagged "Block" by default, while the detector's tag in the test settings is "Animal".
    engine::GameObject* block = Obstacle({0, 0, 10}, {1, 1, 1});
    detector->OnTriggerEnter(*block->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(detector->GetMount(), a);
    // From here b has the right tag but a rider, so its enter must not displace a.
    b->JoinPlayer(rider);
    detector->OnTriggerEnter(Body(b));
    EXPECT_EQ(detector->GetMount(), a);
}

TEST_F(Detector, WhileTheRiderRidesEveryReportIsIgnored) {
    rider->isFly = false;
    detector->OnTriggerEnter(Body(a));
    detector->OnTriggerStay(Body(a));
    EXPECT_FALSE(detector->GetMount());
    rider->isFly = true;
    detector->OnTriggerEnter(Body(a));
    // The selection has to outlive the landing: an exit reported while riding leaves a selected.
    rider->isFly = false;
    detector->OnTriggerExit(Body(a));
    EXPECT_EQ(detector->GetMount(), a);
}

TEST_F(Detector, TheMarkerShowsExactlyWhileTheRiderFlies) {
    // The marker is switched during a frame, not when isFly is assigned, so each change needs one
    // frame before it is checked.
    Frames(1);
    EXPECT_TRUE(detector->projector->activeSelf());
    rider->isFly = false;
    Frames(1);
    EXPECT_FALSE(detector->projector->activeSelf());
}

}  // namespace
