// The smoothed follower and the rider's body trigger.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "riders/CustomCameraFollow.h"
#include "riders/PlayerMesh.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;
using Vexhollow::Camera::CustomCameraFollow;

namespace {

// Each test gets a fresh fixture, so the follower starts at the origin and its position after a
// frame is the distance covered. The last test uses only the race scene and drives a rider
// instead.
class Follow : public RaceSceneFixture {
  protected:
    Follow() {
        auto& world = engine::World::Current();
        followed = world.CreateGameObject("Followed");
        // A different value on each axis, so a mixed-up axis shows in the expected numbers.
        followed->transform()->SetPosition({12, 6, 24});
        follower = world.CreateGameObject("Follower")->AddComponent<CustomCameraFollow>();
        follower->ToFollow = followed;
    }
    glm::vec3 Where() const { return follower->transform()->position(); }
    engine::GameObject* followed = nullptr;
    CustomCameraFollow* follower = nullptr;
};

TEST_F(Follow, EachFrameCoversSpeedTimesFrameTimeOfTheWayAndSnapsWhenThatReachesOne) {
    // One frame covers 5 * 1/60 = 1/12 of the way: x goes from 0 to 12/12 = 1 and z to 24/12 = 2.
    follower->Speed = 5;  // 1/12 of the way at 60 Hz
    Frames(1);
    EXPECT_NEAR(Where().x, 1, 1e-4f);
    EXPECT_NEAR(Where().z, 2, 1e-4f);
    // 60 * 1/60 = 1, so one frame lands on the target plus offset: y = 6 + 1 = 7, z = 24 - 2 = 22.
    follower->Speed = 60;
    follower->offset = {0, 1, -2};
    Frames(1);
    EXPECT_NEAR(Where().y, 7, 1e-4f);
    EXPECT_NEAR(Where().z, 22, 1e-4f);
}

TEST_F(Follow, KeepingToTheGroundIgnoresTheHeightOfTheFollowedAndOfTheOffset) {
    follower->Speed = 60;
    follower->offset = {0, 3, 0};
    // Without this flag the same step would end at y = 6 + 3 = 9; x still reaches 12.
    follower->isSetYReset = true;
    Frames(1);
    EXPECT_NEAR(Where().y, 0, 1e-5f);
    EXPECT_NEAR(Where().x, 12, 1e-4f);
}

TEST_F(Follow, WithNothingToFollowNothingMoves) {
    follower->ToFollow = nullptr;
    Frames(3);
    EXPECT_EQ(Where(), glm::vec3(0));
}

// A "Block" kills only during the race, a living and unfinished rider, once.
TEST_F(Follow, ABlockKillsOnlyARacingLivingUnfinishedRider) {
    PlayerMovement* rider = Rider(true, {0, 0, 0});
    Frames(1);
    PlayerMesh* body = rider->playerMesh();
    ASSERT_TRUE(body);
    // Both obstacles stand far from the rider at the origin; the contacts come from calling the
    // handler directly.
    engine::GameObject* block = Obstacle({0, 0, 50}, {1, 1, 1});
    engine::GameObject* fence = Obstacle({0, 0, 60}, {1, 1, 1}, "Fence");
    auto& blockCollider = *block->GetComponent<engine::BoxCollider>();
    body->OnTriggerEnter(blockCollider);
    EXPECT_TRUE(rider->Alive()) << "before the race";
    StartRace();
    body->OnTriggerEnter(*fence->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(rider->Alive()) << "another tag";
    // The race runs and the rider lives, so only the finished state can stop this contact from
    // killing.
    rider->SetFinished(true);
    body->OnTriggerEnter(blockCollider);
    EXPECT_TRUE(rider->Alive()) << "finished";
    rider->SetFinished(false);
    body->OnTriggerEnter(blockCollider);
    EXPECT_FALSE(rider->Alive());
    EXPECT_EQ(rider->place, 1);           // the only rider: its place is the count of riders alive
    // With its only rider dead, a new count would give 0, so a place still at 1 shows the contact
    // was ignored.
    body->OnTriggerEnter(blockCollider);  // a second contact after death changes nothing
    EXPECT_EQ(rider->place, 1);
}

}  // namespace
