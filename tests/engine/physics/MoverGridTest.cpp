// The movers' grid: a query finds exactly the movers whose boxes overlap it, however they joined, moved
// across cells and left; a physics world keeps its movers out of Bullet's broadphase and still finds them for
// the queries and triggers that ask for their layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/physics/MoverGrid.h"
#include "engine/physics/Physics.h"

using namespace engine;
using engine::test::PhysicsFixture;

namespace {

struct Runner {
    std::unique_ptr<btCapsuleShape> shape = std::make_unique<btCapsuleShape>(0.45f, 0.6f);
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    bool in = false;
};

void Place(Runner& r, const btVector3& at) {
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
}

bool BoxesOverlap(const btCollisionObject& o, const btVector3& lo, const btVector3& hi) {
    btVector3 a, b;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), a, b);
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
}

// Random joins, moves (many across cells, some far down the track) and leaves; after each round every query
// box must find exactly what a look at every mover finds, each mover once. Few buckets, so cells share them.
TEST(MoverGrid, FindsExactlyTheMoversUnderAQueryWhateverTheyDid) {
    MoverGrid grid(4.0f, 64);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-20, 20), z(0, 400), step(-3, 3), size(0.1f, 30);
    std::vector<Runner> runners(300);
    for (int round = 0; round < 40; ++round) {
        for (Runner& r : runners) {
            int act = static_cast<int>(rng() % 10);
            if (!r.in && act < 6) {
                Place(r, {x(rng), 0.75f, z(rng)});
                grid.Insert(r.object.get(), static_cast<int>(rng() % 3));
                r.in = true;
            } else if (r.in && act == 0) {
                grid.Remove(r.object.get());
                r.in = false;
            } else if (r.in && act < 8) {
                btVector3 p = r.object->getWorldTransform().getOrigin();
                Place(r, p + btVector3(step(rng), 0, act == 7 ? 150.0f : step(rng)));
                grid.Update(r.object.get());
            }
        }
        int live =
            static_cast<int>(std::count_if(runners.begin(), runners.end(), [](auto& r) { return r.in; }));
        ASSERT_EQ(grid.size(), live);
        for (int q = 0; q < 20; ++q) {
            btVector3 lo(x(rng), 0, z(rng));
            btVector3 hi = lo + btVector3(size(rng), 2, size(rng));
            std::vector<const btCollisionObject*> found;
            grid.Query(lo, hi, [&](btCollisionObject* o) { found.push_back(o); });
            std::vector<const btCollisionObject*> expected;
            for (Runner& r : runners)
                if (r.in && BoxesOverlap(*r.object, lo, hi)) expected.push_back(r.object.get());
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "round " << round << ", query " << q;
        }
    }
}

TEST(MoverGrid, KnowsTheLayersItHolds) {
    MoverGrid grid;
    Runner a, b;
    Place(a, {0, 1, 0});
    Place(b, {0, 1, 0});
    grid.Insert(a.object.get(), 2);
    grid.Insert(b.object.get(), 5);
    EXPECT_EQ(grid.layers(), (1u << 2) | (1u << 5));
    grid.Remove(a.object.get());
    EXPECT_EQ(grid.layers(), 1u << 5);
    grid.Remove(a.object.get());  // twice: nothing more happens
    EXPECT_EQ(grid.size(), 1);
}

using MoverWorldTest = PhysicsFixture;

// A field of runners on layer 2: not one of them is in the tree the ground and obstacle queries walk, yet a
// query that takes in layer 2 hits them, near or a long way down the ray, and a trigger feels them.
TEST_F(MoverWorldTest, MoversStayOutOfTheBroadphaseYetQueriesAndTriggersThatAskFindThem) {
    physics.IgnoreLayerCollision(2, 2);
    Ground();
    for (int i = 0; i < 200; ++i)
        Mover("Runner", {static_cast<float>(i % 10) * 2 - 9, 0.05f, static_cast<float>(i / 10) * 2}, 2);
    CharacterMover* far = Mover("Far", {0, 0.05f, 900}, 2);
    physics.SyncTransforms();
    EXPECT_EQ(physics.bullet().getNumCollisionObjects(), 1) << "only the ground is in Bullet's broadphase";
    EXPECT_EQ(physics.colliderCount(), 202);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-9, 1, -5}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject->name(), "Runner");
    EXPECT_NEAR(hit.distance, 5.0f - 0.5f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({-9, 1, -5}, {0, 0, 1}, hit, 100.0f)) << "the default mask skips layer 2";
    ASSERT_TRUE(Physics::Raycast({0, 1, 100}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 2));
    EXPECT_EQ(hit.collider, far);
    ASSERT_TRUE(Physics::SphereCast({-9, 5, 0}, 0.3f, {0, -1, 0}, hit, 10.0f, 1u << 2));
    EXPECT_EQ(hit.gameObject->name(), "Runner");
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({-9, 1, 2}, 1.6f, found, 1u << 2), 4)
        << "the runner there and its three neighbours";

    // Movers still meet movers on layers that collide.
    CharacterMover* wall = Mover("Stander", {15, 0.05f, 10});
    CharacterMover* runner = Mover("Blocked", {15, 0.05f, 5});
    MoveFrames(runner, {0, -0.05f, 0.1f}, 60);
    EXPECT_NEAR(runner->transform()->position().z, 9.0f, 0.05f);
    EXPECT_NEAR(wall->transform()->position().z, 10.0f, 1e-4f);
}

}  // namespace
