#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context. Portrait 540 × 960 by default, resizable and
// high-DPI aware: the drawable (pixels) can be larger than the window (points). F11 toggles fullscreen;
// closing the window asks the game to quit. Off-screen windows render with no display at all (SDL's EGL
// "offscreen" driver).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/WindowPlacement.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540;  // window size in points
    int height = 960;
    std::string title = "Herd Hop";
    bool hidden = false;
    // No display needed: picks SDL's offscreen video driver (before SDL starts video) and a hidden window.
    bool offscreen = false;
    bool vsync = true;
    // Where the player left the window last time; used when it still lies on a display. Otherwise the window
    // opens at width × height shrunk to fit the display's usable area.
    std::optional<ScreenRect> remembered;
    // Opens fullscreen on the display of its place (F11 leaves it for that place).
    bool fullscreen = false;
    // A PNG shown as the window's icon (task bar, window switcher). None when empty or when the file is not
    // there; a file that cannot be read, or a picture larger than kMaxIconSide, is logged and the window
    // opens without it.
    std::string iconFile;
};

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and its GL context and makes it current. False (with a logged reason) when either
    // fails.
    bool Open(const WindowOptions& options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Replaces the GL context with a new one of the same kind (after the driver reset the old one): the GL
    // objects of the old one are gone, and gpu::Generation() moves on so that every holder makes its own
    // again. False (logged) when no new context could be made; the window then draws nothing.
    bool RecreateContext();

    // Handles window events itself (resize, F11, close) and hands every event to `handler` (may be empty).
    void PollEvents(const std::function<void(const SDL_Event&)>& handler);
    // Shows the frame just drawn.
    void Swap();
    // Waits until the GPU has drawn everything asked of it (an off-screen window has no display to pace it).
    void WaitForGpu();
    bool offscreen() const { return offscreen_; }
    // Whether the window got the icon of its options.
    bool hasIcon() const { return hasIcon_; }
    // The largest icon taken, per side and on disk: desktops show icons of 512 points at most, and a larger
    // picture only costs memory (or, on X11, a request the server refuses).
    static constexpr int kMaxIconSide = 512;
    static constexpr size_t kMaxIconFileBytes = size_t{4} << 20;
    // The window's place and size in screen points when last windowed (not fullscreen), to remember.
    ScreenRect windowedRect() const { return windowedRect_; }

    glm::ivec2 drawableSize() const { return drawable_; }  // pixels
    glm::ivec2 windowSize() const { return size_; }        // points
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // True when the context is GLES 3.0 rather than desktop GL.
    bool gles() const { return gles_; }
    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }

    // Handles one event as PollEvents does (tests feed events here).
    void HandleEvent(const SDL_Event& event);

    // Tests: called with the place a window is about to be created at; true makes that creation fail, as a
    // driver that cannot make such a window would. Empty: none fails.
    using CreateRefusal = std::function<bool(const ScreenRect& place)>;
    static void SetCreateRefusalForTest(CreateRefusal refusal);

  private:
    void RefreshSizes();
    ScreenRect ChoosePlacement(const WindowOptions& options) const;
    void NoteWindowedRect();
    void SetIcon(const std::string& file);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    glm::ivec2 size_{0};
    glm::ivec2 drawable_{0};
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool offscreen_ = false;
    bool hasIcon_ = false;
    bool vsync_ = true;
    void* frameFence_ = nullptr;  // GLsync of the last frame WaitForGpu saw
    ScreenRect windowedRect_;
};

}  // namespace engine
