// Instantiate copies a whole hierarchy; Refs inside the copy point into the copy, Refs outside stay.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/engine/core/DeclaredTargetHolder.h"

using namespace engine;

// Each test builds a small hierarchy, stores Refs in its components, calls World::Instantiate and
// follows the copy's Refs with Get() to see which objects they reach. Holder carries Refs to
// targets inside and outside the hierarchy, and notes in Awake how often and at which position the
// hook ran. The fixture resets the clock and creates scene 0 before a test makes objects.
// DeclaredTarget is defined below the include of DeclaredTargetHolder.h and outside the unnamed
// namespace, so it is the engine-wide name and not one private to these tests.
class DeclaredTarget : public engine::Behaviour<DeclaredTarget> {};

namespace {

class Holder : public Behaviour<Holder> {
  public:
    int value = 0;
    Ref<GameObject> child;   // inside the hierarchy
    Ref<Transform> outside;  // outside it
    Ref<Holder> peer;        // another component inside
    // Mixes inner and outer targets, so each element of a container has to be judged on its own.
    std::vector<Ref<Transform>> list;
    int awakeCount = 0;
    // World position seen by Awake; it shows whether the copy was placed before its hooks ran.
    glm::vec3 positionAtAwake{0};
    void Awake() override {
        ++awakeCount;
        positionAtAwake = transform()->position();
    }
};

struct InstantiateTest : ::testing::Test {
    InstantiateTest() {
        Time::Reset();
        world.CreateScene(0, "test");
    }
    World world;
};

}  // namespace

TEST_F(InstantiateTest, TemplateCopyRemapsInternalReferencesAndKeepsExternalOnes) {
    GameObject* anchor = world.CreateGameObject("anchor");

    GameObject* tpl = world.CreateTemplate("Animal");
    GameObject* seat = world.CreateGameObject("Seat", tpl->transform());
    GameObject* mesh = world.CreateGameObject("Mesh", tpl->transform());
    seat->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* holder = tpl->AddComponent<Holder>();
    auto* meshHolder = mesh->AddComponent<Holder>();
    holder->value = 7;
    holder->child = seat;
    holder->outside = anchor->transform();
    holder->peer = meshHolder;
    holder->list = {seat->transform(), anchor->transform()};
    EXPECT_EQ(holder->awakeCount, 0);  // templates run no hooks

    GameObject* copy = world.Instantiate(*tpl);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, holder);
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->awakeCount, 1);
    // Instantiate returns only the root of the copy, so its children are looked up by name.
    GameObject* copiedSeat = copy->transform()->Find("Seat")->gameObject();
    EXPECT_EQ(h->child.Get(), copiedSeat);
    EXPECT_EQ(h->peer.Get(), copy->transform()->Find("Mesh")->gameObject()->GetComponent<Holder>());
    EXPECT_EQ(h->outside.Get(), anchor->transform());
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[0].Get(), copiedSeat->transform());
    EXPECT_EQ(h->list[1].Get(), anchor->transform());
    // The copy's root has no parent and no offset, so the seat's world height equals its local
    // 1.5.
    EXPECT_FLOAT_EQ(copiedSeat->transform()->position().y, 1.5f);
    // The template is untouched.
    EXPECT_EQ(holder->child.Get(), seat);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_FALSE(copy->isTemplate());
}

TEST_F(InstantiateTest, LiveObjectCopyKeepsOwnActiveFlagsAndPlacesBeforeAwake) {
    GameObject* live = world.CreateGameObject("live");
    GameObject* hidden = world.CreateGameObject("hidden", live->transform());
    // Must come before AddComponent: on an active object Awake would run inside that call and the
    // count below would be 1.
    hidden->SetActive(false);
    auto* hiddenHolder = hidden->AddComponent<Holder>();
    EXPECT_EQ(hiddenHolder->awakeCount, 0);
    live->AddComponent<Holder>();

    GameObject* parent = world.CreateGameObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    // The position is a world position even with a parent given: taken as local it would be (13,
    // 0, 4) under the parent at x = 10. The quaternion is w first, so this is the identity.
    GameObject* copy =
        world.Instantiate(*live, glm::vec3(3, 0, 4), glm::quat(1, 0, 0, 0), parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->GetComponent<Holder>()->positionAtAwake, glm::vec3(3, 0, 4));
    GameObject* hiddenCopy = copy->transform()->Find("hidden")->gameObject();
    EXPECT_FALSE(hiddenCopy->activeSelf());
    EXPECT_EQ(hiddenCopy->GetComponent<Holder>()->awakeCount, 0);
    // The copied component has not been awake yet, so this first activation runs its Awake.
    hiddenCopy->SetActive(true);
    EXPECT_EQ(hiddenCopy->GetComponent<Holder>()->awakeCount, 1);
}

TEST_F(InstantiateTest, CopyOfACopyAndDestroyingTheOriginal) {
    GameObject* tpl = world.CreateTemplate("t");
    GameObject* a = world.CreateGameObject("a", tpl->transform());
    tpl->AddComponent<Holder>()->child = a;
    GameObject* first = world.Instantiate(*tpl);
    GameObject* second = world.Instantiate(*first);
    // If the second copy's Ref pointed into the first copy, it would read null from here on and
    // the ASSERT below would stop the test.
    world.DestroyImmediate(first);
    auto* h = second->GetComponent<Holder>();
    ASSERT_TRUE(h->child);
    EXPECT_EQ(h->child->transform()->parent(), second->transform());
}

// A Ref copied where its target's class is only declared is still re-pointed at the copy's target.
TEST_F(InstantiateTest, RefCopiedWithItsTargetOnlyDeclaredIsRemapped) {
    GameObject* tpl = world.CreateTemplate("t");
    GameObject* inner = world.CreateGameObject("inner", tpl->transform());
    auto* target = inner->AddComponent<DeclaredTarget>();
    tpl->AddComponent<DeclaredTargetHolder>()->target = target;

    GameObject* copy = world.Instantiate(*tpl);
    auto* copiedTarget = copy->transform()->Find("inner")->gameObject()->GetComponent<DeclaredTarget>();
    ASSERT_NE(copiedTarget, nullptr);
    EXPECT_EQ(copy->GetComponent<DeclaredTargetHolder>()->target.Get(), copiedTarget);
    // Destroying the copy and its target must leave the template's own Ref as it was.
    world.DestroyImmediate(copy);
    EXPECT_EQ(tpl->GetComponent<DeclaredTargetHolder>()->target.Get(), target);
}
