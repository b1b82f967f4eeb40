// Trigger reports: enter once, stay on every fixed step of the overlap, exit once, to every component of
// both objects; nothing for what takes no part; no dangling report when a hook destroys or disables a side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using engine::test::PhysicsFixture;

namespace {

// Records the trigger hooks its object hears, as "Enter:Other".
class TriggerLog : public Behaviour<TriggerLog> {
  public:
    std::vector<std::string> calls;
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        calls.push_back("Enter:" + other.gameObject()->name());
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        calls.push_back("Stay:" + other.gameObject()->name());
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        calls.push_back("Exit:" + other.gameObject()->name());
    }
};

// Destroys or disables the other side on the first report it hears.
class Reactor : public Behaviour<Reactor> {
  public:
    enum class Act { DestroyOther, DisableOther, DeactivateSelf } act = Act::DestroyOther;
    void OnTriggerEnter(Collider& other) override {
        switch (act) {
            case Act::DestroyOther:
                DestroyImmediate(other.gameObject());
                break;
            case Act::DisableOther:
                other.SetEnabled(false);
                break;
            case Act::DeactivateSelf:
                gameObject()->SetActive(false);
                break;
        }
    }
};

struct TriggerTest : PhysicsFixture {
    TriggerTest() {
        zone = Box("Zone", {0, 1, 10}, {4, 2, 2});  // spans z 9..11
        zone->SetTrigger(true);
        zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
        runner = Mover("Runner", {0, 0, 5});
        runnerLog = runner->gameObject()->AddComponent<TriggerLog>();
    }
    // One fixed step per frame with the runner moving `dz` first.
    void Run(float dz, int frames) {
        for (int i = 0; i < frames; ++i) {
            runner->Move({0, 0, dz});
            FixedFrame();
        }
    }
    BoxCollider* zone;
    TriggerLog* zoneLog;
    CharacterMover* runner;
    TriggerLog* runnerLog;
};

TEST_F(TriggerTest, EnterOnceStayEveryStepExitOnce) {
    Run(0.1f, 30);  // the capsule (radius 0.5) reaches z 8.5 after 35 frames: not yet
    EXPECT_TRUE(zoneLog->calls.empty());

    // In at the 36th frame (z 8.6), out after the 65th (z 11.5 leaves 11 + 0.5).
    Run(0.1f, 40);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->exits, 1);
    EXPECT_NEAR(zoneLog->stays, 29, 1) << "one stay per fixed step inside";
    ASSERT_FALSE(zoneLog->calls.empty());
    EXPECT_EQ(zoneLog->calls.front(), "Enter:Runner");
    EXPECT_EQ(zoneLog->calls.back(), "Exit:Runner");
    // The mover's object hears the same, naming the trigger.
    EXPECT_EQ(runnerLog->enters, 1);
    EXPECT_EQ(runnerLog->stays, zoneLog->stays);
    EXPECT_EQ(runnerLog->calls.back(), "Exit:Zone");

    Run(0.1f, 10);
    EXPECT_EQ(zoneLog->exits, 1) << "nothing more once it is out";
    EXPECT_EQ(zoneLog->calls.back(), "Exit:Runner");
}

TEST_F(TriggerTest, StaysWhileStillInside) {
    runner->transform()->SetPosition({0, 0, 10});
    Run(0.0f, 5);
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(zoneLog->stays, 4);
    EXPECT_EQ(zoneLog->exits, 0);
}

TEST_F(TriggerTest, InactiveOrDisabledSidesReportNothing) {
    runner->transform()->SetPosition({0, 0, 10});
    runner->gameObject()->SetActive(false);
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0, 1, 10});
    ball->AddComponent<SphereCollider>()->SetEnabled(false);
    for (int i = 0; i < 5; ++i)
        FixedFrame();
    EXPECT_TRUE(zoneLog->calls.empty());
    EXPECT_TRUE(runnerLog->calls.empty());

    // Switched back on inside the zone: it enters then.
    runner->gameObject()->SetActive(true);
    FixedFrame();
    EXPECT_EQ(zoneLog->calls, std::vector<std::string>{"Enter:Runner"});
}

TEST_F(TriggerTest, TriggerMeetsSolidsAndOtherTriggersOnCollidingLayersOnly) {
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({1, 1, 10});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetTrigger(true);
    Box("Crate", {-1, 1, 10}, {0.5f, 0.5f, 0.5f});
    Box("Ignored", {0, 0.5f, 10}, {0.5f, 0.5f, 0.5f}, 5);
    physics.IgnoreLayerCollision(0, 5);
    FixedFrame();
    std::vector<std::string> calls = zoneLog->calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"Enter:Ball", "Enter:Crate"}));
}

// A body Bullet moves is found where its step left it: a ball falls through the zone, in and out once, and
// a capsule the zone's trigger sinks into only while it is inside.
TEST_F(TriggerTest, BodiesMovedByBulletEnterAndLeave) {
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0, 4, 10});
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ball->AddComponent<RigidBody>();
    GameObject* post = world.CreateGameObject("Post");
    post->transform()->SetPosition({1.7f, 1, 10});  // its side 0.3 short of the zone's (x = 2)
    post->transform()->SetEulerAngles({0, 0, 90});  // lying along x
    auto* capsule = post->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.0f);
    for (int i = 0; i < 60; ++i)
        FixedFrame();
    ASSERT_LT(ball->transform()->position().y, -1.0f) << "fell through";
    std::vector<std::string> calls;
    for (const std::string& c : zoneLog->calls)
        if (c.find("Ball") != std::string::npos && c.rfind("Stay", 0) != 0) calls.push_back(c);
    EXPECT_EQ(calls, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
    EXPECT_EQ(std::count(zoneLog->calls.begin(), zoneLog->calls.end(), "Enter:Post"), 1);
    // Moved out along its length, it stays out.
    zoneLog->calls.clear();
    post->transform()->SetPosition({2.75f, 1, 10});
    FixedFrame();
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"Exit:Post"}));
}

std::string CaseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

struct ReactCase {
    const char* what;
    Reactor::Act act;
};

class TriggerReactTest : public TriggerTest, public ::testing::WithParamInterface<ReactCase> {};

// Run under the sanitizers: a report after the other side is gone would read freed memory.
TEST_P(TriggerReactTest, HooksThatRemoveASideEndItsReports) {
    zone->gameObject()->AddComponent<Reactor>()->act = GetParam().act;
    runner->transform()->SetPosition({0, 0, 10});
    for (int i = 0; i < 4; ++i)
        FixedFrame();
    EXPECT_EQ(zoneLog->stays, 0) << GetParam().what;
    EXPECT_LE(zoneLog->enters, 1);
}

INSTANTIATE_TEST_SUITE_P(Acts, TriggerReactTest,
                         ::testing::Values(ReactCase{"destroy", Reactor::Act::DestroyOther},
                                           ReactCase{"disable", Reactor::Act::DisableOther},
                                           ReactCase{"deactivate", Reactor::Act::DeactivateSelf}),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST_F(TriggerTest, DestroyedAtTheEndOfTheFrameInsideLeavesNoReports) {
    runner->transform()->SetPosition({0, 0, 10});
    FixedFrame();
    ASSERT_EQ(zoneLog->enters, 1);
    Destroy(runner->gameObject());
    FixedFrame();  // the runner goes at this frame's end
    int stays = zoneLog->stays;
    FixedFrame();
    FixedFrame();
    EXPECT_EQ(zoneLog->stays, stays);
}

}  // namespace
