/*
 * Paces a bot's thinking and decides which of its states runs. An alarm with a randomly drawn
 * interval gates Update; when it fires, NextState may choose a state, and the current one then
 * gets its Update. AddState keeps the list sorted by priority, so taking the first state whose
 * Check holds is enough. Updates do nothing until Start has set the run flag and the alarm.
 * currentState only points at an object that the list owns.
 */
#include "bots/StateMachine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "bots/AvoidObstacles.h"
#include "bots/CatchChicken.h"
#include "bots/FindNextChicken.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace Sources::Bot {

namespace {
constexpr const char* kTag = "Bot";
}  // namespace

// Matches the exact run-time type, so a class derived from a listed state counts as missing. A
// missing type gives the order's size, which AddState tests for.
size_t StateMachine::OrderOf(const ::Bot::IState& state) const {
    const std::vector<std::type_index>& orders = Orders();
    return static_cast<size_t>(std::find(orders.begin(), orders.end(), std::type_index(typeid(state))) -
                               orders.begin());
}

const std::vector<std::type_index>& StateMachine::StateOrders() {
    static const std::vector<std::type_index> orders{typeid(AvoidObstacles), typeid(FindNextChicken),
                                                     typeid(CatchChicken)};
    return orders;
}

std::string StateMachine::ClassName(const ::Bot::IState& state) {
    const char* mangled = typeid(state).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, and name already holds a copy. Freeing null
    // after a failed call is harmless.
    std::free(demangled);
    // The class's own name, as the error line gives it: no namespaces (nor "(anonymous namespace)").
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void StateMachine::AddState(std::shared_ptr<::Bot::IState> state) {
    if (!state) return;
    if (OrderOf(*state) == Orders().size()) {
        engine::Log::Error(kTag, "Missing bot state order " + ClassName(*state));
        return;
    }
    std::vector<std::shared_ptr<::Bot::IState>> sorted = states;
    sorted.push_back(std::move(state));
    // Stable, so two states of the same type keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const auto& a, const auto& b) { return OrderOf(*a) < OrderOf(*b); });
    states = std::move(sorted);
}

void StateMachine::Start() {
    _isRun = true;
    _alarm = Alarm();
    StartAlarm();
    currentState = nullptr;
}

void StateMachine::Stop() {
    _isRun = false;
    if (currentState) {
        currentState->Stop();
        currentState = nullptr;
    }
}

// Only brings a tick forward: with 0.4 s left, 0.5 changes nothing and 0.1 restarts the alarm at
// 0.1.
void StateMachine::ThinkWithin(float seconds) {
    if (!_alarm.IsStart() || _alarm.RemainingTime() > seconds) _alarm.Start(seconds);
}

void StateMachine::StartAlarm() {
    _alarm.Start(engine::Random::Range(_minThink, _maxThink));
}

void StateMachine::Update() {
    if (!_isRun) return;
    if (!_alarm.Check()) return;
    // Rearmed before the states run, so a ThinkWithin called from one of them shortens the new
    // interval instead of being overwritten.
    StartAlarm();
    // Lock is read before Update, so a state that unlocks during its Update can be replaced on the
    // next tick at the earliest.
    if (!currentState || !currentState->Lock()) NextState();
    if (currentState) currentState->Update();
}

void StateMachine::NextState() {
    ::Bot::IState* chosen = nullptr;
    for (const auto& state : states)
        if (state->Check()) {
            chosen = state.get();
            break;
        }
    if (!chosen) {
        if (currentState) currentState->Stop();
        currentState = nullptr;
        return;
    }
    if (chosen == currentState) {
        chosen->Refresh();
        return;
    }
    // The state being replaced gets no Stop here, so its cleanup can't depend on one.
    currentState = chosen;
    chosen->Start();
}

}  // namespace Sources::Bot
