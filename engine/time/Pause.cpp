/*
 * Tracks why the game is paused as a set of reason bits plus a held flag that can outlast them.
 * Set, Resume and SetResumeByPlayer make their changes through Apply, which compares the paused
 * and hidden states before and after and calls the listeners only on a difference.
 */
#include "engine/time/Pause.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Losing the focus or a player's pause is left out: the picture is still drawn then.
constexpr unsigned kUnseen = static_cast<unsigned>(PauseReason::Minimised) |
                             static_cast<unsigned>(PauseReason::Hidden) |
                             static_cast<unsigned>(PauseReason::GraphicsLost);

struct PauseState {
    unsigned reasons = 0;
    bool held = false;  // a pause that waits for Resume()
    bool resumeByPlayer = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> listeners;
};

PauseState& S() {
    static PauseState state;
    return state;
}

bool IsPaused(const PauseState& s) {
    return s.reasons != 0 || s.held;
}

// Runs `change`, then tells the listeners if what they see changed.
template <typename Change>
void Apply(Change change) {
    PauseState& s = S();
    const bool wasPaused = IsPaused(s);
    const bool wasHidden = (s.reasons & kUnseen) != 0;
    change(s);
    // Minimising a game already paused by lost focus still gets past this, because hidden changes.
    if (IsPaused(s) == wasPaused && ((s.reasons & kUnseen) != 0) == wasHidden) return;
    // A copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    // A listener removed during this round is still called from the copy; one added waits for the
    // next change.
    for (auto& [id, listener] : listeners)
        if (listener) listener();
}

}  // namespace

bool Pause::paused() {
    return IsPaused(S());
}

bool Pause::hidden() {
    return (S().reasons & kUnseen) != 0;
}

bool Pause::holds(PauseReason reason) {
    return (S().reasons & static_cast<unsigned>(reason)) != 0;
}

void Pause::Set(PauseReason reason, bool on) {
    Apply([&](PauseState& s) {
        const unsigned bit = static_cast<unsigned>(reason);
        if (on) {
            s.reasons |= bit;
            // With resumeByPlayer on, losing the focus sets held, and regaining it clears only the
            // bit, so the pause stays until Resume.
            if (s.resumeByPlayer && reason != PauseReason::GraphicsLost) s.held = true;
        } else {
            s.reasons &= ~bit;
        }
    });
}

void Pause::Resume() {
    Apply([](PauseState& s) {
        s.reasons &= ~static_cast<unsigned>(PauseReason::Player);
        // A reason that still lasts keeps the pause held: it waits for the player again once it ends.
        if (s.reasons == 0) s.held = false;
    });
}

void Pause::SetResumeByPlayer(bool on) {
    Apply([&](PauseState& s) {
        s.resumeByPlayer = on;
        // Ends a pause kept only by held; reasons that still last keep theirs.
        if (!on) s.held = false;
    });
}

bool Pause::resumeByPlayer() {
    return S().resumeByPlayer;
}

int Pause::AddListener(std::function<void()> listener) {
    PauseState& s = S();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Pause::RemoveListener(int id) {
    auto& listeners = S().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Pause::Reset() {
    // Bypasses Apply, so no listener is told. Ids restart at 1, so an id from before must not be
    // removed afterwards: it may belong to a new listener.
    S() = PauseState{};
}

}  // namespace engine
