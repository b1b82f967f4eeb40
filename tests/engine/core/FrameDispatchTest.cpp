// Which components a frame runs, and in what order: only started, enabled components on objects active in the
// hierarchy, always in the order they were created, whatever was switched off and on meanwhile; and what
// GetComponent finds as components come and go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records which Update hooks a frame really runs, and in what order, while objects are switched
// off, reparented, paused or destroyed between frames and in the middle of one. Ticker components
// append their id to this shared list, and the fixture's Updates clears it, runs one frame and
// returns it, so a test compares a frame with a list of names. Other tests count hooks directly,
// or check the hierarchy's active state and component lookup without looking at the list.
std::vector<std::string> g_updates;

// Notes its id before calling onUpdate, so a callback that switches or destroys things can't hide
// the tick that triggered it.
class Ticker : public Behaviour<Ticker> {
  public:
    std::string id;
    std::function<void()> onUpdate;  // runs after the tick is noted
    explicit Ticker(std::string name = "t") : id(std::move(name)) {}
    void Update() override {
        g_updates.push_back(id);
        if (onUpdate) onUpdate();
    }
    // No test here runs the late pass with a Ticker in the world. The override matters because it
    // puts the Ticker among the LateUpdate hooks that runningCount reports.
    void LateUpdate() override { g_updates.push_back(id + ".late"); }
};

// Derives from Ticker through Behaviour's second argument, so a lookup for Ticker must find it as
// well. The inherited constructors let it take a name.
class TickerExtension : public Behaviour<TickerExtension, Ticker> {
  public:
    using Behaviour::Behaviour;
};

// Has no hooks; it serves as a type to look up that is unrelated to Ticker.
class Other : public Behaviour<Other> {};

struct DispatchFixture : ::testing::Test {
    DispatchFixture() {
        g_updates.clear();
        Time::Reset();
        world.CreateScene(0, "test");
    }
    // One frame's Update pass, after the start pass; what ran.
    std::vector<std::string> Updates() {
        // Clearing first means the result holds this frame alone. The flush comes last, so an
        // object passed to Destroy is still there for the rest of its frame.
        g_updates.clear();
        Time::BeginFrame(1.0f / 60.0f);
        world.RunStarts();
        world.RunUpdates();
        world.FlushDestroys();
        return g_updates;
    }
    // Object and ticker get the same name. Creation order is the order of the calls to Add, and
    // that is the order the tests expect back.
    Ticker* Add(const std::string& name, Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent)->AddComponent<Ticker>(name);
    }
    World world;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(DispatchFixture, SwitchedOffThingsStopAndComeBackInTheirCreationOrder) {
    // a, then b under the holder p, then c (a sibling of b under p) and d under c, then e.
    GameObject* p = world.CreateGameObject("p");
    Ticker* a = Add("a");
    Ticker* b = Add("b", p->transform());
    Ticker* c = Add("c", p->transform());
    Ticker* d = Add("d", c->transform());
    Ticker* e = Add("e");
    // Created inactive, as a place to move c under. Switching it off before the baseline frame
    // shows that it has no effect on the five tickers.
    GameObject* away = world.CreateGameObject("away");
    away->SetActive(false);
    ASSERT_EQ(Updates(), (Names{"a", "b", "c", "d", "e"}));

    // One way to switch tickers off, its opposite, and the names still expected in between.
    struct Case {
        const char* what;
        std::function<void()> off, on;
        Names whileOff;
    };
    // Switching off reaches down the tree. Deactivating p takes b, c and d; deactivating or moving
    // c takes d too; disabling b's component leaves c and d alone, as they are not its children.
    // Moving c back under p must not change its place, since order comes from creation and not
    // from the hierarchy.
    const std::vector<Case> cases{
        {"the parent inactive", [&] { p->SetActive(false); }, [&] { p->SetActive(true); }, {"a", "e"}},
        {"a grandchild's parent inactive",
         [&] { c->gameObject()->SetActive(false); },
         [&] { c->gameObject()->SetActive(true); },
         {"a", "b", "e"}},
        {"the component disabled",
         [&] { b->SetEnabled(false); },
         [&] { b->SetEnabled(true); },
         {"a", "c", "d", "e"}},
        {"its Update paused",
         [&] { b->PauseFrameHooks(Component::kUpdateHook); },
         [&] { b->ResumeFrameHooks(Component::kUpdateHook); },
         {"a", "c", "d", "e"}},
        {"moved under an inactive parent",
         [&] { c->transform()->SetParent(away->transform(), false); },
         [&] { c->transform()->SetParent(p->transform(), false); },
         {"a", "b", "e"}},
        {"the first one inactive",
         [&] { a->gameObject()->SetActive(false); },
         [&] { a->gameObject()->SetActive(true); },
         {"b", "c", "d", "e"}},
        {"all at once, back in another order",
         [&] {
             e->SetEnabled(false);
             p->SetActive(false);
             a->gameObject()->SetActive(false);
         },
         [&] {
             // Things return as a, then e, then b, c and d through p, yet the next frame must
             // still run a to e. Appending whatever comes back to the end of a list would fail
             // here.
             a->gameObject()->SetActive(true);
             e->SetEnabled(true);
             p->SetActive(true);
         },
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.off();
        EXPECT_EQ(Updates(), test.whileOff);
        // A second frame in the same state shows that nothing creeps back in once the first has
        // passed.
        EXPECT_EQ(Updates(), test.whileOff);
        test.on();
        EXPECT_EQ(Updates(), (Names{"a", "b", "c", "d", "e"}));
    }
    EXPECT_TRUE(d->gameObject()->activeInHierarchy());
}

TEST_F(DispatchFixture, WhatAnUpdateSwitchesRunsInTheSameFrameOnlyWhenItComesLater) {
    Ticker* first = Add("first");
    Ticker* runner = Add("runner");
    Ticker* later = Add("later");
    Ticker* last = Add("last");
    // The last case destroys later, after which the raw pointer can't be used. The Ref is what
    // tells the loop so.
    Ref<Ticker> laterRef(later);
    Updates();

    // The before step is applied between frames, and during is called from inside runner's Update.
    // The frame list is what that same frame must run, and next is what the following one must
    // run.
    struct Case {
        const char* what;
        std::function<void()> before, during;
        Names frame, next;
    };
    // A component woken ahead of the runner's position still runs this frame, while one behind it
    // waits for the next. One put to sleep, paused or destroyed ahead is skipped at once. A
    // component must not run twice in a frame, even when runner switches itself off and on.
    const std::vector<Case> cases{
        {"waking a later one",
         [&] { later->gameObject()->SetActive(false); },
         [&] { later->gameObject()->SetActive(true); },
         {"first", "runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"waking an earlier one",
         [&] { first->gameObject()->SetActive(false); },
         [&] { first->gameObject()->SetActive(true); },
         {"runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"putting a later one to sleep",
         [] {},
         [&] { later->gameObject()->SetActive(false); },
         {"first", "runner", "last"},
         {"first", "runner", "last"}},
        {"waking the last two, the last one first",
         [&] {
             later->gameObject()->SetActive(false);
             last->gameObject()->SetActive(false);
         },
         [&] {
             // Woken in reverse, last before later, and both still run this frame in creation
             // order.
             last->gameObject()->SetActive(true);
             later->gameObject()->SetActive(true);
         },
         {"first", "runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"switching itself off and on",
         [] {},
         [&] {
             runner->gameObject()->SetActive(false);
             runner->gameObject()->SetActive(true);
         },
         {"first", "runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"putting a later one to sleep and waking it",
         [] {},
         [&] {
             later->SetEnabled(false);
             later->SetEnabled(true);
         },
         {"first", "runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"resuming a later one's Update",
         [&] { later->PauseFrameHooks(Component::kUpdateHook); },
         [&] { later->ResumeFrameHooks(Component::kUpdateHook); },
         {"first", "runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"resuming an earlier one's Update",
         [&] { first->PauseFrameHooks(Component::kUpdateHook); },
         [&] { first->ResumeFrameHooks(Component::kUpdateHook); },
         {"runner", "later", "last"},
         {"first", "runner", "later", "last"}},
        {"pausing a later one's Update",
         [] {},
         [&] { later->PauseFrameHooks(Component::kUpdateHook); },
         {"first", "runner", "last"},
         {"first", "runner", "last"}},
        {"destroying a later one at once",
         [] {},
         [&] { world.DestroyImmediate(later->gameObject()); },
         {"first", "runner", "last"},
         {"first", "runner", "last"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.before();
        // Lets the before step settle for a whole frame. The runner has no callback yet, so
        // nothing is switched during this one.
        Updates();
        // Limits the switch to the first of the two frames checked below. The runner ticks in the
        // second as well, and repeating the step there would blur what next is meant to show.
        bool armed = true;
        runner->onUpdate = [&] {
            if (!armed) return;
            armed = false;
            test.during();
        };
        EXPECT_EQ(Updates(), test.frame);
        EXPECT_EQ(Updates(), test.next);
        // The callback holds references to armed and test, which end with this iteration, so it
        // has to be dropped before then.
        runner->onUpdate = nullptr;
        // Once later is destroyed, the line below and the other lambdas would use a dead pointer,
        // so the destroying case has to stay at the end of the table.
        if (!laterRef) break;  // the last case
        // Undoes the case that leaves later asleep, so that the next one starts with it active.
        later->gameObject()->SetActive(true);
    }
}

TEST_F(DispatchFixture, OnlyWhatRunsIsWalked) {
    // A field of a thousand objects of which all but ten sleep: the frame's lists hold the ten.
    GameObject* field = world.CreateGameObject("field");
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i)
        tickers.push_back(Add("t" + std::to_string(i), field->transform()));
    Updates();
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), 1000u);
    // Leaves 7, 107, 207 and so on up to 907 awake, which makes ten.
    for (int i = 0; i < 1000; ++i)
        if (i % 100 != 7) tickers[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    EXPECT_EQ(Updates().size(), 10u);
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), 10u);
    EXPECT_EQ(world.runningCount(Component::kLateUpdateHook), 10u);
    EXPECT_EQ(world.runningCount(Component::kFixedUpdateHook), 0u);  // Ticker has none
    // The count falls to 0 without a frame being run, so the lists follow a parent's switch at
    // once.
    field->SetActive(false);
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), 0u);
    // Waking the field brings back just the ten children whose own flag is still on; the rest need
    // their own SetActive.
    field->SetActive(true);
    for (Ticker* t : tickers)
        t->gameObject()->SetActive(true);
    Names all = Updates();
    ASSERT_EQ(all.size(), 1000u);
    // Ten tickers were back in the list before the other 990 were woken between them, so this
    // checks that latecomers are put in at their creation position.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], "t" + std::to_string(i));
}

TEST_F(DispatchFixture, APausedHookStaysPausedThroughSwitchingOffAndOnAndTheOthersRun) {
    // Counts its own calls, so that hooks which run can be told apart from the enable and disable
    // events around them.
    struct Counting : Behaviour<Counting> {
        int updates = 0, lateUpdates = 0, enables = 0, disables = 0;
        void Update() override { ++updates; }
        void LateUpdate() override { ++lateUpdates; }
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    auto* c = world.CreateGameObject("c")->AddComponent<Counting>();
    // Updates has no late pass, so this adds one to make both hooks run in a frame.
    auto frame = [&] {
        Updates();
        world.RunLateUpdates();
    };
    frame();
    ASSERT_EQ(c->updates, 1);
    c->PauseFrameHooks(Component::kUpdateHook);
    EXPECT_EQ(c->disables, 0);  // pausing is not switching off
    frame();
    // Switches off and on by both routes, the component and its object. Neither may clear the
    // pause.
    c->SetEnabled(false);
    c->SetEnabled(true);
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    frame();
    EXPECT_EQ(c->updates, 1);
    // Three frames have run. LateUpdate ran in each, but Update just in the first, before the
    // pause.
    EXPECT_EQ(c->lateUpdates, 3);
    // The paused hooks come back as a bit mask, in which Update's bit is the one set.
    EXPECT_EQ(c->pausedFrameHooks(), unsigned{Component::kUpdateHook});
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), 0u);
    c->ResumeFrameHooks(Component::kUpdateHook);
    EXPECT_EQ(c->enables, 3);  // the first and two comings back, none for the resume
    frame();
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(c->lateUpdates, 4);
}

TEST_F(DispatchFixture, ActivityInTheHierarchyFollowsFlagsAndParents) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", root->transform());
    GameObject* leaf = world.CreateGameObject("leaf", mid->transform());
    GameObject* off = world.CreateGameObject("off", mid->transform());
    // Switched off before underOff is created, so a child made under an inactive parent has to
    // start out inactive in the hierarchy.
    off->SetActive(false);
    GameObject* underOff = world.CreateGameObject("underOff", off->transform());
    GameObject* other = world.CreateGameObject("other");
    // Lists root, mid, leaf, off and underOff in that order, which is how the expected vectors
    // below are to be read.
    auto active = [&] {
        return std::vector<bool>{root->activeInHierarchy(), mid->activeInHierarchy(),
                                 leaf->activeInHierarchy(), off->activeInHierarchy(),
                                 underOff->activeInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false, false}));
    root->SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false, false}));
    off->SetActive(true);  // still under an inactive root
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false, false}));
    // The flag set on off while root was inactive now counts, so all five are active, including
    // the two that were off at the start.
    root->SetActive(true);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true, true}));
    other->SetActive(false);
    // Moving mid under an inactive parent switches off mid and the three objects below it, while
    // root keeps its state.
    mid->transform()->SetParent(other->transform());
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false, false}));
    // A copy of an inactive object whose children are active themselves.
    GameObject* copy = world.Instantiate(*other);
    // The copy starts inactive like other, but mid and leaf keep their own flags on. Activating
    // the top of the copy is therefore enough to bring them back.
    GameObject* copiedLeaf = copy->transform()->Find("mid/leaf")->gameObject();
    EXPECT_FALSE(copiedLeaf->activeInHierarchy());
    copy->SetActive(true);
    EXPECT_TRUE(copiedLeaf->activeInHierarchy());
    EXPECT_TRUE(copy->transform()->Find("mid/off/underOff")->gameObject()->activeInHierarchy());
    // A null parent puts mid at the top level. Nothing inactive is above it any more, so its
    // subtree is active again although other stays off.
    mid->transform()->SetParent(nullptr);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(DispatchFixture, GetComponentFindsWhatIsThereNowAsComponentsComeAndGo) {
    GameObject* go = world.CreateGameObject("go");
    // Asks before there is a Ticker, so a remembered "none" would make the checks after
    // AddComponent fail.
    EXPECT_EQ(go->GetComponent<Ticker>(), nullptr);
    auto* first = go->AddComponent<TickerExtension>("first");  // a Ticker too
    EXPECT_EQ(go->GetComponent<Ticker>(), first);
    EXPECT_EQ(go->GetComponent<TickerExtension>(), first);
    auto* second = go->AddComponent<Ticker>("second");
    // With two matches, the one added first wins, even though it is of the derived type.
    EXPECT_EQ(go->GetComponent<Ticker>(), first);
    // More kinds asked for than the object remembers answers.
    EXPECT_EQ(go->GetComponent<Other>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    // The base type matches every component, and the answer is the Transform, which the object has
    // before others are added.
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    world.DestroyImmediate(first);
    // Destroying the first match must drop the remembered answer and fall through to second. The
    // extension type now has no match left.
    EXPECT_EQ(go->GetComponent<Ticker>(), second);
    EXPECT_EQ(go->GetComponent<TickerExtension>(), nullptr);
    auto* other = go->AddComponent<Other>();
    // This type was asked for earlier and not found, so the addition has to replace that answer.
    EXPECT_EQ(go->GetComponent<Other>(), other);
    world.Destroy(second);
    EXPECT_EQ(go->GetComponent<Ticker>(), second);  // until the end of the frame
    world.FlushDestroys();
    EXPECT_EQ(go->GetComponent<Ticker>(), nullptr);
    // A copy answers for itself.
    go->AddComponent<Ticker>("third");
    // The original has already answered for Other, so a copy that took over remembered pointers
    // would return the original's component instead of its own.
    GameObject* copy = world.Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<Ticker>()->gameObject(), copy);
    EXPECT_EQ(copy->GetComponent<Other>()->gameObject(), copy);
}
