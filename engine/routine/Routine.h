#pragma once
// Routines: C++20 coroutines stepped by the frame loop. A routine runs on the component that started it and
// ends, unresumed, when that component is destroyed. Inside a routine:
//   co_await NextFrame{};                 resume on the next frame
//   co_await WaitForSeconds{s};           s seconds of game time (stops while the time scale is 0)
//   co_await WaitForSecondsRealtime{s};   s seconds of real time (a delayed continuation)
//   co_await WaitUntil{operation};        an AsyncOperation (scene or asset load) has completed
//   co_await WaitWhile{[&] { ... }};      until the condition turns false
//   co_await OtherRoutine();              runs the other routine and waits for its end
// Pass routine parameters by value: a routine outlives the caller's frame. An exception escaping a
// routine is logged as an error and ends that routine only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Component;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
using WaitRealtime = WaitForSecondsRealtime;
// These two hold owning members, so they have constructors: g++ 12 destroys a brace-initialised aggregate
// temporary inside a co_await expression twice.
struct WaitUntil {
    explicit WaitUntil(AsyncOperationPtr op) : operation(std::move(op)) {}
    AsyncOperationPtr operation;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

class Routine;

namespace detail {

enum class WaitKind { None, Frame, GameTime, RealTime, Operation, Condition, Child };

struct RoutinePromiseBase {
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    AsyncOperationPtr operation;
    std::function<bool()> condition;
    uint64_t child = 0;
    std::exception_ptr error;
    Component* owner = nullptr;
    bool hasOwner = false;
};

struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    RoutinePromiseBase* parent;
    std::coroutine_handle<> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
};

}  // namespace detail

class Routine {
  public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(WaitForSeconds w);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime w);
        detail::WaitAwaiter await_transform(const WaitUntil& w);
        detail::WaitAwaiter await_transform(const WaitWhile& w);
        detail::ChildAwaiter await_transform(Routine&& child);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// A delayed continuation is written the same way: a routine that waits real time.
using Task = Routine;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routines {
  public:
    // Starts a routine on `owner` (may be null for one bound to nothing) and runs it up to its first wait.
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Component* owner);
    static bool IsRunning(RoutineHandle handle);

    // Calls `fn` once, after `seconds` of real time (the time scale does not affect it; a pause holds it), on
    // the main thread in frame step 5 of the first frame at or past its time, after the routines that resume
    // there. It never runs when `owner` (if not null) is destroyed first, or after Reset; it cannot be
    // cancelled otherwise. An exception from `fn` is logged and ends only this call.
    static void Delay(Component* owner, float seconds, std::function<void()> fn);
    // Calls `fn` once after `seconds` of game time, unless `owner` is gone or CancelInvokes(owner) ran first:
    // a component's timed call, run in frame step 5 like Delay.
    static void Invoke(Component* owner, float seconds, std::function<void()> fn);
    static void CancelInvokes(Component* owner);
    static bool IsInvoking(Component* owner);

    // Frame loop: resumes the routines whose wait is over, then the continuations due.
    static void ResumeDue();
    static void Reset();
    static size_t RunningCount();
    static size_t PendingCallCount();
};

inline RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return Routines::Start(owner, std::move(routine));
}

}  // namespace engine
