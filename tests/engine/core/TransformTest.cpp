// Transforms: local and world values through a hierarchy, Euler conventions, sibling order, change tracking.
#include <gtest/gtest.h>

#include <bit>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks transforms and angle helpers against values worked out by hand or with glm's own
// products. Tests of conventions compare within a tolerance through this helper, while tests of
// the shortcuts in matrix, rotation and forward calculations ask for equal floats or even equal
// bits. The later tests read values, change something above or beside them and read again, since a
// value kept from the first read must not survive the change.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    TransformTest() { world.CreateScene(0, "test"); }
    World world;
};

}  // namespace

TEST(EulerTest, PositiveYawTurnsForwardTowardPlusX) {
    // Fixes the convention: forward is +z, and a positive yaw turns it to +x.
    ExpectNear(math::Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(math::Euler(0, -90, 0) * glm::vec3(0, 0, 1), {-1, 0, 0});
}

TEST(EulerTest, RoundTripsIntoZeroTo360) {
    struct Case {
        glm::vec3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, -30, 0}, {0, 330, 0}}, {{10, 20, 30}, {10, 20, 30}},
        {{-45, 400, 0}, {315, 40, 0}}, {{0, 180, 0}, {0, 180, 0}}, {{30, 0, -10}, {30, 0, 350}},
        {{90, 45, 0}, {90, 45, 0}},  // looking straight down: yaw kept, roll folded into it
    };
    // Expected angles are the inputs brought into one turn: 400 becomes 40, -45 becomes 315 and
    // -10 becomes 350.
    for (const Case& c : cases) {
        glm::vec3 e = math::ToEuler(math::Euler(c.in));
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(e, c.expected, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            // Needed beside the tolerance above: -0.001 would pass as near 0 but lies outside the
            // range, which includes 0 and excludes 360.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(EulerTest, AppliesZThenXThenY) {
    // Roll then pitch then yaw: the forward axis only feels pitch and yaw.
    glm::quat q = math::Euler(30, 90, 45);
    // The roll of 45 is about z and leaves (0, 0, 1) where it is. The pitch of 30 then gives (0,
    // -0.5, 0.866) and the yaw of 90 turns that into (0.866, -0.5, 0).
    ExpectNear(q * glm::vec3(0, 0, 1), math::Euler(0, 90, 0) * (math::Euler(30, 0, 0) * glm::vec3(0, 0, 1)));
}

// A turn about x alone skips the two identity factors: the quaternion must be the same as the full product's.
TEST(EulerTest, ATurnAboutXAloneIsExactlyTheFullProduct) {
    for (float x : {0.0f, 12.5f, -40.0f, 90.0f, 181.0f, -359.9f}) {
        float r = x * math::kDeg2Rad;
        // The factors stand in the order y, x, z, so z acts on a vector first. The two angles of
        // zero give the identity factors that the shortcut leaves out.
        glm::quat full = glm::angleAxis(0.0f, glm::vec3(0, 1, 0)) * glm::angleAxis(r, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(0.0f, glm::vec3(0, 0, 1));
        glm::quat q = math::Euler(x, 0, 0);
        SCOPED_TRACE(x);
        // Exact equality is intended here; a tolerance would hide a difference in the last bit. A
        // zero of either sign still compares equal.
        EXPECT_EQ(q.w, full.w);
        EXPECT_EQ(q.x, full.x);
        EXPECT_EQ(q.y, full.y);
        EXPECT_EQ(q.z, full.z);
    }
}

TEST(AngleHelpers, DeltaMoveTowardsAndSigned) {
    // Takes the short way across 0: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    // At exactly half a turn both ways are equally long, and the positive one is chosen.
    EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 50 is more than the 20 left, so it stops at the target and returns 10, not 370.
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350, 10, 50), 10);
    // The sign comes from the axis given last: turning +z to +x is positive about +y, turning it
    // to -x is negative.
    EXPECT_NEAR(math::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4);
    EXPECT_NEAR(math::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90, 1e-4);
}

TEST_F(TransformTest, WorldValuesFollowTheParentAndReparentingKeepsThem) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    child->transform()->SetLocalPosition({0, 0, 2});
    // The parent's yaw turns the local (0, 0, 2) into (2, 0, 0), and its position adds 10.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);

    // With true the world pose is kept, and without a parent the local values become equal to the
    // world ones.
    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->localPosition(), {12, 0, 0});

    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {12, 0, 0});
    // With false the local (12, 0, 0) stays and is read in the parent's frame: the yaw turns it
    // into (0, 0, -12), and the position adds 10 to x.
    ExpectNear(child->transform()->position(), {10, 0, -12});

    child->transform()->SetPosition({0, 5, 0});
    ExpectNear(child->transform()->position(), {0, 5, 0});
    // Setting a world position must store the local one that leads back to it, here (0, 5, -10).
    ExpectNear(parent->transform()->InverseTransformPoint({0, 5, 0}), child->transform()->localPosition());
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* p = world.CreateGameObject("p");
    GameObject* a = world.CreateGameObject("a", p->transform());
    GameObject* b = world.CreateGameObject("b", p->transform());
    GameObject* c = world.CreateGameObject("c", p->transform());
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    // The order is now c, a, b: moving c to the front pushed the others back by one.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    // With a moved to the end the order is c, b, a, so b closes the gap and takes index 1.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, TrackedTransformsAreQueuedOncePerChangeIncludingThroughParents) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* body = world.CreateGameObject("body", root->transform());
    body->transform()->SetTracked(true);
    // A reference to the world's own list, so clearing it below empties the real queue.
    auto& changed = world.trackedChanges();
    ASSERT_EQ(changed.size(), 1u);  // a newly tracked transform is synced once
    body->transform()->position();
    // Plays the part of the list's reader: read the pose, clear the mark on the transform, then
    // empty the list. The mark and the list are separate and both are reset before the next
    // change.
    body->transform()->ClearTrackedChange();
    changed.clear();

    root->transform()->SetPosition({1, 2, 3});
    root->transform()->SetPosition({2, 2, 3});
    // Only the tracked child is listed, not the root that moved, and once for the two moves;
    // reading it then gives the latest position.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], body->transform());
    ExpectNear(body->transform()->position(), {2, 2, 3});
    body->transform()->ClearTrackedChange();
    changed.clear();

    world.DestroyImmediate(root);
    // The list holds plain pointers, so an entry for the destroyed body would dangle.
    EXPECT_TRUE(changed.empty());
}

// A change marks only the transform that changed: whatever was read below it before must still come out new
// after a change anywhere above, however deep, and as often as it is read.
TEST_F(TransformTest, ValuesReadBelowAChangeComeOutNew) {
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* mid = world.CreateGameObject("mid", root)->transform();
    Transform* leaf = world.CreateGameObject("leaf", mid)->transform();
    mid->SetLocalPosition({0, 0, 1});
    leaf->SetLocalPosition({0, 0, 1});
    // This read matters: it leaves values behind in leaf and mid that the changes below must make
    // stale.
    ExpectNear(leaf->position(), {0, 0, 2});

    root->SetPosition({5, 0, 0});  // the leaf was read and is clean; only the root is marked
    ExpectNear(leaf->position(), {5, 0, 2});
    ExpectNear(leaf->position(), {5, 0, 2});
    mid->SetLocalEulerAngles({0, 90, 0});
    ExpectNear(leaf->forward(), {1, 0, 0});
    // mid now stands at (5, 0, 1), and its yaw turns the leaf's offset (0, 0, 1) into (1, 0, 0).
    ExpectNear(leaf->position(), {6, 0, 1});
    root->SetLocalScale({2, 2, 2});
    // The root's scale doubles both offsets below it: mid moves to (5, 0, 2), and the leaf lies 2
    // further along x.
    ExpectNear(leaf->position(), {7, 0, 2});
    ExpectNear(mid->position(), {5, 0, 2});  // read after its child: still the new value

    // worldToLocalMatrix is kept between calls: it must follow the parent's changes too.
    leaf->SetPosition({0, 0, 0});
    ExpectNear(leaf->position(), {0, 0, 0});
    // Moves the grandparent only; mid, whose inverse the next SetPosition needs, is not changed
    // itself. With the inverse from before this move the leaf would end up at (-10, 0, 0).
    root->SetPosition({-5, 0, 0});
    leaf->SetPosition({0, 0, 0});
    ExpectNear(leaf->position(), {0, 0, 0});

    Transform* other = world.CreateGameObject("other")->transform();
    other->SetPosition({0, 10, 0});
    // Keeps the local position, so the world position has to be worked out again under a parent it
    // was never read with.
    leaf->SetParent(other, false);
    ExpectNear(leaf->position(), other->TransformPoint(leaf->localPosition()));
}

// The world matrix and forward are computed without glm's full products, which add many zero terms: the
// values must be exactly the products' (races are replayed and compared).
TEST_F(TransformTest, WorldMatricesAreExactlyTheProductsOfTheLocalOnes) {
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* child = world.CreateGameObject("child", root)->transform();
    Transform* probe = world.CreateGameObject("probe", child)->transform();  // moved only, not turned
    // The reference: scale acts first, then rotation, then translation, built from glm's full
    // matrices.
    auto local = [](const Transform* t) {
        return glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
               glm::scale(glm::mat4(1.0f), t->localScale());
    };
    // Very small and large numbers stand side by side, so that a different order of additions
    // would show in the rounding.
    const glm::vec3 values[] = {{0.3f, -1.7f, 12.9f}, {1e-3f, 250.0f, -0.25f}, {-33.3f, 0.1f, 7.0f}};
    for (const glm::vec3& v : values) {
        root->SetLocalPosition(v * 3.1f);
        root->SetLocalEulerAngles(v * 17.0f);
        root->SetLocalScale(glm::vec3(1.5f) + glm::abs(v) * 0.01f);
        child->SetLocalPosition(glm::vec3(v.z, v.x, v.y) * 0.7f);
        // A turn about x alone, the case in which the Euler conversion takes its shortcut, below a
        // root turned about all three axes.
        child->SetLocalEulerAngles({v.x * 40.0f, 0, 0});
        child->SetLocalScale(glm::vec3(0.9f));
        glm::mat4 expectedRoot = local(root);
        probe->SetLocalPosition(v * -0.3f);
        glm::mat4 expected = expectedRoot * local(child);
        // The grouping is (root * child) * probe. Float products are not associative, so
        // multiplying child and probe first could differ in the last bits.
        glm::mat4 expectedProbe = expected * local(probe);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                // glm matrices are indexed by column first, then row.
                EXPECT_EQ(root->localToWorldMatrix()[c][r], expectedRoot[c][r]) << c << "," << r;
                EXPECT_EQ(child->localToWorldMatrix()[c][r], expected[c][r]) << c << "," << r;
                EXPECT_EQ(probe->localToWorldMatrix()[c][r], expectedProbe[c][r]) << c << "," << r;
            }
        for (const Transform* t : {root, child, probe}) {
            // Turning the z axis by the full rotation is the reference for the shorter forward().
            glm::vec3 f = t->rotation() * glm::vec3(0, 0, 1);
            EXPECT_EQ(t->forward().x, f.x);
            EXPECT_EQ(t->forward().y, f.y);
            EXPECT_EQ(t->forward().z, f.z);
        }
    }
}

// A holder of a child's local pose reads the child's world pose from the parent's: it must be what the child
// itself reads, to the bit, for a child only moved, one turned and one scaled, below a moved, turned and
// scaled parent.
TEST_F(TransformTest, AChildsPoseWorkedOutFromItsParentIsTheChildsOwnToTheBit) {
    Transform* root = world.CreateGameObject("root")->transform();
    Transform* parent = world.CreateGameObject("parent", root)->transform();
    root->SetLocalPosition({3.7f, -0.2f, 101.3f});
    root->SetLocalEulerAngles({0, 33.3f, 0});
    parent->SetLocalPosition({0.1f, 0.5f, 0.35f});
    parent->SetLocalEulerAngles({-7.0f, 12.5f, 1.5f});
    // Different factors per axis, so a scale applied to the wrong axis or in the wrong order would
    // change the result.
    parent->SetLocalScale({1.1f, 0.9f, 1.0f});
    struct Case {
        glm::vec3 position, euler, scale;
    };
    const Case cases[] = {{{0.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                          {{-0.5f, 0.25f, 1.75f}, {0, -20.0f, 0}, {1, 1, 1}},
                          {{0.3f, -1.7f, 12.9f}, {0, 0, 0}, {2, 2, 2}},
                          {{1e-3f, 250.0f, -0.25f}, {40.0f, 7.0f, -3.0f}, {0.5f, 1, 1}}};
    // Compares the bits and not the values: 0.0 and -0.0 are equal with == but count as different
    // here.
    auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    for (const Case& c : cases) {
        // A fresh child for each case; the earlier ones stay under the parent and do not affect
        // its pose.
        Transform* child = world.CreateGameObject("child", parent)->transform();
        child->SetLocalPosition(c.position);
        child->SetLocalEulerAngles(c.euler);
        child->SetLocalScale(c.scale);
        // The parent's functions get only this local pose, not the child, so they cannot fall back
        // on its own world values.
        Transform::LocalPose local = child->localPose();
        glm::vec3 position = parent->ChildPosition(local);
        glm::quat rotation = parent->ChildRotation(local);
        // Derived from the rotation just worked out, so an error there would show up in forward as
        // well.
        glm::vec3 forward = Transform::Forward(rotation);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(same(position[i], child->position()[i])) << c.position.x << " position " << i;
            EXPECT_TRUE(same(forward[i], child->forward()[i])) << c.position.x << " forward " << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(same(rotation[i], child->rotation()[i])) << c.position.x << " rotation " << i;
    }
}

TEST_F(TransformTest, AReportingChildsChangesAndLeavingCountInItsParent) {
    Transform* parent = world.CreateGameObject("parent")->transform();
    Transform* other = world.CreateGameObject("other")->transform();
    Transform* probe = world.CreateGameObject("probe", parent)->transform();
    Transform* quiet = world.CreateGameObject("quiet", parent)->transform();
    probe->SetReportsToParent(true);
    // Read after the setup, so that the checks count from here whatever the setup added.
    uint32_t count = parent->childChanges();

    parent->SetPosition({1, 2, 3});  // the parent's own change is not a child's
    quiet->SetLocalPosition({0, 1, 0});
    // A child that was not told to report can move without being counted.
    EXPECT_EQ(parent->childChanges(), count);
    probe->SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(parent->childChanges(), count + 1);
    probe->SetLocalEulerAngles({0, 30, 0});
    probe->SetLocalScale({2, 2, 2});
    // Position, rotation and scale each count one, so the three setters give count + 3.
    EXPECT_EQ(parent->childChanges(), count + 3);

    probe->SetParent(other, false);
    // Leaving counts in the parent being left, so whoever compares counts notices that the child
    // is gone.
    EXPECT_EQ(parent->childChanges(), count + 4);
    // Read after the probe has arrived, so the check below sees only its departure.
    uint32_t atOther = other->childChanges();
    probe->SetParent(parent, false);
    // Coming back counts once in the new parent too.
    EXPECT_EQ(parent->childChanges(), count + 5);
    EXPECT_EQ(other->childChanges(), atOther + 1);
    world.DestroyImmediate(probe->gameObject());
    // Destroying the child counts as leaving and must reach the parent just as a move to another
    // one does.
    EXPECT_EQ(parent->childChanges(), count + 6);
}
