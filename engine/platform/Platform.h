#pragma once
// Platform: what the desktop and the browser do differently, in one place. The desktop runs its own frame
// loop, keeps files on disk, opens links with the system opener and takes text from the keyboard. In a
// browser the page owns the loop (one frame per display refresh), the data directory lives in IndexedDB and
// is copied there explicitly, links open in a new tab, audio may only start from a tap, text comes from a
// hidden <input> that raises the phone's keyboard, and the page may be hidden at any time.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Platform {
  public:
#ifdef __EMSCRIPTEN__
    static constexpr bool kBrowser = true;
#else
    static constexpr bool kBrowser = false;
#endif
    // Whether worker processes can be started (the race simulator): never in a browser.
    static constexpr bool kRunsProcesses = !kBrowser;

    // Calls `frame` once per frame until it returns false. The desktop loops and returns when it is done;
    // the browser hands each frame to the page's display callback and returns at once, for good: the caller's
    // stack (and everything on it) stays alive while the page runs.
    static void RunFrames(std::function<bool()> frame);

    // Called with false when the page is hidden or closed (pagehide) and with true when it is shown again;
    // never on the desktop. While hidden, the page runs no frames and its audio is suspended.
    static void SetVisibilityHandler(std::function<void(bool visible)> handler);

    // Copies the data directory to persistent storage: the browser's IndexedDB (at most one copy in flight,
    // one more queued). The desktop writes to disk already, so there it does nothing.
    static void PersistDataDirectory();

    // Opens a link that Browser::IsAllowed has accepted: a new tab in the browser, the system opener
    // (xdg-open, started without a shell) on the desktop. False when it could not be opened.
    static bool OpenLink(std::string_view url);

    // Starts or stops text input for a focused text field; in the browser this raises or lowers the
    // phone's keyboard.
    static void SetTextInput(bool active);

    // Called with false when the GL context is lost (a phone drops it in the background or when memory runs
    // short) and with true once it is back, empty: every GL object has to be made again. Only a browser
    // reports it; a desktop driver's reset reaches the App as SDL's SDL_RENDER_DEVICE_RESET.
    static void SetGraphicsHandler(std::function<void(bool available)> handler);

    // The screen's safe area in points (CSS pixels): what a notch, rounded corners or a home indicator may
    // cover at the top, right, bottom and left (the page's env(safe-area-inset-*)). Zero on the desktop.
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
    };
    static Insets SafeAreaInsets();

    // Buzzes the phone: milliseconds on, off, on ... (navigator.vibrate). Nothing happens on the desktop, or
    // in a browser before the player's first tap (browsers refuse it then); every call is counted all the
    // same.
    static void Vibrate(std::initializer_list<int> pattern);
    static int64_t vibrations();

    // Fetches `url` (relative to the page) into the file `path` and calls `done` with whether it came, on a
    // later frame. The browser only: the desktop has its files already and answers false at once.
    static void FetchFile(const std::string& url, const std::string& path, std::function<void(bool ok)> done);

    // Answers the page's questions about the running game (the browser test asks for the game state and
    // for where a button is): the page calls Module.herdInspect(request) and gets the answer's text. Kept
    // but never asked on the desktop, whose tests have the state dump and input scripts.
    using Inspector = std::function<std::string(std::string_view request)>;
    static void SetInspector(Inspector inspector);
};

}  // namespace engine
