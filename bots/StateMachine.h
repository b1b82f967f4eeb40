#pragma once
// StateMachine: a bot's behaviours and its think tick. The states are kept in one fixed priority order
// (AvoidObstacles, FindNextChicken, CatchChicken) whatever order they are added in; on each tick, 0.3 to 0.5
// game seconds apart, the first state whose Check holds becomes or stays current, unless the current state is
// locked. The owner calls Update every frame; only the ticks cost more than one alarm check.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "bots/IState.h"
#include "util/Alarm.h"

namespace Sources::Bot {

class StateMachine {
  public:
    static constexpr float kMinThink = 0.3f;  // game seconds between think ticks, drawn anew after each
    static constexpr float kMaxThink = 0.5f;  // (the owner may set another range: SetThinkRange)

    // A machine that sorts its states by the game's fixed order (StateOrders).
    StateMachine() = default;
    // A machine that sorts by another order: only for tests of the machine with states of their own.
    explicit StateMachine(std::vector<std::type_index> stateOrders) : _ownOrders(std::move(stateOrders)) {}

    // Registers a state in its place in the fixed order. A state of a type outside that order is refused with
    // the logged error "Missing bot state order <class name>".
    void AddState(std::shared_ptr<::Bot::IState> state);
    // Runs from now on: the first tick comes 0.3 to 0.5 s later, with no state current. A state that was
    // current before gets no Stop.
    void Start();
    // Stops running; the current state, if any, gets Stop. Nothing in the game calls it: a bot stops thinking
    // through its controller's gate.
    void Stop();
    // One frame: on a tick, choose (unless the current state is locked) and update the current state.
    void Update();
    // The next tick comes no later than `seconds` from now (0: the next frame's Update is one).
    void ThinkWithin(float seconds);
    // The range of the next ticks' intervals, from the next tick on.
    void SetThinkRange(float minSeconds, float maxSeconds) {
        _minThink = minSeconds;
        _maxThink = maxSeconds;
    }

    ::Bot::IState* currentState = nullptr;  // the running state; none at construction and after Start

    bool isRun() const { return _isRun; }
    const std::vector<std::shared_ptr<::Bot::IState>>& States() const { return states; }
    const Alarm& alarm() const { return _alarm; }

    // The fixed priority order of the state types.
    static const std::vector<std::type_index>& StateOrders();
    // The class name of a state's run-time type, without namespaces ("AvoidObstacles").
    static std::string ClassName(const ::Bot::IState& state);

  private:
    const std::vector<std::type_index>& Orders() const {
        return _ownOrders.empty() ? StateOrders() : _ownOrders;
    }
    // The position of a state's type in the order; the order's size when it is not there.
    size_t OrderOf(const ::Bot::IState& state) const;
    void NextState();
    void StartAlarm();

    std::vector<std::shared_ptr<::Bot::IState>> states;  // always sorted by the fixed order
    Alarm _alarm;
    bool _isRun = false;
    float _minThink = kMinThink;
    float _maxThink = kMaxThink;
    std::vector<std::type_index> _ownOrders;  // empty: the fixed order
};

}  // namespace Sources::Bot
