/*
 * Runs coroutines and delayed callbacks from one shared scheduler state, moved on by ResumeDue. A
 * co_await stores what the routine waits for in its promise; each ResumeDue pass tests that wait
 * and resumes the routine up to its next one. Starting a routine runs its first step at once, and
 * an awaited child becomes an entry of its own that its parent waits for. Ended routines and spent
 * calls are only marked done, then erased when nothing is being resumed, so that indexes stay good
 * during a pass.
 */
#include "engine/routine/Routine.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using Handle = std::coroutine_handle<Routine::promise_type>;

// One started routine. The entry owns the coroutine frame, which Finish or Reset destroys.
// hasOwner tells a routine started without an owner from one whose owner has since been destroyed,
// as the Ref is empty in both cases.
struct Entry {
    uint64_t id;
    Handle handle;
    Ref<Component> owner;
    bool hasOwner;
    bool done = false;
};

// A callback to run once its clock reaches `due`: unscaled time when realTime is set, game time
// otherwise.
struct Call {
    Ref<Component> owner;
    bool hasOwner;
    bool realTime;
    double due;
    std::function<void()> fn;
    bool done = false;
};

struct SchedulerState {
    std::vector<Entry> entries;
    std::vector<Call> calls;
    // Ids count up from 1 and are not reused, so 0 names no routine.
    uint64_t nextId = 1;
    int depth = 0;  // > 0 while resuming; finished entries are removed once back at 0
};

SchedulerState& S() {
    // Room for a race's routines and timed calls up front (an animal's turn back, a rider's result), so
    // that starting one in a race allocates nothing.
    static SchedulerState state = [] {
        SchedulerState made;
        made.entries.reserve(64);
        made.calls.reserve(64);
        return made;
    }();
    return state;
}

// Null for a finished routine as well as an unknown id. The pointer holds only until `entries`
// next grows.
Entry* FindEntry(uint64_t id) {
    for (auto& e : S().entries)
        if (e.id == id && !e.done) return &e;
    return nullptr;
}

bool OwnerGone(const Entry& e) {
    return e.hasOwner && !e.owner;
}

bool WaitIsOver(const detail::RoutinePromiseBase& p) {
    using detail::WaitKind;
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::Frame:
            return Time::frameCount() > p.frame;
        case WaitKind::GameTime:
            return Time::time() >= p.until;
        case WaitKind::RealTime:
            return Time::unscaledTime() >= p.until;
        case WaitKind::Operation:
            return !p.operation || p.operation->isDone();
        case WaitKind::Condition:
            return !p.condition || !p.condition();
        case WaitKind::Child:
            // A finished child counts as gone whether or not its entry has been erased yet.
            return FindEntry(p.child) == nullptr;
    }
    return true;
}

// Resumes one routine up to its next wait; logs an escaping exception and ends the routine.
void Step(Entry& e) {
    // Copied first: the routine may start others, which can move the entries and leave `e`
    // dangling.
    Handle h = e.handle;
    h.promise().wait = detail::WaitKind::None;
    ++S().depth;
    h.resume();
    --S().depth;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error("Routine", std::string("a routine ended with an exception: ") + ex.what());
        } catch (...) {
            Log::Error("Routine", "a routine ended with an unknown exception");
        }
        h.promise().error = nullptr;
    }
}

void Finish(Entry& e) {
    if (e.done) return;
    // Marked before the frame is destroyed, so a second Finish on this entry returns early.
    e.done = true;
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void Compact() {
    // Erasing now would shift entries and calls under the loops of ResumeDue; the done flags keep
    // until a later Compact.
    if (S().depth > 0) return;
    std::erase_if(S().entries, [](const Entry& e) { return e.done; });
    std::erase_if(S().calls, [](const Call& c) { return c.done; });
}

// Entries live in a vector that may grow while a routine runs, so they are found again by id.
void RunEntry(uint64_t id) {
    Entry* e = FindEntry(id);
    if (!e) return;
    Step(*e);
    // The step may have moved the entry, or stopped this routine, in which case there is nothing
    // left to finish.
    e = FindEntry(id);
    if (e && e->handle.done()) Finish(*e);
}

}  // namespace

detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = detail::WaitKind::Frame;
    // Awaited on frame 10, the wait is over from frame 11, even if ResumeDue runs again within
    // frame 10.
    frame = Time::frameCount();
    return {};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = detail::WaitKind::GameTime;
    until = static_cast<double>(Time::time()) + w.seconds;
    return {};
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = detail::WaitKind::RealTime;
    until = static_cast<double>(Time::unscaledTime()) + w.seconds;
    return {};
}
detail::WaitAwaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = detail::WaitKind::Operation;
    operation = w.operation;
    return {};
}
detail::WaitAwaiter Routine::promise_type::await_transform(const WaitWhile& w) {
    wait = detail::WaitKind::Condition;
    condition = w.condition;
    return {};
}
detail::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return detail::ChildAwaiter{this, child.Release()};
}

bool detail::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    Routine::promise_type& childPromise = Handle::from_address(child.address()).promise();
    // The child shares its parent's owner, so StopAll or the owner's destruction ends both.
    childPromise.owner = parent->owner;
    childPromise.hasOwner = parent->hasOwner;
    uint64_t id = S().nextId++;
    S().entries.push_back(
        Entry{id, Handle::from_address(child.address()), Ref<Component>(parent->owner), parent->hasOwner});
    RunEntry(id);
    if (!FindEntry(id)) return false;  // the child finished at once: carry on without a frame's wait
    // The child's entry comes after its parent's, so when the child ends at its own turn in
    // ResumeDue, the parent resumes in the next pass.
    parent->wait = WaitKind::Child;
    parent->child = id;
    return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Leaves `other` empty, so the frame is destroyed only once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    // From here the entry, not `routine`, must destroy the frame.
    Handle h = routine.Release();
    if (!h) return {};
    h.promise().owner = owner;
    h.promise().hasOwner = owner != nullptr;
    uint64_t id = S().nextId++;
    S().entries.push_back(Entry{id, h, Ref<Component>(owner), owner != nullptr});
    RunEntry(id);
    Compact();
    // A routine that ended in its first step gives an empty handle.
    return FindEntry(id) ? RoutineHandle{id} : RoutineHandle{};
}

void Routines::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) Finish(*e);
    Compact();
}

void Routines::StopAll(Component* owner) {
    for (auto& e : S().entries)
        if (e.hasOwner && e.owner == owner) Finish(e);
    Compact();
}

bool Routines::IsRunning(RoutineHandle handle) {
    return FindEntry(handle.id) != nullptr;
}

// Runs in real time, so CancelInvokes and IsInvoking pass it over. Even with zero seconds, `fn`
// waits for ResumeDue.
void Routines::Delay(Component* owner, float seconds, std::function<void()> fn) {
    S().calls.push_back(Call{Ref<Component>(owner), owner != nullptr, true,
                             static_cast<double>(Time::unscaledTime()) + seconds, std::move(fn)});
}

void Routines::Invoke(Component* owner, float seconds, std::function<void()> fn) {
    S().calls.push_back(Call{Ref<Component>(owner), owner != nullptr, false,
                             static_cast<double>(Time::time()) + seconds, std::move(fn)});
}

void Routines::CancelInvokes(Component* owner) {
    for (auto& c : S().calls)
        if (!c.realTime && c.hasOwner && c.owner == owner) c.done = true;
    Compact();
}

bool Routines::IsInvoking(Component* owner) {
    for (auto& c : S().calls)
        if (!c.done && !c.realTime && c.hasOwner && c.owner == owner) return true;
    return false;
}

void Routines::ResumeDue() {
    auto& entries = S().entries;
    size_t count = entries.size();  // routines started meanwhile already ran their first step
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].done) continue;
        if (OwnerGone(entries[i])) {
            Finish(entries[i]);
            continue;
        }
        if (!WaitIsOver(entries[i].handle.promise())) continue;
        RunEntry(entries[i].id);
    }
    // Continuations, in the order they fall due.
    auto& calls = S().calls;
    // Calls added by a callback wait for the next pass, so one that reschedules itself with no
    // delay cannot loop here forever.
    size_t callCount = calls.size();
    for (size_t i = 0; i < callCount && i < calls.size(); ++i) {
        Call& c = calls[i];
        if (c.done) continue;
        if (c.hasOwner && !c.owner) {
            c.done = true;
            continue;
        }
        double now = c.realTime ? Time::unscaledTime() : Time::time();
        if (now < c.due) continue;
        // Marked before running, so IsInvoking inside `fn` no longer counts this call.
        c.done = true;
        std::function<void()> fn = std::move(c.fn);  // `c` may move if fn schedules more
        // Keeps Compact from erasing calls while `fn` starts, stops or cancels things.
        ++S().depth;
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Routine", std::string("a delayed call ended with an exception: ") + ex.what());
        } catch (...) {
            Log::Error("Routine", "a delayed call ended with an unknown exception");
        }
        --S().depth;
    }
    Compact();
}

// Destroys every frame but lets nextId run on, so a handle from before the reset cannot match a
// later routine.
void Routines::Reset() {
    for (auto& e : S().entries)
        if (e.handle) e.handle.destroy();
    S().entries.clear();
    S().calls.clear();
}

// Children have their own entries: a parent waiting for one child counts as 2.
size_t Routines::RunningCount() {
    size_t n = 0;
    for (auto& e : S().entries)
        n += e.done ? 0 : 1;
    return n;
}

size_t Routines::PendingCallCount() {
    size_t n = 0;
    for (auto& c : S().calls)
        n += c.done ? 0 : 1;
    return n;
}

}  // namespace engine
