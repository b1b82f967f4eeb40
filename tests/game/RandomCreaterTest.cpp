// The animal field: how many copies, of which templates, where and facing where.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/RandomCreater.h"
#include "game/SetPhysicsLayersMatrix.h"
#include "tests/game/GameFixture.h"

namespace {

// These tests drive RandomCreater through CreateObject and CheckBlock and read the outcome from
// its items list, the state of its templates and the log. The base fixture builds a level object
// holding two corner markers and a parent for the copies; a second fixture adds a ground and
// colliders on chosen layers. A test fills templateList and sets count before calling
// CreateObject, since that call does the placing. The last test stands apart and checks which
// layer pairs ignore each other.
class Field : public GameFixture {
  protected:
    Field() {
        auto& world = engine::World::Current();
        // The name matters: the test of a wholly blocked box looks for it in the logged error.
        root = world.CreateGameObject("Level 9");
        creator = root->AddComponent<RandomCreater>();
        engine::GameObject* min = world.CreateGameObject("Min", root->transform());
        engine::GameObject* max = world.CreateGameObject("Max", root->transform());
        min->transform()->SetPosition({-10, 0, 20});
        max->transform()->SetPosition({10, 2, 200});
        creator->minRange = min->transform();
        creator->maxRange = max->transform();
        engine::GameObject* holder = world.CreateGameObject("Animals", root->transform());
        // The parent is turned on purpose: a copy that took over its rotation would have a forward
        // z of about cos 30 = 0.87 and fail the facing check.
        holder->transform()->SetEulerAngles({0, 30, 0});
        creator->parent = holder->transform();
    }
    void Templates(int n) {
        // Names restart at T0 on each call, so the list has to be emptied before a second call if
        // names are to stay unique.
        for (int i = 0; i < n; ++i)
            creator->templateList.push_back(engine::World::Current().CreateTemplate("T" + std::to_string(i)));
    }
    int CopiesNamed(const std::string& name) const {
        int count = 0;
        for (auto& item : creator->items)
            count += item->name() == name;
        return count;
    }

    engine::GameObject* root;
    RandomCreater* creator;
};

}  // namespace

TEST_F(Field, TheLastTemplateIsNeverDrawn) {
    struct Case {
        int templates;
        std::vector<std::string> drawn;
    };
    // A lone template is still drawn; with more, the last is left out, so four templates yield T0
    // to T2 and not T3.
    for (const Case& c : {Case{1, {"T0"}}, Case{2, {"T0"}}, Case{4, {"T0", "T1", "T2"}}}) {
        creator->templateList.clear();
        Templates(c.templates);
        // With 300 copies over at most three names, an even draw practically cannot miss one,
        // which keeps the random test stable.
        creator->count = 300;
        creator->CreateObject();
        // The size stays 300 in the later rounds too, because each placement replaces the one
        // before instead of adding to it.
        ASSERT_EQ(creator->items.size(), 300u);
        int total = 0;
        for (const auto& name : c.drawn) {
            EXPECT_GT(CopiesNamed(name), 0) << c.templates << " templates, " << name;
            total += CopiesNamed(name);
        }
        // The expected names account for all 300 copies, which proves that the last template was
        // not used without having to name it.
        EXPECT_EQ(total, 300) << c.templates << " templates";
    }
}

TEST_F(Field, CopiesLieInTheBoxFaceDownTheTrackAndHangUnderTheParent) {
    Templates(2);
    creator->count = 50;
    creator->CreateObject();
    for (auto& item : creator->items) {
        glm::vec3 p = item->transform()->position();
        // The bounds are the corner markers' x and z, widened by 0.001 for float rounding.
        EXPECT_GE(p.x, -10.001f);
        EXPECT_LE(p.x, 10.001f);
        EXPECT_GE(p.z, 19.999f);
        EXPECT_LE(p.z, 200.001f);
        glm::vec3 f = item->transform()->forward();
        EXPECT_NEAR(f.z, 1.0f, 1e-4f);
        EXPECT_EQ(item->transform()->parent(), creator->parent.Get());
    }
    EXPECT_TRUE(creator->templateList[0]->activeSelf() == false);
}

TEST_F(Field, ZeroCountMakesNothingAndLeavesTemplatesInactive) {
    Templates(3);
    creator->count = 0;
    creator->CreateObject();
    EXPECT_TRUE(creator->items.empty());
    for (auto& t : creator->templateList)
        EXPECT_FALSE(t->activeSelf());
}

TEST_F(Field, ClearDestroysTheCopiesAtOnceAndAPlacementReplacesTheLast) {
    Templates(1);
    creator->count = 10;
    creator->CreateObject();
    // The references are copied out because the next CreateObject refills items; a reference to a
    // destroyed object then tests false.
    std::vector<engine::Ref<engine::GameObject>> first = creator->items;
    creator->CreateObject();
    for (auto& old : first)
        EXPECT_FALSE(old);
    EXPECT_EQ(creator->items.size(), 10u);
    creator->Clear();
    EXPECT_TRUE(creator->items.empty());
    // No frame runs after Clear, so the children must be gone from the parent by the time it
    // returns.
    EXPECT_EQ(creator->parent->childCount(), 0);
}

TEST_F(Field, RandomRotateLaysTheCopyOverWithARandomRoll) {
    Templates(1);
    creator->count = 30;
    creator->isRandomRotate = true;
    creator->CreateObject();
    for (auto& item : creator->items) {
        glm::vec3 e = item->transform()->eulerAngles();
        // x = -90 sits at the Euler decomposition's pole, where read-back is least precise.
        EXPECT_NEAR(engine::math::DeltaAngle(e.x, -90.0f), 0.0f, 0.1f);
    }
}

namespace {

// The field over a ground (layer 0) with blocks of other layers standing on it.
class BlockedField : public Field {
  protected:
    BlockedField() {
        // Centred at y = -0.5 and 1 high, the ground has its top at y = 0; it ends at z = 300,
        // which leaves the point at z = 1000 over nothing.
        Box("Ground", 0, {0, -0.5f, 100}, {40, 1, 400});
        creator->templateList.push_back(engine::World::Current().CreateTemplate("Chicken"));
    }
    engine::GameObject* Box(const std::string& name, int layer, const glm::vec3& at, const glm::vec3& size) {
        engine::GameObject* box = engine::World::Current().CreateGameObject(name);
        box->SetLayer(layer);
        box->transform()->SetPosition(at);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }
};

}  // namespace

TEST_F(BlockedField, CheckBlockIsTrueOnlyWhenTheFirstThingBelowIsOnLayerSix) {
    Box("Fence", 6, {0, 0.7f, 50}, {6, 1.4f, 0.6f});
    Box("Ghost", 2, {0, 0.7f, 80}, {6, 1.4f, 2});  // casts pass through layer 2
    Box("Roof", 0, {20, 3, 120}, {4, 0.5f, 4});    // a layer-0 roof over a layer-6 block
    Box("Under", 6, {20, 0.5f, 120}, {4, 1, 4});
    // This block starts at x = 4, so the point at x = 2.5 passes 1.5 away from it.
    Box("Beside", 6, {5, 1, 150}, {2, 2, 2});
    struct Case {
        glm::vec3 point;
        bool blocked;
    };
    const Case cases[] = {
        {{0, 0, 50}, true},       // on the fence
        {{2.9f, 0, 50}, true},    // at the fence's edge
        {{0, 0, 60}, false},      // on the open ground
        {{0, 0, 80}, false},      // the layer-2 box does not count
        {{20, 0, 120}, false},    // the first hit is the roof, not the block under it
        {{2.5f, 0, 150}, false},  // a block beside the sphere's path does not count
        {{0, 0, 1000}, false},    // nothing below at all
    };
    for (const Case& c : cases) {
        // Each case gets its own capture, so a line logged for an earlier point cannot satisfy a
        // later check.
        engine::LogCapture log;
        EXPECT_EQ(creator->CheckBlock(c.point), c.blocked) << c.point.x << ", " << c.point.z;
        EXPECT_EQ(log.HasDebug("Test Fence"), c.blocked && c.point.z == 50);
    }
}

TEST_F(BlockedField, PlacementSkipsBlockedPoints) {
    // Blocks over most of the box: every copy lands on a free strip.
    Box("Wall", 6, {-2, 1, 110}, {16.5f, 2, 190});
    creator->count = 40;
    creator->CreateObject();
    // A blocked draw must be repeated, not counted as a copy, for all 40 to appear.
    ASSERT_EQ(creator->items.size(), 40u);
    for (auto& item : creator->items)
        EXPECT_GT(item->transform()->position().x, 6.0f - 1.0f - 1e-3f);
}

TEST_F(BlockedField, ABoxWhollyOverBlocksStopsWithAnErrorNamingTheLevel) {
    // The slab spans x from -15 to 15 and z from 10 to 210, beyond the placement box on each side,
    // so no draw can succeed.
    Box("Slab", 6, {0, 0.5f, 110}, {30, 1, 200});
    creator->count = 20;
    // The same limit of 50 must show up in the error text below.
    creator->maxBlockedDraws = 50;
    engine::LogCapture log;
    creator->CreateObject();
    EXPECT_TRUE(creator->items.empty());
    EXPECT_TRUE(log.HasError("Level 9")) << log.Text();
    EXPECT_TRUE(log.HasError("50 blocked draws")) << log.Text();
    EXPECT_FALSE(creator->templateList[0]->activeSelf());  // the templates end inactive all the same
}

TEST_F(BlockedField, LayerTwoPassesThroughItselfOnly) {
    // The layer rules are read right after the component is added, with no frame in between.
    engine::World::Current().CreateGameObject("Layers")->AddComponent<SetPhysicsLayersMatrix>();
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(2, 2));
    for (int other : {0, 1, 3, 6, 31})
        EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(2, other)) << other;
}
