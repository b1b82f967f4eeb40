// Rigid bodies: Bullet moves them and their poses come back to the Transform.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using engine::test::PhysicsFixture;

namespace {

// Adds a maker of falling balls to the fixture. The collider goes on before the body, so the body
// joins an object that already has its shape.
struct RigidBodyTest : PhysicsFixture {
    RigidBody* Ball(const glm::vec3& position) {
        GameObject* go = world.CreateGameObject("Ball");
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        return go->AddComponent<RigidBody>();
    }
};

TEST_F(RigidBodyTest, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    RigidBody* ball = Ball({0, 3, 0});
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidBody(), ball);
    // Ten steps of 1/50 s make 0.2 s, in which free fall covers 0.5 * 9.81 * 0.04 = 0.196. Bullet
    // updates velocity before position, so its drop is slightly larger and the strict comparison
    // holds.
    for (int i = 0; i < 10; ++i)
        FixedFrame();
    float y = ball->transform()->position().y;
    EXPECT_LT(y, 3.0f - 0.5f * 9.81f * 0.04f) << "should be falling";
    EXPECT_LT(ball->velocity().y, -1.0f);
    // Three more seconds; the fall of 2.5 takes about 0.7 s, which leaves time to settle with the
    // centre one radius above the ground.
    for (int i = 0; i < 150; ++i)
        FixedFrame();
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 0.1f);

    // Queries see where the step left it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, ball->gameObject());
}

TEST_F(RigidBodyTest, KeepsTheVelocityItIsGivenWithoutGravity) {
    RigidBody* ball = Ball({0, 3, 0});
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 0, 2});
    // Fifty steps make one second, so a speed of 2 gives z = 2. Damping or leftover gravity would
    // break the tight tolerances.
    for (int i = 0; i < 50; ++i)
        FixedFrame();
    EXPECT_NEAR(ball->transform()->position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 3.0f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransform) {
    RigidBody* ball = Ball({0, 3, 0});
    ball->SetKinematic(true);
    for (int i = 0; i < 10; ++i)
        FixedFrame();
    // Compared exactly: a kinematic body's pose must not come back changed by the steps.
    EXPECT_EQ(ball->transform()->position(), glm::vec3(0, 3, 0));
    ball->transform()->SetPosition({0, 0, 4});
    // No step follows the move. The ball's near side is at 4 - 0.5 = 3.5, within the ray's 4.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
}

TEST_F(RigidBodyTest, RemovingTheBodyLeavesAPlainCollider) {
    GameObject* go = world.CreateGameObject("Walker");
    go->transform()->SetPosition({0, 3, 0});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    auto* body = go->AddComponent<RigidBody>();
    FixedFrame();
    // Taken after one step, as proof that the body did move the object before it was removed.
    float y = go->transform()->position().y;
    EXPECT_LT(y, 3.0f);
    world.DestroyImmediate(body);
    EXPECT_EQ(capsule->attachedRigidBody(), nullptr);
    for (int i = 0; i < 5; ++i)
        FixedFrame();
    // Exact equality is meant, since even one step of gravity would change y. The ray below then
    // shows that the collider outlived its body.
    EXPECT_EQ(go->transform()->position().y, y) << "nothing moves it any more";
    EXPECT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, 10.0f));
}

}  // namespace
