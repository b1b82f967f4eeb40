#pragma once
// The pause reasons a desktop or phone window reports through SDL: focus lost, minimised, hidden, and an app
// sent to the background. (A browser build ignores
// them: the platform reports its page's visibility as PauseReason::Hidden instead.)

union SDL_Event;

namespace engine {

// Begins or ends the pause reason that `event` reports; false when the event says nothing about pausing.
bool ApplyWindowEventToPause(const SDL_Event& event);

}  // namespace engine
