#pragma once
// DeveloperOverlay: the Dear ImGui overlay of development builds, opened and closed with its key (F3). It
// shows the frame time with its history, the fixed steps and the physics time, colliders, draw calls and
// heap allocations of the frame, the riders' states with the steering their animals copied, and every field
// of the settings record as it is now. It needs the App's window; in a headless run it stays closed.
//
// Closed, it costs one key check per frame: ImGui is not even created until the first opening, it draws and
// gathers figures only while open, and window events pass straight to the game. Open, the clicks that land on
// it do not reach the game. Create it after the App and destroy it before (it shuts ImGui down while the GL
// context still exists); the App must not run frames after it is gone.

#include "devtools/DeveloperStats.h"

union SDL_Event;

namespace engine {
class App;
}

class DeveloperOverlay {
  public:
    explicit DeveloperOverlay(engine::App& app);
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    bool isOpen() const { return open_; }
    // Opens only where there is a window with a desktop GL context; false otherwise (logged once).
    bool Open();
    void Close();
    void Toggle() { open_ ? Close() : static_cast<void>(Open()); }

    const DeveloperStats& stats() const { return stats_; }

  private:
    void AfterFrame();
    bool HandleEvent(const SDL_Event& event);
    void Draw();
    void DrawFrame();
    void DrawRiders();
    void DrawSettings();
    bool EnsureImGui();

    engine::App& app_;
    DeveloperStats stats_;
    bool open_ = false;
    bool imguiReady_ = false;
    bool unavailableLogged_ = false;
    int overlayId_ = 0;
    struct {
        float x = -1, y = -1;
    } _lastMouse;  // window points, from the latest mouse event
};
