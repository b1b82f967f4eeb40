// The animal field: how many copies, of which templates, where and facing where.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/RandomCreater.h"
#include "tests/game/GameFixture.h"

namespace {

class Field : public GameFixture {
  protected:
    Field() {
        auto& world = engine::World::Current();
        root = world.CreateGameObject("Level 9");
        creator = root->AddComponent<RandomCreater>();
        engine::GameObject* min = world.CreateGameObject("Min", root->transform());
        engine::GameObject* max = world.CreateGameObject("Max", root->transform());
        min->transform()->SetPosition({-10, 0, 20});
        max->transform()->SetPosition({10, 2, 200});
        creator->minRange = min->transform();
        creator->maxRange = max->transform();
        engine::GameObject* holder = world.CreateGameObject("Animals", root->transform());
        holder->transform()->SetEulerAngles({0, 30, 0});
        creator->parent = holder->transform();
    }
    void Templates(int n) {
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
    for (const Case& c : {Case{1, {"T0"}}, Case{2, {"T0"}}, Case{4, {"T0", "T1", "T2"}}}) {
        creator->templateList.clear();
        Templates(c.templates);
        creator->count = 300;
        creator->CreateObject();
        ASSERT_EQ(creator->items.size(), 300u);
        int total = 0;
        for (const auto& name : c.drawn) {
            EXPECT_GT(CopiesNamed(name), 0) << c.templates << " templates, " << name;
            total += CopiesNamed(name);
        }
        EXPECT_EQ(total, 300) << c.templates << " templates";
    }
}

TEST_F(Field, CopiesLieInTheBoxFaceDownTheTrackAndHangUnderTheParent) {
    Templates(2);
    creator->count = 50;
    creator->CreateObject();
    for (auto& item : creator->items) {
        glm::vec3 p = item->transform()->position();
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
    std::vector<engine::Ref<engine::GameObject>> first = creator->items;
    creator->CreateObject();
    for (auto& old : first)
        EXPECT_FALSE(old);
    EXPECT_EQ(creator->items.size(), 10u);
    creator->Clear();
    EXPECT_TRUE(creator->items.empty());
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
