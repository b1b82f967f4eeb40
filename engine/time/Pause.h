#pragma once
// Pause: stops the game while the player cannot play it. While paused the App runs no game frame: the clocks
// (game time and real time alike), physics, hooks, routines, delayed calls, tweens and audio stand still, so
// the race resumes exactly where it was. The interface still takes clicks and keys, and the last frame is
// drawn with the interface over it, except while the game cannot be seen at all (minimised, hidden, a
// hidden browser page), when nothing is drawn.
//
// Reasons come from the platform (the App turns window events into them; a browser build turns page
// visibility into them) and from the player (a pause button). A reason holds the pause while it lasts. By
// default the game resumes once every reason has gone; a game that shows a pause panel asks for
// `SetResumeByPlayer(true)`, and then a pause lasts until `Resume()` (the panel's resume button) even after
// the window has its focus back.

#include <functional>

namespace engine {

enum class PauseReason : unsigned {
    FocusLost = 1u << 0,  // the window lost the keyboard focus
    Minimised = 1u << 1,  // not drawn: the window is minimised
    Hidden = 1u << 2,     // not drawn: the window is hidden, or the browser page is
    Player = 1u << 3,     // the player asked for the pause
    // Not drawn: the GL context is lost (a browser's WebGL). The game goes on by itself once it is back,
    // without waiting at a pause panel.
    GraphicsLost = 1u << 4,
};

class Pause {
  public:
    // The game is paused now.
    static bool paused();
    // The game cannot be seen: nothing needs drawing.
    static bool hidden();
    // The reason holds now.
    static bool holds(PauseReason reason);

    // A reason began or ended (ending one that was not set does nothing).
    static void Set(PauseReason reason, bool on);
    // The player resumes: lifts the player's own reason and the held pause. A reason that still lasts (the
    // window is minimised) keeps the game paused.
    static void Resume();
    // Whether a pause, once begun, waits for Resume() (a pause panel is shown) or lifts with its reasons.
    static void SetResumeByPlayer(bool on);
    static bool resumeByPlayer();

    // Called after `paused()` or `hidden()` changed. Returns an id for RemoveListener.
    static int AddListener(std::function<void()> listener);
    static void RemoveListener(int id);
    // Forgets every reason and listener (a new App, tests).
    static void Reset();
};

}  // namespace engine
