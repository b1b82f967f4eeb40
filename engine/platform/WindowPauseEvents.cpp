#include "engine/platform/WindowPauseEvents.h"

#include <SDL_events.h>

#include "engine/platform/Platform.h"
#include "engine/time/Pause.h"

namespace engine {

bool ApplyWindowEventToPause(const SDL_Event& event) {
    // In a browser the page's visibility is the one reason to pause, and the platform reports it
    // (App::OnVisibilityChanged). SDL's window events there only echo the canvas: it sends focus and
    // visibility changes while it sets the canvas up, and a page keeps playing in plain view while another
    // window has the keyboard.
    if constexpr (Platform::kBrowser) return false;
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
        Pause::Set(PauseReason::Hidden, event.type == SDL_APP_WILLENTERBACKGROUND);
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Pause::Set(PauseReason::FocusLost, true);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Pause::Set(PauseReason::FocusLost, false);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            Pause::Set(PauseReason::Minimised, true);
            return true;
        // A minimised window comes back restored, or maximised if it was before.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            Pause::Set(PauseReason::Minimised, false);
            return true;
        case SDL_WINDOWEVENT_HIDDEN:
            Pause::Set(PauseReason::Hidden, true);
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            Pause::Set(PauseReason::Hidden, false);
            return true;
        default:
            return false;
    }
}

}  // namespace engine
