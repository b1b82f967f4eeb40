// Raycast, SphereCast and OverlapSphere: which collider they report, what they skip, and that they see
// transforms moved by game code at once.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryLog.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using engine::test::PhysicsFixture;

namespace {

using QueryTest = PhysicsFixture;

// Far is made first, so the order of creation cannot give the right answer by luck. Both boxes are
// 1 deep along z, so Near at z = 5 shows its face at 5 - 0.5 = 4.5.
TEST_F(QueryTest, RaycastReportsTheNearestColliderWithPointNormalAndDistance) {
    Box("Far", {0, 0, 10}, {2, 2, 1});
    BoxCollider* near = Box("Near", {0, 0, 5}, {2, 2, 1});

    RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: 4.5, not the 2.25
    // that a multiple of the direction would give.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.gameObject, near->gameObject());
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // 4.4 ends 0.1 short of Near's face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
}

// GoogleTest takes letters, digits and underscores in a parameter name, so the spaces and commas
// must go: "layer 2, asked for" becomes "layer2askedfor". Two descriptions that differ just in
// punctuation would give the same name, which GoogleTest refuses.
std::string CaseName(const char* what) {
    std::string name;
    // The cast below matters where char is signed: isalnum is undefined for a negative value other
    // than EOF.
    for (const char* c = what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// One row of the table: how Near is set up, how the ray asks, and whether Near or the Far box
// behind it should answer.
struct SkipCase {
    const char* what;
    int layer;
    bool trigger;
    uint32_t mask;
    QueryTriggers triggers;
    bool hitsNear;
};

class RaycastSkipTest : public PhysicsFixture, public ::testing::WithParamInterface<SkipCase> {};

// Far stays solid and on layer 0. A row that expects Near to be skipped therefore needs layer 0 in
// its mask, or the ray would hit nothing and the first assertion would fail.
TEST_P(RaycastSkipTest, SkipsTheIgnoreLayerAndTriggersUnlessAsked) {
    const SkipCase c = GetParam();
    BoxCollider* far = Box("Far", {0, 0, 10}, {2, 2, 1});
    BoxCollider* near = Box("Near", {0, 0, 5}, {2, 2, 1}, c.layer);
    near->SetTrigger(c.trigger);

    RaycastHit hit;
    // A hit is expected in both outcomes: a skipped Near must let the ray through to Far, not end
    // it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.triggers)) << c.what;
    EXPECT_EQ(hit.collider, c.hitsNear ? near : far) << c.what;
}

// The mask 1u << 6 leaves out Far's layer 0, so in that row Near alone can answer. The mask ~(1u
// << 4) clears one bit and keeps layer 0, so the ray goes on to Far.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkipTest,
    ::testing::Values(
        SkipCase{"layer 2, default mask", 2, false, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore,
                 false},
        SkipCase{"layer 2, asked for", 2, false, Physics::kAllLayers, QueryTriggers::Ignore, true},
        SkipCase{"layer 6, only layer 6", 6, false, 1u << 6, QueryTriggers::Ignore, true},
        SkipCase{"layer 4, mask without it", 4, false, ~(1u << 4), QueryTriggers::Ignore, false},
        SkipCase{"trigger, default", 0, true, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, false},
        SkipCase{"trigger, asked for", 0, true, Physics::kDefaultRaycastLayers, QueryTriggers::Collide,
                 true}),
    [](const auto& info) { return CaseName(info.param.what); });

// The same ray is cast after each switch. Turning the box back on before the next case shows that
// each switch works by itself and can be undone.
TEST_F(QueryTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
    BoxCollider* box = Box("Box", {0, 0, 5}, {2, 2, 1});
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Destroyed last, because the box cannot come back from this. The count must drop at once,
    // without a step or the end of a frame.
    DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(physics.colliderCount(), 0);
}

TEST_F(QueryTest, SphereCastFromAboveHitsTheFirstObjectUnderTheBall) {
    Ground();
    // Off the centre line: a ray straight down misses it, a ball of radius 0.5 does not.
    BoxCollider* crate = Box("Crate", {0.8f, 1.0f, 0}, {1, 2, 1});  // top at y = 2, edge at x = 0.3

    // The ray runs down x = 0, and the crate's side starts at 0.8 - 0.5 = 0.3, so it reaches the
    // ground.
    RaycastHit ray;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, ray));
    EXPECT_EQ(ray.collider->gameObject()->name(), "Ground");

    RaycastHit hit;
    // The ball meets the edge 0.3 to the side of its centre, so the centre is sqrt(0.25 - 0.09) =
    // 0.4 above the top at y = 2. It stops at y = 2.4, after 10 - 2.4 = 7.6, well before the
    // ground would stop it at 9.5.
    ASSERT_TRUE(Physics::SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider, crate);
    // The ball's centre stops where the ball touches the crate's top edge at x = 0.3.
    float expected = 10.0f - 2.0f - std::sqrt(0.25f - 0.09f);
    EXPECT_NEAR(hit.distance, expected, 0.02f);
    EXPECT_NEAR(hit.point.y, 2.0f, 0.02f);

    EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, hit, 7.0f)) << "short of the crate";
    EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, 0.5f, {0, 1, 0}, hit));
}

TEST_F(QueryTest, OverlapSphereListsWhatItTouches) {
    Ground();
    BoxCollider* crate = Box("Crate", {3, 0.5f, 0}, {1, 1, 1});
    Box("Ignored", {-3, 0.5f, 0}, {1, 1, 1}, 2);

    std::vector<Collider*> found;
    // The ball's lowest point is 1.5 - 0.7 = 0.8: under the crate's top at 1, but clear of the
    // ground at 0.
    EXPECT_EQ(Physics::OverlapSphere({3, 1.5f, 0}, 0.7f, found), 1);
    EXPECT_EQ(found.front(), crate);
    // The vector comes in holding the crate from the call before, so the returned count must cover
    // this call alone.
    EXPECT_EQ(Physics::OverlapSphere({0, 3, 0}, 0.5f, found), 0);
    // This ball reaches down to y = -0.2 and also cuts into the box on layer 2, so the mask is
    // what keeps the count at 1.
    EXPECT_EQ(Physics::OverlapSphere({-3, 0.8f, 0}, 1.0f, found, Physics::kDefaultRaycastLayers), 1)
        << "the ground only, not layer 2";
}

TEST_F(QueryTest, TheNextQuerySeesTransformsMovedByGameCode) {
    BoxCollider* box = Box("Box", {0, 0, 5}, {2, 2, 1});
    RaycastHit hit;

    // No sync or step stands between the move and the ray; the query itself has to pick up the new
    // pose. The face is now at 8 - 0.5 = 7.5.
    box->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // A collider on a child follows its parent.
    GameObject* parent = world.CreateGameObject("Parent");
    box->transform()->SetParent(parent->transform());
    // The box's own transform is not touched here. Its world z goes from 8 to 10, which puts the
    // face at 9.5.
    parent->transform()->SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // Rotation and scale reach the shape: turned 90 degrees and stretched, the box is 4 deep along z.
    box->transform()->SetParent(nullptr);
    box->transform()->SetPosition({0, 0, 5});
    box->SetSize({4, 2, 1});
    // The turn about y lays the 4 long x side along z, so the face is at 5 - 2 = 3.
    box->transform()->SetEulerAngles({0, 90, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // Scale works on the box's own x axis, before the turn: 4 becomes 8 along world z, and the
    // face moves to 5 - 4 = 1.
    box->transform()->SetLocalScale({2, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(box->bounds().size().z, 8.0f, 1e-3f);

    // The center offset is in the transform's local space.
    box->transform()->SetLocalScale({1, 1, 1});
    box->transform()->SetEulerAngles({0, 0, 0});
    box->SetSize({2, 2, 1});
    // The box's middle moves to z = 4 while its transform stays at 5, so the face is at 3.5.
    box->SetCenter({0, 0, -1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, SphereColliderAndCapsuleMoverAreHitWhereTheyStand) {
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0, 0, 5});
    // The uneven scale must not make an ellipsoid: the largest factor counts, giving a radius of
    // 0.5 * 3 = 1.5. At y = 1.2 the ray then enters sqrt(2.25 - 1.44) = 0.9 before the centre, at
    // 4.1.
    ball->transform()->SetLocalScale({3, 1, 1});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    CharacterMover* mover = Mover("Mover", {0, -1, 3});  // its capsule spans y -1..1 around z = 3
    mover->transform()->SetEulerAngles({90, 0, 0});      // a mover stays upright whatever its rotation

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Ball") << "passes over the mover's top";
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), 1e-2f);
    // A mover tipped over by its rotation would lie below y = 0.9, and this ray would hit the ball
    // behind it instead.
    ASSERT_TRUE(Physics::Raycast({0, 0.9f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mover);
}

TEST_F(QueryTest, AQueryLogWritesDownEveryQueryAndPoseInOrderWhileItIsSet) {
    Ground();
    CharacterMover* mover = Mover("Mover", {0, 0.05f, 0});
    // Brings the poses up to date before the log is set, so that the ray is the first record.
    physics.SyncTransforms();
    QueryLog log;
    physics.SetQueryLog(&log);
    Physics::Raycast({0, 1, 0}, {0, 0, 1}, 5, 1u << 3);
    Time::BeginFrame(kFixedDt);
    mover->Move({0, -0.1f, 0.2f});
    RaycastHit hit;
    Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, hit);
    // The world holds a pointer to a local log, so it must be unset before the log goes out of
    // scope.
    physics.SetQueryLog(nullptr);
    Physics::Raycast({0, 1, 0}, {0, 0, 1});

    using Kind = QueryRecord::Kind;
    // One ray, at least one sweep, one pose and one sphere cast. The number of sweeps is left
    // open, so the later records are found from the back.
    ASSERT_GE(log.records.size(), 4u);
    const QueryRecord& ray = log.records.front();
    EXPECT_EQ(ray.kind, Kind::Ray);
    EXPECT_EQ(ray.layerMask, 1u << 3);
    EXPECT_FLOAT_EQ(ray.to.z(), 5.0f);
    // The move: its sweeps, then the pose it ends at; the sphere cast last; nothing after the log was unset.
    EXPECT_EQ(log.records[1].kind, Kind::Sweep);
    const QueryRecord& pose = log.records[log.records.size() - 2];
    EXPECT_EQ(pose.kind, Kind::Pose);
    EXPECT_EQ(pose.object, log.records[1].object);
    EXPECT_NEAR(pose.pose.getOrigin().z(), 0.2f, 1e-4f);
    EXPECT_EQ(log.records.back().kind, Kind::SphereCast);
    EXPECT_FLOAT_EQ(log.records.back().radius, 0.5f);
}

}  // namespace
