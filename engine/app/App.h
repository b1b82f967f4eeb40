#pragma once
// App: owns the engine's services and runs the frame loop in the order of docs/frame-order.md, in a window or
// headless (no window, GL or audio device; a fixed frame time, so simulated real time is exact).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"

union SDL_Event;

namespace engine {

struct AppOptions {
    bool headless = false;
    float fixedDt = 1.0f / 60.0f;    // frame time of headless runs, in seconds of (simulated) real time
    bool fixedFrameTime = false;     // a windowed run steps by fixedDt too (deterministic browser tests)
    int64_t frames = -1;             // quit after this many frames (-1: no limit)
    double seconds = -1;             // quit after this much (simulated) real time (-1: no limit)
    std::optional<uint64_t> seed;    // seeds engine::Random; unset draws a seed from the clock
    std::string dataDir;             // preferences, analytics and the log (empty: no files are written)
    std::string stateDir;            // the window's place and the log, when not in dataDir
    std::optional<bool> fullscreen;  // this launch's choice (--fullscreen, --windowed) over the stored one
    std::string inputScript;         // replayed into the input state
    std::string screenshot;          // PNG of the last frame, rendered off-screen
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Herd Hop";
    std::string windowIcon = "icon.png";  // under the assets root; the window's icon when the file is there
};

class Renderer;
class Window;

class App {
  public:
    // The frame rate of an off-screen window when the game sets no target (there is no display to pace it).
    static constexpr int kOffscreenFrameRate = 60;
    // The game advances in steps of this much real time whatever the display's rate (several steps in a
    // slow frame, none in some frames of a fast display), so a seeded race ends the same at any frame rate.
    static constexpr float kStepSeconds = 1.0f / 60.0f;
    // The most steps one frame runs: only a display slower than one frame a second slows the game down.
    static constexpr int kMaxStepsPerFrame = 60;
    // While paused (engine/time/Pause) the interface is redrawn this often, and a hidden game wakes this
    // often to look for events.
    static constexpr int kPausedFrameRate = 15;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    // Runs frames until a quit is requested or the frame / time limit is reached; returns the exit status.
    int Run();
    // One frame of the loop: the events, the simulation steps its real time owes (kStepSeconds each), one
    // picture. While the game is paused (engine::Pause) a frame only reads events and runs and draws the
    // interface; game time, real time, hooks, routines, tweens and audio stand still.
    void Frame();
    void RequestQuit(int exitStatus = 0);
    bool quitRequested() const { return quit_; }
    bool ReachedLimit() const;

    World& world() { return *world_; }
    // The renderer of a windowed or screenshot run; null when headless.
    Renderer* renderer();
    // The window (its SDL window and GL context) of a windowed or screenshot run; null when headless.
    Window* window();
    int drawCalls() const;
    // The last frame's fixed steps and the real seconds they took (FixedUpdate and the physics step).
    int fixedStepsLastFrame() const { return fixedSteps_; }
    // The simulation steps of the last frame, and of the whole run.
    int stepsLastFrame() const { return stepsLastFrame_; }
    int64_t steps() const { return steps_; }
    double physicsSecondsLastFrame() const { return physicsSeconds_; }
    const AppOptions& options() const { return options_; }
    int64_t frame() const { return frame_; }

    // Resolves `click PATH` lines of the input script to canvas points (the interface toolkit sets it).
    void SetClickResolver(std::function<std::optional<glm::vec2>(std::string_view)> resolver);
    bool inputScriptFinished() const;

    // Called once per frame after the frame's picture (the developer overlay's frame times).
    void AddFrameObserver(std::function<void()> observer) { observers_.push_back(std::move(observer)); }
    // Called after every simulation step (the simulator and tests watch races through it: what they see does
    // not depend on the frame rate).
    void AddStepObserver(std::function<void()> observer) { stepObservers_.push_back(std::move(observer)); }
    // Sees every window event before the input state does; returning true keeps the event from the game (the
    // developer overlay takes the clicks that land on it).
    void AddEventHook(std::function<bool(const SDL_Event&)> hook) { eventHooks_.push_back(std::move(hook)); }

  private:
    struct Services;
    void OpenDataDirectory();
    void OpenWindow();
    void RememberWindowPlacement();
    void SyncDrawableSize();
    bool IsLastFrame() const;
    // The run's own clock: real time, paused frames included (what --seconds and the input script count).
    double RunSeconds() const;
    void PollInput();
    void FeedScript(double stepSeconds);
    // What the player's settings change in the services (the play keys, the text size, the motion), once
    // after each change.
    void ApplySettings();
    float NextFrameDt() const;
    float FrameSeconds();
    double LastFrameSeconds() const;
    int StepsDue(double frameSeconds);
    void Step();
    bool UsesFixedDt() const;
    void OnVisibilityChanged(bool visible);
    void OnGraphicsChanged(bool available);
    void ResetGraphics();
    void RunFixedSteps();
    void UpdateInterface();
    void RenderFrame();
    void PaceFrame();
    void PausedFrame();
    void BeginPause();
    void Unpause();

    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Services> services_;
    std::vector<std::function<void()>> observers_;
    std::vector<std::function<void()>> stepObservers_;
    std::vector<std::function<bool(const SDL_Event&)>> eventHooks_;
    int64_t frame_ = 0;
    int fixedSteps_ = 0;
    int stepsLastFrame_ = 0;
    int64_t steps_ = 0;
    double owedSeconds_ = 0;  // real time the simulation has not stepped through yet
    bool inputTaken_ = true;  // a step (or a paused frame's interface) has read the input state
    double physicsSeconds_ = 0;
    bool quit_ = false;
    bool wasPaused_ = false;
    double pausedSeconds_ = 0;  // real time spent paused (the input script's clock counts it)
    int exitStatus_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t lastFrameStart_ = 0;   // the wall clock at the last frame's start (microseconds)
    double wallFrameSeconds_ = 0;   // between the last two frames' starts
    uint64_t settingsApplied_ = 0;  // PlayerSettings' version last applied
};

}  // namespace engine
