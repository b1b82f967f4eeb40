// The order in which the World calls component hooks, and what activation, enabling and destroying do.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Checks when the World runs hooks by letting Probe components append "id.Hook" strings to this
// shared list, which the tests compare with the expected sequence. Awake, OnEnable and OnDisable
// are logged inside the call that adds, activates or disables, while Start and the updates are
// logged only when the fixture's Frame() runs the World's steps. The other components act from
// within a hook, by adding, destroying, throwing or switching objects, to test the World's lists
// while they are being walked. The fixture empties the list before each test, and tests clear it
// again to look at one phase alone.
std::vector<std::string> g_calls;

class Probe : public Behaviour<Probe> {
  public:
    std::string id;
    // The name becomes the prefix of each entry, so probes in one test need different names to be
    // told apart.
    explicit Probe(std::string name = "p") : id(std::move(name)) {}
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Extends the probe without overriding a hook: the World must still call the probe's.
class ProbeExtension : public Behaviour<ProbeExtension, Probe> {
  public:
    using Behaviour::Behaviour;
};

// Adds a second probe during its first Update.
class Spawner : public Behaviour<Spawner> {
  public:
    void Update() override {
        if (!spawned) {
            // Set before the component is added; without the flag each later Update would add
            // another probe.
            spawned = true;
            gameObject()->AddComponent<Probe>("late");
        }
    }
    bool spawned = false;
};

class Thrower : public Behaviour<Thrower> {
  public:
    int updates = 0;
    void Update() override {
        // Counted before the throw, so it tells how often the World called Update, not how often
        // it returned.
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Destroys `victim` from its Start.
class StartDestroyer : public Behaviour<StartDestroyer> {
  public:
    Ref<GameObject> victim;
    void Start() override {
        g_calls.push_back("destroyer.Start");
        // The Ref reads null once its object is gone or if it was never set, so the call is made
        // only for a live victim. Immediate destruction is the point: it happens while the World
        // is still running starts.
        if (victim) World::Current().DestroyImmediate(victim.Get());
    }
};

// Sets `other` active or inactive from its own OnEnable / OnDisable.
class Relay : public Behaviour<Relay> {
  public:
    Ref<GameObject> other;
    void OnEnable() override {
        // The check is needed when a Relay is added to an active object: OnEnable then runs inside
        // AddComponent, before the caller can set the Ref.
        if (other) other->SetActive(true);
    }
    void OnDisable() override {
        if (other) other->SetActive(false);
    }
};

struct WorldFixture : ::testing::Test {
    WorldFixture() {
        // The list is global and outlives a test, so entries of the previous test would otherwise
        // be compared too.
        g_calls.clear();
        Time::Reset();
        scene = &world.CreateScene(0, "test");
    }
    // Runs one frame of 1/60 s without fixed steps. Starts come before updates, so a component's
    // first Update follows its Start, and destroys come last, so an object marked during the frame
    // still gets its updates.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        world.RunStarts();
        world.RunUpdates();
        world.RunLateUpdates();
        world.FlushDestroys();
    }
    World world;
    Scene* scene;
};

}  // namespace

TEST_F(WorldFixture, HooksRunInOrderAcrossFrames) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Probe>("a");
    // Both hooks have run by the time AddComponent returns; Start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    Frame();
    // Start appears once: the second frame adds only the two update entries.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldFixture, HooksInheritedFromAnExtendedComponentRunToo) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<ProbeExtension>("x");
    Frame();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
    // The mask names only the per-frame hooks, and it must find them although the extension itself
    // overrides none.
    EXPECT_EQ(go->GetComponent<ProbeExtension>()->frameHooks(),
              unsigned{Component::kUpdateHook | Component::kLateUpdateHook});
}

TEST_F(WorldFixture, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Spawner>();
    Frame();
    // The probe wakes at once in the middle of the update step, but it gets no Start, Update or
    // LateUpdate in that same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldFixture, DisabledComponentAwakesButNeitherStartsNorUpdates) {
    GameObject* go = world.CreateGameObject("a");
    auto* p = go->AddComponent<Probe>("a");
    g_calls.clear();
    // The hook runs inside this call, so the frame that follows adds nothing to the list.
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
    g_calls.clear();
    p->SetEnabled(true);
    Frame();
    // Start was only put off, not lost: it runs in the first frame after enabling. Awake is
    // missing because it already ran when the component was added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldFixture, ObjectActivatedLateAwakesOnFirstActivation) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->SetActive(false);
    // The child is active itself, but its inactive parent holds back its hooks, even Awake.
    GameObject* child = world.CreateGameObject("child", parent->transform());
    child->AddComponent<Probe>("c");
    Frame();
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Switching off and on again repeats OnEnable but not Awake, which runs once in a component's
    // life.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(WorldFixture, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* child = world.CreateGameObject("child", a->transform());
    auto* probe = child->AddComponent<Probe>("c");
    Ref<GameObject> refA(a);
    Ref<Probe> refProbe(probe);
    // Gets Awake, OnEnable and Start out of the way, so that the cleared list shows only what
    // destroying does.
    Frame();
    g_calls.clear();
    world.Destroy(a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    // Calls the update step alone, because Frame() would also flush the destroys.
    world.RunUpdates();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update"}));
    world.FlushDestroys();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refProbe);  // children go with their parent
    // An enabled component is disabled before it is destroyed, in that order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "c.OnDisable", "c.OnDestroy"}));

    GameObject* b = world.CreateGameObject("b");
    Ref<GameObject> refB(b);
    world.DestroyImmediate(b);
    EXPECT_FALSE(refB);
    // A lookup by name misses the object right away, with no flush in between.
    EXPECT_EQ(world.Find("b"), nullptr);
}

TEST_F(WorldFixture, DestroyingOneComponentKeepsTheObject) {
    GameObject* a = world.CreateGameObject("a");
    auto* p = a->AddComponent<Probe>("a");
    Ref<Probe> ref(p);
    // Takes effect at the flush in the frame below; the object and its name stay.
    world.Destroy(p);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    EXPECT_NE(world.Find("a"), nullptr);
}

// The objects made after others were destroyed take their places (and their memory): a Ref to a destroyed
// one reads null all the same, and one to the newcomer reads the newcomer.
TEST_F(WorldFixture, ARefToADestroyedObjectStaysNullWhenNewObjectsTakeItsPlace) {
    // Collects the Refs of all earlier rounds: none are checked in round 0, 50 in round 1 and 100
    // in round 2.
    std::vector<Ref<Probe>> gone;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 50; ++i) {
            made.push_back(world.CreateGameObject("o"));
            made.back()->AddComponent<Probe>("p");
        }
        std::vector<Ref<Probe>> alive;
        for (GameObject* o : made)
            alive.emplace_back(o->GetComponent<Probe>());
        // Checked while the 50 new objects are alive, since only then could an old Ref be mistaken
        // for one to a newcomer.
        for (const Ref<Probe>& ref : gone)
            EXPECT_FALSE(ref) << "round " << round;
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(alive[i].Get(), made[i]->GetComponent<Probe>()) << "round " << round;
        for (GameObject* o : made)
            world.DestroyImmediate(o);
        gone.insert(gone.end(), alive.begin(), alive.end());
    }
    for (const Ref<Probe>& ref : gone)
        EXPECT_FALSE(ref);
}

TEST_F(WorldFixture, AThrowingUpdateIsLoggedAndOthersStillRun) {
    GameObject* a = world.CreateGameObject("a");
    auto* t = a->AddComponent<Thrower>();
    // Added after the thrower, so its Update comes later in the step and would be lost if the
    // exception ended the walk.
    a->AddComponent<Probe>("after");
    LogCapture log;
    Frame();
    Frame();
    // A throw does not switch the component off: it is called again in the second frame.
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(log.HasError("boom"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "after.Update"), 2);
}

TEST_F(WorldFixture, FindersSearchOwnChildrenAndParents) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* mid = world.CreateGameObject("mid", root->transform());
    GameObject* leaf = world.CreateGameObject("leaf", mid->transform());
    auto* deep = leaf->AddComponent<Probe>("deep");
    auto* top = root->AddComponent<Probe>("top");
    EXPECT_EQ(root->GetComponent<Probe>(), top);
    // mid has no Probe of its own, so the search goes down to the leaf.
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), deep);
    // The search upward begins at the object itself: the leaf's own probe wins over the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), deep);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), top);
    mid->SetActive(false);
    // The leaf's own flag is still on, but below an inactive mid it counts as inactive; passing
    // true includes it.
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), deep);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), top);
    // World paths begin with the name of the root object, whereas Transform::Find below takes a
    // path relative to the transform.
    EXPECT_EQ(world.Find("root/mid/leaf"), nullptr);  // inactive
    mid->SetActive(true);
    EXPECT_EQ(world.Find("root/mid/leaf"), leaf);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

TEST_F(WorldFixture, TagsAndLayers) {
    GameObject* a = world.CreateGameObject("a");
    a->SetTag("Block");
    a->SetLayer(6);
    EXPECT_TRUE(a->CompareTag("Block"));
    EXPECT_EQ(a->layer(), 6);
    a->SetLayer(40);
    // 40 is limited to the highest layer, 31; it is not wrapped round, which would give 8.
    EXPECT_EQ(a->layer(), 31);
}

TEST_F(WorldFixture, ComponentsDestroyedBeforeTheirFirstFrameLeaveTheStartListShort) {
    // A tool or a bench may copy and destroy objects for a long time without running a frame.
    GameObject* tpl = world.CreateTemplate("tpl");
    tpl->AddComponent<Probe>("copy");
    std::vector<GameObject*> kept;
    for (int i = 0; i < 2000; ++i) {
        GameObject* copy = world.Instantiate(*tpl);
        // Keeps the copies with i = 0, 200 and so on up to 1800, ten in all, and destroys the
        // other 1990.
        if (i % 200 == 0)
            kept.push_back(copy);
        else
            world.DestroyImmediate(copy);
    }
    // Entries of destroyed components may linger, but only up to a bound set by the living: 2 * 10
    // + 1 = 21 here, instead of 2000.
    EXPECT_LE(world.unstartedListSize(), 2 * kept.size() + 1);
    g_calls.clear();
    Frame();
    // Dropping dead entries must not lose a living one, so each kept copy starts exactly once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "copy.Start"), static_cast<long>(kept.size()));
    EXPECT_EQ(world.unstartedListSize(), 0u);
}

TEST_F(WorldFixture, AStartThatDestroysAComponentNotYetStartedKeepsItFromStarting) {
    GameObject* a = world.CreateGameObject("a");
    // Created first, so its Start runs while b and c still wait for theirs in the same step.
    auto* destroyer = a->AddComponent<StartDestroyer>();
    GameObject* b = world.CreateGameObject("b");
    b->AddComponent<Probe>("b");
    GameObject* c = world.CreateGameObject("c");
    c->AddComponent<Probe>("c");
    // Setting the Ref after AddComponent is early enough, because Start runs only in the frame
    // below.
    destroyer->victim = b;
    Frame();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.Start"), 0);
    // Taking b out during the walk must not make the walk skip c, the next one waiting.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Start"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "destroyer.Start"), 1);
}

TEST_F(WorldFixture, HooksThatActivateOrDeactivateOtherObjectsReachTheirWholeHierarchy) {
    // The walk of one hierarchy runs the hooks that set another one active: both walks see every component.
    GameObject* second = world.CreateGameObject("second");
    second->SetActive(false);
    // The child's probe is added before the one on second, so the expected order comes from the
    // hierarchy and not from the order of adding.
    world.CreateGameObject("child", second->transform())->AddComponent<Probe>("child");
    second->AddComponent<Probe>("second");
    GameObject* first = world.CreateGameObject("first");
    first->SetActive(false);
    // first is inactive, so the Relay's OnEnable has not run yet and finds the Ref set when it
    // does.
    first->AddComponent<Relay>()->other = second;
    first->AddComponent<Probe>("first");
    g_calls.clear();
    // The Relay comes before the probe on first, and its OnEnable runs the whole activation of
    // second before returning. That is why first's own probe is last in the list.
    first->SetActive(true);
    std::vector<std::string> expected{"second.Awake",   "second.OnEnable", "child.Awake",
                                      "child.OnEnable", "first.Awake",     "first.OnEnable"};
    EXPECT_EQ(g_calls, expected);
    g_calls.clear();
    first->SetActive(false);
    // Deactivation nests the same way: all of second is disabled inside the Relay's OnDisable,
    // then the walk goes on with first's probe.
    expected = {"second.OnDisable", "child.OnDisable", "first.OnDisable"};
    EXPECT_EQ(g_calls, expected);
}
