// The bot state machine as a plain class on the game clock: the fixed order of the states, the refusal of a
// foreign state, the think tick, the choice in priority order, the lock, and Start / Refresh / Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "bots/AvoidObstacles.h"
#include "bots/CatchChicken.h"
#include "bots/FindNextChicken.h"
#include "bots/StateMachine.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "tests/util/GameClock.h"

using Sources::Bot::StateMachine;

namespace {

// A state that says what it is told and notes every call, as "<name>:<call>", in a shared journal.
class Spy : public Bot::IState {
  public:
    // The journal is held by reference and shared by the spies of a test, so one list shows the
    // order of calls across states. It must outlive each spy.
    Spy(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    // A plain switch for the test: once set, the state is willing on every tick until the test
    // clears it.
    bool wants = false;
    bool locked = false;

    // Leaves no entry, so the expected journals below list no lock queries.
    bool Lock() const override { return locked; }
    void Start() override { Note("Start"); }
    void Refresh() override { Note("Refresh"); }
    void Update() override { Note("Update"); }
    bool Check() override {
        Note("Check");
        return wants;
    }
    void Stop() override { Note("Stop"); }

  private:
    void Note(const char* call) { journal_.push_back(name_ + ":" + call); }
    std::string name_;
    std::vector<std::string>& journal_;
};
// Three distinct types, so the machine can order them.
class SpyA : public Spy {
    using Spy::Spy;
};
class SpyB : public Spy {
    using Spy::Spy;
};
class SpyC : public Spy {
    using Spy::Spy;
};

std::vector<std::type_index> TypesOf(const StateMachine& m) {
    std::vector<std::type_index> types;
    // The dereferenced state is polymorphic, so typeid yields its concrete class and not IState.
    for (const auto& s : m.States())
        types.emplace_back(typeid(*s));
    return types;
}

// Member order matters here: the journal comes first because the spies' initialisers bind to it,
// and the machine comes last, so it is built after the spies and destroyed before them.
class Machine : public ::testing::Test {
  protected:
    // This list gives the priority order A, B, C. The states are added as C, A, B, so an A, B, C
    // order in a test can only come from the machine's sorting. The fixed seed makes the random
    // think delays repeatable.
    Machine() : machine({typeid(SpyA), typeid(SpyB), typeid(SpyC)}) {
        ResetClockTo(100);
        engine::Random::Seed(5);
        machine.AddState(c);
        machine.AddState(a);
        machine.AddState(b);
    }
    // Past the longest think tick, then one frame of the machine: exactly one tick.
    void Tick() {
        Advance(0.5f);
        // Cleared before the update, not after, so the journal holds this tick's calls alone when
        // the test reads it.
        journal.clear();
        machine.Update();
    }

    std::vector<std::string> journal;
    std::shared_ptr<SpyA> a = std::make_shared<SpyA>("A", journal);
    std::shared_ptr<SpyB> b = std::make_shared<SpyB>("B", journal);
    std::shared_ptr<SpyC> c = std::make_shared<SpyC>("C", journal);
    StateMachine machine;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(StateOrder, TheThreeStatesSortIntoTheFixedOrderWhateverTheAddOrder) {
    const std::vector<std::type_index> fixed{typeid(AvoidObstacles), typeid(FindNextChicken),
                                             typeid(CatchChicken)};
    EXPECT_EQ(StateMachine::StateOrders(), fixed);
    // Must begin sorted: next_permutation returns false once it wraps round to the sorted order,
    // so a later start would skip some orders.
    std::vector<int> order{0, 1, 2};
    int permutations = 0;
    do {
        StateMachine m;
        for (int i : order) {
            // The test only adds and lists these states and never starts the machine.
            if (i == 0) m.AddState(std::make_shared<AvoidObstacles>(nullptr));
            if (i == 1) m.AddState(std::make_shared<FindNextChicken>(nullptr));
            if (i == 2) m.AddState(std::make_shared<CatchChicken>(nullptr));
        }
        EXPECT_EQ(TypesOf(m), fixed) << "add order " << order[0] << order[1] << order[2];
        ++permutations;
    } while (std::next_permutation(order.begin(), order.end()));
    // 3! = 6, which proves the loop went through every add order.
    EXPECT_EQ(permutations, 6);
}

TEST(StateOrder, AForeignStateIsRefusedWithTheLoggedClassName) {
    std::vector<std::string> journal;
    StateMachine m;
    // Added against the fixed order, so the list expected below also shows that the refusal left
    // the sorting intact.
    m.AddState(std::make_shared<CatchChicken>(nullptr));
    m.AddState(std::make_shared<AvoidObstacles>(nullptr));
    engine::LogCapture log;
    m.AddState(std::make_shared<SpyB>("B", journal));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("Missing bot state order SpyB")) << log.Text();
    EXPECT_EQ(TypesOf(m), (std::vector<std::type_index>{typeid(AvoidObstacles), typeid(CatchChicken)}));
    // The machine goes on with the others.
    m.AddState(std::make_shared<FindNextChicken>(nullptr));
    EXPECT_EQ(m.States().size(), 3u);
}

TEST(StateOrder, TheClassNameCarriesNoNamespace) {
    std::vector<std::string> journal;
    EXPECT_EQ(StateMachine::ClassName(AvoidObstacles(nullptr)), "AvoidObstacles");
    EXPECT_EQ(StateMachine::ClassName(SpyA("A", journal)), "SpyA");  // declared in an unnamed namespace
}

TEST_F(Machine, StatesOfOneTypeKeepTheirAddOrder) {
    EXPECT_EQ(TypesOf(machine), (std::vector<std::type_index>{typeid(SpyA), typeid(SpyB), typeid(SpyC)}));
    // A second SpyA arriving after B and C must land directly behind the first: A, A2, B, C. Equal
    // types are therefore never swapped.
    auto second = std::make_shared<SpyA>("A2", journal);
    machine.AddState(second);
    ASSERT_EQ(machine.States().size(), 4u);
    EXPECT_EQ(machine.States()[0], a);
    EXPECT_EQ(machine.States()[1], second);
}

TEST_F(Machine, NothingRunsBeforeStartAndTheFirstTickComesAfterThreeToFiveTenths) {
    b->wants = true;
    // Four times the longest delay, so a running machine would have ticked by now and the silence
    // can only come from not having started.
    Advance(2);
    machine.Update();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(machine.isRun());

    machine.Start();
    EXPECT_TRUE(machine.isRun());
    EXPECT_EQ(machine.currentState, nullptr);
    const float first = machine.alarm().RemainingTime();
    EXPECT_GE(first, 0.3f - 1e-4f);
    EXPECT_LE(first, 0.5f + 1e-4f);
    // 0.25 s is short of the smallest draw, 0.3 s. The second step reaches 0.5 s, the largest
    // draw, so the tick is due whatever was drawn.
    Advance(0.25f);
    machine.Update();
    EXPECT_TRUE(journal.empty()) << "no tick before 0.3 s";
    Advance(0.25f);
    machine.Update();
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "B:Start", "B:Update"}));
    // The next tick has a fresh draw, counted from this one.
    const float next = machine.alarm().RemainingTime();
    EXPECT_GE(next, 0.3f - 1e-4f);
    EXPECT_LE(next, 0.5f + 1e-4f);
    journal.clear();
    // No time has passed since the last update and the fresh delay is at least 0.3 s, so nothing
    // may fire.
    machine.Update();
    EXPECT_TRUE(journal.empty()) << "one tick per firing";
}

TEST_F(Machine, TheFirstWillingStateInOrderWinsAndTheOnesBehindItAreNotAsked) {
    machine.Start();
    b->wants = true;
    c->wants = true;
    Tick();
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "B:Start", "B:Update"}));
    EXPECT_EQ(machine.currentState, b.get());
}

TEST_F(Machine, ChosenAgainTheCurrentStateGetsRefreshNotStart) {
    machine.Start();
    b->wants = true;
    Tick();
    Tick();
    // Even the current state must pass Check again before it is refreshed.
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "B:Refresh", "B:Update"}));
    EXPECT_EQ(machine.currentState, b.get());
}

TEST_F(Machine, ANewWinnerStartsAndTheFormerCurrentStateGetsNothing) {
    machine.Start();
    c->wants = true;
    Tick();
    EXPECT_EQ(machine.currentState, c.get());
    // C is still willing, but A comes first, so C is neither asked nor stopped. A state can't rely
    // on Stop for its clean-up when another replaces it.
    a->wants = true;
    Tick();
    EXPECT_EQ(journal, (Journal{"A:Check", "A:Start", "A:Update"}));
    EXPECT_EQ(machine.currentState, a.get());
}

TEST_F(Machine, WhenNoStateWantsToRunTheCurrentOneStopsAndNoneIsCurrent) {
    machine.Start();
    b->wants = true;
    Tick();
    b->wants = false;
    Tick();
    // All three decline before the current state is stopped, so Stop comes after the last Check.
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "C:Check", "B:Stop"}));
    EXPECT_EQ(machine.currentState, nullptr);
    Tick();
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "C:Check"})) << "no Stop without a current state";
}

TEST_F(Machine, ALockedCurrentStateOnlyGetsUpdateOnEveryTick) {
    machine.Start();
    c->wants = true;
    Tick();
    // Locked only after the tick that made C current. A is now willing and ahead of C, yet it
    // isn't even asked while the lock holds.
    c->locked = true;
    a->wants = true;
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_EQ(journal, (Journal{"C:Update"})) << "tick " << i;
    }
    c->locked = false;
    Tick();
    // The first tick after unlocking makes the full choice again, and C loses its place without a
    // Stop.
    EXPECT_EQ(journal, (Journal{"A:Check", "A:Start", "A:Update"}));
}

TEST_F(Machine, StartForgetsTheCurrentStateWithoutStopAndStopStopsIt) {
    machine.Start();
    b->wants = true;
    Tick();
    journal.clear();
    machine.Start();
    EXPECT_TRUE(journal.empty()) << "Start gives the former state no Stop";
    EXPECT_EQ(machine.currentState, nullptr);
    Tick();
    // B is still willing but no longer current, so it gets Start where an uninterrupted run would
    // give Refresh.
    EXPECT_EQ(journal, (Journal{"A:Check", "B:Check", "B:Start", "B:Update"}));

    journal.clear();
    machine.Stop();
    EXPECT_EQ(journal, (Journal{"B:Stop"}));
    EXPECT_EQ(machine.currentState, nullptr);
    EXPECT_FALSE(machine.isRun());
    // B still wants to run and the longest delay passes, so only the stopped machine explains the
    // empty journal.
    Tick();
    EXPECT_TRUE(journal.empty()) << "a stopped machine does not think";
    machine.Stop();
    EXPECT_TRUE(journal.empty()) << "stopping again with no current state calls nothing";
}

TEST_F(Machine, ThinkWithinBringsTheNextTickForwardButNeverPutsItOff) {
    machine.Start();
    ASSERT_GE(machine.alarm().RemainingTime(), 0.3f);
    // The nearer time wins: 0.1 s replaces a draw of at least 0.3 s, while the later request for
    // 0.4 s changes nothing.
    machine.ThinkWithin(0.1f);
    EXPECT_NEAR(machine.alarm().RemainingTime(), 0.1f, 1e-4f);
    machine.ThinkWithin(0.4f);
    EXPECT_NEAR(machine.alarm().RemainingTime(), 0.1f, 1e-4f) << "a tick already nearer stays";
    // The clock isn't advanced, so the tick is due at once. No spy is willing here, and the Check
    // calls alone fill the journal.
    machine.ThinkWithin(0);
    journal.clear();
    machine.Update();
    EXPECT_FALSE(journal.empty()) << "0: the next Update is a tick";
}
