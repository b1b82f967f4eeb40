// The character mover's collide and slide: walls, ground, steps, layers and its collision detection switch.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"

using namespace engine;
using engine::test::PhysicsFixture;

namespace {

using MoverTest = PhysicsFixture;

TEST_F(MoverTest, SlidesAlongAWallItRunsIntoAtAnAngle) {
    Ground();
    Box("Wall", {2.0f, 1.0f, 0.0f}, {1, 2, 40});  // its face at x = 1.5
    CharacterMover* mover = Mover("Mover", {0, 0, 0});

    // Diagonally into the wall, pulled down as a runner is.
    CollisionFlags last = CollisionFlags::None;
    for (int i = 0; i < 60; ++i) {
        Time::BeginFrame(kFixedDt);
        last = mover->Move({0.1f, -0.05f, 0.1f});
    }
    glm::vec3 p = mover->transform()->position();
    EXPECT_LE(p.x, 1.0f + 1e-3f) << "went into the wall";
    EXPECT_GT(p.x, 0.9f) << "stopped short of the wall";
    EXPECT_NEAR(p.z, 6.0f, 0.05f) << "the motion along the wall was lost";
    EXPECT_TRUE(HasFlag(last, CollisionFlags::Sides));
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, StandsOnTheGroundAndIsGroundedOnlyThere) {
    Ground();
    CharacterMover* mover = Mover("Mover", {0, 3, 0});

    MoveFrames(mover, {0, -0.2f, 0}, 5);
    EXPECT_FALSE(mover->isGrounded()) << "still 2 units up";
    MoveFrames(mover, {0, -0.2f, 0}, 20);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->transform()->position().y, 0.0f, mover->skinWidth() + 0.01f);

    // Running along the ground keeps it grounded and moves it the full distance.
    MoveFrames(mover, {0, -0.2f, 0.25f}, 20);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(mover->transform()->position().z, 5.0f, 0.01f);
    EXPECT_NEAR(mover->velocity().z, 0.25f / kFixedDt, 0.1f);

    // A step off the edge of the world: nothing below.
    mover->transform()->SetPosition({0, 10, 0});
    Time::BeginFrame(kFixedDt);
    mover->Move({0.1f, -0.1f, 0});
    EXPECT_FALSE(mover->isGrounded());
}

struct StepCase {
    float height;
    bool climbs;
};

class MoverStepTest : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MoverStepTest, ClimbsOnlyStepsNoTallerThanItsStepOffset) {
    const StepCase c = GetParam();
    Ground();
    Box("Step", {0, c.height * 0.5f, 5.0f}, {10, c.height, 4});  // front face at z = 3
    CharacterMover* mover = Mover("Mover", {0, 0, 0});
    mover->SetStepOffset(0.3f);

    MoveFrames(mover, {0, -0.1f, 0.1f}, 50);  // 5 units forward if nothing stops it
    glm::vec3 p = mover->transform()->position();
    if (c.climbs) {
        EXPECT_GT(p.z, 4.5f);
        EXPECT_NEAR(p.y, c.height, mover->skinWidth() + 0.01f);
        EXPECT_TRUE(mover->isGrounded());
    } else {
        EXPECT_NEAR(p.z, 3.0f - 0.5f, 0.05f) << "should stop against the step's face";
        EXPECT_NEAR(p.y, 0.0f, mover->skinWidth() + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, MoverStepTest,
                         ::testing::Values(StepCase{0.2f, true}, StepCase{0.29f, true}, StepCase{0.6f, false},
                                           StepCase{1.5f, false}),
                         [](const auto& info) {
                             return "Cm" + std::to_string(int(info.param.height * 100 + 0.5f));
                         });

struct LayerCase {
    int moverLayer;
    int obstacleLayer;
    bool blocked;
};

class MoverLayerTest : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

// The game's one matrix entry: layer 2 passes through layer 2 and collides with everything else.
TEST_P(MoverLayerTest, LayerTwoPassesThroughLayerTwoOnly) {
    const LayerCase c = GetParam();
    physics.IgnoreLayerCollision(2, 2);
    Ground();
    CharacterMover* other = Mover("Other", {0, 0, 3}, c.obstacleLayer);
    CharacterMover* mover = Mover("Mover", {0, 0, 0}, c.moverLayer);

    MoveFrames(mover, {0, -0.05f, 0.1f}, 60);  // 6 units through where the other one stands
    float z = mover->transform()->position().z;
    if (c.blocked)
        EXPECT_NEAR(z, 2.0f, 0.05f);
    else
        EXPECT_NEAR(z, 6.0f, 0.01f);
    EXPECT_NEAR(other->transform()->position().z, 3.0f, 1e-4f) << "a mover never pushes another";
}

INSTANTIATE_TEST_SUITE_P(Pairs, MoverLayerTest,
                         ::testing::Values(LayerCase{2, 2, false}, LayerCase{2, 0, true},
                                           LayerCase{0, 2, true}, LayerCase{0, 0, true},
                                           LayerCase{2, 6, true}),
                         [](const auto& info) {
                             return "Layer" + std::to_string(info.param.moverLayer) + "Into" +
                                    std::to_string(info.param.obstacleLayer);
                         });

// What the mover collides with follows its layer and the matrix as they change between moves.
TEST_F(MoverTest, ALayerOrMatrixChangeBetweenMovesChangesWhatStopsIt) {
    physics.IgnoreLayerCollision(2, 2);
    Ground();
    Mover("Other", {0, 0, 3}, 2);
    CharacterMover* mover = Mover("Mover", {0, 0, 0}, 0);
    MoveFrames(mover, {0, -0.05f, 0.1f}, 10);  // a move on layer 0, one unit short of the other

    mover->gameObject()->SetLayer(2);
    MoveFrames(mover, {0, -0.05f, 0.1f}, 30);
    EXPECT_NEAR(mover->transform()->position().z, 4.0f, 0.01f) << "on layer 2 it passes through";

    mover->transform()->SetPosition({0, 0, 0});
    physics.IgnoreLayerCollision(2, 2, false);
    MoveFrames(mover, {0, -0.05f, 0.1f}, 30);
    EXPECT_NEAR(mover->transform()->position().z, 2.0f, 0.05f) << "the matrix now stops layer 2 by layer 2";
}

TEST_F(MoverTest, LayerMatrixIsSymmetricAndCanBeRestored) {
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 5));
    physics.IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(5, 3));
    EXPECT_EQ(physics.CollisionMask(5) & (1u << 3), 0u);
    EXPECT_NE(physics.CollisionMask(5) & (1u << 4), 0u);
    physics.IgnoreLayerCollision(5, 3, false);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 5));

    LogCapture log;
    physics.IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(log.HasError("IgnoreLayerCollision"));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 4));
}

TEST_F(MoverTest, WithDetectionOffOthersPassThroughButItStillCollides) {
    Ground();
    CharacterMover* ghost = Mover("Ghost", {0, 0, 3});
    ghost->SetDetectCollisions(false);
    Box("Wall", {0, 1, 6.5f}, {10, 2, 1});  // face at z = 6
    CharacterMover* runner = Mover("Runner", {0, 0, 0});

    MoveFrames(runner, {0, -0.05f, 0.1f}, 45);
    EXPECT_NEAR(runner->transform()->position().z, 4.5f, 0.01f) << "the ghost should not block";
    EXPECT_FALSE(Physics::Raycast({0, 1, 1}, {0, 0, 1}, 1.8f)) << "rays pass through the ghost";

    // Sideways into a wall of its own: it still stops there.
    Box("Side", {-3, 1, 3}, {1, 2, 4});  // face at x = -2.5
    MoveFrames(ghost, {-0.1f, -0.05f, 0}, 40);
    EXPECT_NEAR(ghost->transform()->position().x, -2.0f, 0.05f) << "the ghost still stops at the wall";

    ghost->SetDetectCollisions(true);
    EXPECT_TRUE(Physics::Raycast({-2, 1, 1}, {0, 0, 1}, 1.8f));
}

TEST_F(MoverTest, FollowsItsTransformWhenGameCodeTeleportsIt) {
    Ground();
    Box("Wall", {0, 1, 20.5f}, {10, 2, 1});  // face at z = 20
    CharacterMover* mover = Mover("Mover", {0, 0, 0});
    mover->transform()->SetPosition({0, 0, 18});
    MoveFrames(mover, {0, -0.05f, 0.2f}, 20);
    EXPECT_NEAR(mover->transform()->position().z, 19.5f, 0.05f);
}

// A mover tells Bullet where it went itself; other colliders on its object and below it must still follow.
TEST_F(MoverTest, CollidersOnAndBelowAMoverFollowItsMoves) {
    Ground();
    CharacterMover* mover = Mover("Mover", {0, 0, 0});
    auto* shared = mover->gameObject()->AddComponent<BoxCollider>();
    shared->SetTrigger(true);
    GameObject* child = world.CreateGameObject("Child", mover->transform());
    child->transform()->SetLocalPosition({0, 3, 0});
    auto* below = child->AddComponent<BoxCollider>();
    below->SetTrigger(true);
    auto expectFollowing = [&](const char* when) {
        physics.SyncTransforms();  // as every query and step does first
        glm::vec3 p = mover->transform()->position();
        EXPECT_NEAR(shared->bounds().center().z, p.z, 1e-4f) << when;
        EXPECT_NEAR(below->bounds().center().z, p.z, 1e-4f) << when;
        EXPECT_NEAR(below->bounds().center().y, p.y + 3, 1e-4f) << when;
    };
    MoveFrames(mover, {0, -0.05f, 0.2f}, 10);
    ASSERT_GT(mover->transform()->position().z, 1.5f);
    expectFollowing("sharing the object");
    shared->SetEnabled(false);  // the mover is alone on its transform now
    MoveFrames(mover, {0, -0.05f, 0.2f}, 10);
    ASSERT_GT(mover->transform()->position().z, 3.5f);
    expectFollowing("alone on the object");
}

// A mover keeps its shape and object through a change of scale and a sleep (so that neither allocates): each
// time it must be the size a fresh mover of that scale is, and stop where a fresh one stops.
TEST_F(MoverTest, ScaledOrWokenAgainItIsTheSizeOfAFreshMover) {
    Ground();
    CharacterMover* mover = Mover("Mover", {0, 0, 0});
    auto expectSizeOfFresh = [&](const glm::vec3& scale, const char* when) {
        mover->transform()->SetLocalScale(scale);
        CharacterMover* fresh = Mover("Fresh", {0, 0, 0});
        fresh->transform()->SetLocalScale(scale);
        physics.SyncTransforms();
        const Bounds a = mover->bounds(), b = fresh->bounds();
        EXPECT_EQ(a.min, b.min) << when;
        EXPECT_EQ(a.max, b.max) << when;
        world.DestroyImmediate(fresh->gameObject());
    };
    expectSizeOfFresh({1.5f, 0.2f, 1.5f}, "squashed");
    expectSizeOfFresh({0.7f, 2.0f, 0.7f}, "stretched");
    mover->gameObject()->SetActive(false);
    mover->gameObject()->SetActive(true);
    expectSizeOfFresh({2.0f, 2.0f, 2.0f}, "woken and grown");
    mover->gameObject()->SetActive(false);
    mover->transform()->SetLocalScale({1, 1, 1});
    mover->gameObject()->SetActive(true);
    expectSizeOfFresh({1, 1, 1}, "woken at its own size");

    Box("Wall", {2.0f, 1.0f, 0.0f}, {1, 2, 40});  // its face at x = 1.5
    MoveFrames(mover, {0.1f, -0.05f, 0.0f}, 30);
    EXPECT_NEAR(mover->transform()->position().x, 1.5f - 0.5f, 0.02f)
        << "stops where a unit-wide mover stops";
}

TEST_F(MoverTest, InactiveMoverDoesNothing) {
    CharacterMover* mover = Mover("Mover", {0, 0, 0});
    mover->gameObject()->SetActive(false);
    Time::BeginFrame(kFixedDt);
    EXPECT_EQ(mover->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(0.0f));
    EXPECT_EQ(physics.colliderCount(), 0);
}

}  // namespace

namespace {

struct FlatCase {
    const char* what;
    glm::vec3 feet;      // where the mover starts
    glm::vec3 perFrame;  // its Move each frame
    bool tiles = false;  // the level ground is two boxes meeting at z = 0, as a track's tiles do
    bool crate = false;  // a crate stands a unit beside its way
};

class MoverFlatGroundTest : public PhysicsFixture, public ::testing::WithParamInterface<FlatCase> {};

// On the level top of a box nothing but the plane is in reach, and the mover is moved without a sweep; the
// result must be what the sweeps give on ground that is not quite level (turned a hundredth of a degree,
// which sends every step to Bullet).
TEST_P(MoverFlatGroundTest, MovesOnLevelGroundWithoutSweepsAsTheSweepsWould) {
    const FlatCase c = GetParam();
    if (c.tiles) {
        Box("Level", {0, -0.5f, -10}, {40, 1, 20});
        Box("Level", {0, -0.5f, 10}, {40, 1, 20});
    } else {
        Box("Level", {0, -0.5f, 0}, {40, 1, 40});
    }
    BoxCollider* tilted = Box("Tilted", {100, -0.5f, 0}, {40, 1, 40});
    tilted->transform()->SetEulerAngles({0.01f, 0, 0});
    if (c.crate) {
        for (float x : {0.0f, 100.0f})
            Box("Crate", {x + 2.0f, 0.5f, 0}, {1, 1, 4});  // its near face 1 beside the capsule's side
    }
    CharacterMover* quick = Mover("Quick", c.feet);
    CharacterMover* swept = Mover("Swept", c.feet + glm::vec3(100, 0, 0));

    long long tiltedUnswept = 0;
    for (int i = 0; i < 40; ++i) {
        Time::BeginFrame(kFixedDt);
        long long before = physics.unsweptMoves();
        CollisionFlags a = quick->Move(c.perFrame);
        EXPECT_EQ(physics.unsweptMoves(), before + 1) << c.what << ": frame " << i << " asked Bullet";
        CollisionFlags b = swept->Move(c.perFrame);
        tiltedUnswept += physics.unsweptMoves() - before - 1;
        EXPECT_EQ(a, b) << c.what << ": frame " << i;
        glm::vec3 p = quick->transform()->position(),
                  q = swept->transform()->position() - glm::vec3(100, 0, 0);
        EXPECT_NEAR(p.x, q.x, 2e-3f) << c.what;
        EXPECT_NEAR(p.y, q.y, 2e-3f) << c.what << ": frame " << i;
        EXPECT_NEAR(p.z, q.z, 2e-3f) << c.what;
    }
    EXPECT_EQ(quick->isGrounded(), swept->isGrounded());
    // Only the open air is unswept over ground that is not level.
    if (swept->isGrounded()) {
        EXPECT_LT(tiltedUnswept, 40) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motions, MoverFlatGroundTest,
    ::testing::Values(FlatCase{"running, pulled down", {0, 0.05f, -5}, {0.02f, -0.1f, 0.2f}},
                      FlatCase{"falling from high up", {2, 3, 0}, {0, -0.3f, 0.05f}},
                      FlatCase{"rising", {0, 0.05f, 0}, {0, 0.05f, 0.1f}},
                      FlatCase{"standing", {0, 0.02f, 0}, {0, 0, 0}},
                      FlatCase{"over the seam of two tiles", {0, 0.05f, -4}, {0.0f, -0.1f, 0.2f}, true},
                      FlatCase{"past a crate", {0, 0.05f, -4}, {0.0f, -0.1f, 0.2f}, false, true},
                      FlatCase{"falling past a crate", {0, 2, -1}, {0.0f, -0.3f, 0.05f}, true, true}),
    [](const auto& info) {
        std::string name;
        for (const char* ch = info.param.what; *ch; ++ch)
            if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
        return name;
    });

TEST_F(MoverTest, AnObstacleOrAnEdgeInReachSendsTheStepToBullet) {
    Ground();
    Box("Crate", {0, 0.5f, 3}, {2, 1, 1});  // front face at z = 2.5
    CharacterMover* mover = Mover("Mover", {0, 0.01f, 0});
    MoveFrames(mover, {0, -0.05f, 0.1f}, 30);
    EXPECT_NEAR(mover->transform()->position().z, 2.0f, 0.05f) << "stopped by the crate";
    long long flat = physics.unsweptMoves();
    EXPECT_GT(flat, 0) << "the first steps are far from the crate";
    MoveFrames(mover, {0, -0.05f, 0.1f}, 5);
    EXPECT_EQ(physics.unsweptMoves(), flat) << "against the crate every step is swept";

    // Over the ground's edge (x = 20): swept while the edge is in reach, and it falls.
    mover->transform()->SetPosition({19.8f, 0.01f, -10});
    MoveFrames(mover, {0.1f, -0.1f, 0}, 3);
    EXPECT_EQ(physics.unsweptMoves(), flat);
    MoveFrames(mover, {0.1f, -0.1f, 0}, 20);
    EXPECT_LT(mover->transform()->position().y, -0.5f);
}

}  // namespace
