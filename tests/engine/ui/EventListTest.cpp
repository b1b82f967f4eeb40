// Designer-bound callbacks: a copied UI template calls its own copy, a destroyed target is skipped, and the
// list may change while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventList.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

class Counter : public Behaviour<Counter> {
  public:
    int hits = 0;
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
};

}  // namespace

TEST_F(UiFixture, InstantiatedTemplateCallsItsOwnCopy) {
    // Template: a panel with a counter and a button whose click is bound to that counter.
    GameObject* tpl = world.CreateTemplate("Popup");
    auto* counter = tpl->AddComponent<Counter>();
    GameObject* buttonObject = world.CreateGameObject("Ok", tpl->transform());
    auto* button = buttonObject->AddComponent<Button>();
    button->onClick.AddListener(counter, &Counter::Hit);
    Counter* outside = world.CreateGameObject("Outside")->AddComponent<Counter>();
    button->onClick.AddListener(outside, [](Counter& c) { c.Add(10); });

    GameObject* copy = Instantiate(*tpl, canvas->transform());
    copy->transform()->Find("Ok")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);   // the template's own counter is untouched
    EXPECT_EQ(outside->hits, 10);  // a target outside the copied tree stays as it was
}

TEST_F(UiFixture, DestroyedTargetsAreSkipped) {
    auto* a = world.CreateGameObject("A")->AddComponent<Counter>();
    auto* b = world.CreateGameObject("B")->AddComponent<Counter>();
    int plain = 0;
    EventList<int> list;
    list.AddListener(a, &Counter::Add);
    list.AddListener(b, &Counter::Add);
    list.AddListener([&](int n) { plain += n; });
    DestroyImmediate(a->gameObject());
    list.Invoke(3);
    EXPECT_EQ(b->hits, 3);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(list.Count(), 3u);
}

TEST(EventList, ChangesDuringInvokeApplyNextTime) {
    EventList<> list;
    std::vector<std::string> calls;
    list.AddListener([&] {
        calls.push_back("first");
        list.AddListener([&] { calls.push_back("added"); });
    });
    list.AddListener([&] {
        calls.push_back("second");
        list.RemoveAllListeners();
    });
    list.AddListener([&] { calls.push_back("third"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(list.Count(), 0u);
}
