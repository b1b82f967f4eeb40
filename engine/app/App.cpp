#include "engine/app/App.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StateDirectory.h"
#include "engine/platform/WindowPauseEvents.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/time/FramePacer.h"
#include "engine/time/Pause.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
App* g_app = nullptr;

uint64_t NowMicros() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

struct App::Services {
    InputScript script;
    bool hasScript = false;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    glm::ivec2 drawable{0, 0};
    FramePacer pacer;
};

namespace {
void UseShippedFonts();
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {
    g_app = this;
    Time::Reset();
    Pause::Reset();
    Routines::Reset();
    Tweens::Reset();
    SceneManager::Reset();
    Random::Seed(options_.seed ? *options_.seed : NowMicros());
    world_ = std::make_unique<World>();
    services_ = std::make_unique<Services>();
    services_->physics = std::make_unique<PhysicsWorld>();
    OpenDataDirectory();
    PlayerSettings::Load();
    Input::Reset();
    Input::SetDrawableSize(1080, 1920);
    ui::Canvas::SetPixelsPerPoint(1.0f);
    OpenWindow();
    ui::UiSystem::Reset();
    UseShippedFonts();
    if (!options_.inputScript.empty()) services_->hasScript = services_->script.Load(options_.inputScript);
    // `click PATH` in a script taps the centre of that interface element.
    services_->script.SetClickResolver(
        [](std::string_view path) { return ui::UiSystem::FindElementCenter(path); });
    AudioDevice::Open(options_.headless);
    Platform::SetVisibilityHandler([this](bool visible) { OnVisibilityChanged(visible); });
    Platform::SetGraphicsHandler([this](bool available) { OnGraphicsChanged(available); });
    lastCounter_ = NowMicros();
}

App::~App() {
    Platform::SetVisibilityHandler(nullptr);
    Platform::SetGraphicsHandler(nullptr);
    Prefs::SetWrittenHandler(nullptr);
    AudioDevice::Close();
    Prefs::Close();
    Tweens::Reset();
    Routines::Reset();
    SceneManager::Reset();
    world_.reset();
    services_->physics.reset();
    Resources::ClearCache();
    if (services_->renderer) ui::UiSystem::ReleaseGraphics();
    ui::UiSystem::Reset();
    services_->renderer.reset();
    Gamepads::Stop();
    RememberWindowPlacement();
    services_->window.reset();
    Analytics::SetSink(nullptr);
    Pause::Reset();
    Log::OpenFile("");
    if (g_app == this) g_app = nullptr;
}

void App::OpenDataDirectory() {
    if (options_.dataDir.empty()) return;  // tests: an in-memory store, nothing written
    std::filesystem::path dir(options_.dataDir);
    if (options_.stateDir.empty()) options_.stateDir = options_.dataDir;
    const std::filesystem::path stateDir(options_.stateDir);
    // An install of an earlier version kept its window's place and its log with the preferences.
    const StateDirectory::MoveReport moved = StateDirectory::MoveFromDataDirectory(dir, stateDir);
    Log::OpenFile((stateDir / "herdhop.log").string());
    for (const std::string& name : moved.moved)
        Log::Info("App", "moved " + name + " from " + dir.string() + " to " + stateDir.string());
    for (const std::string& error : moved.errors)
        Log::Error("App", error);
    Prefs::Open(dir);
    Prefs::SetWrittenHandler([] { Platform::PersistDataDirectory(); });
    Analytics::SetSink(std::make_unique<JsonLinesAnalytics>(dir));
}

void App::OpenWindow() {
    bool offscreen = !options_.screenshot.empty();
    if (options_.headless && !offscreen) return;
    auto window = std::make_unique<Window>();
    WindowOptions wo;
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    wo.title = options_.title;
    if (!options_.windowIcon.empty()) wo.iconFile = (Resources::assetsRoot() / options_.windowIcon).string();
    wo.offscreen = offscreen;
    wo.vsync = !offscreen;
    bool storedFullscreen = false;
    if (!offscreen && !options_.stateDir.empty())
        wo.remembered = WindowPlacement::Load(options_.stateDir, &storedFullscreen);
    wo.fullscreen = !offscreen && options_.fullscreen.value_or(storedFullscreen);
    bool opened = window->Open(wo);
    if (!opened && wo.remembered) {
        // A stored place no window opens at would keep every later launch without one: the default place
        // is tried, and stored in its stead.
        Log::Error("App", "no window opens where window.json says; opening one at the default size");
        wo.remembered.reset();
        opened = window->Open(wo);
        if (opened) WindowPlacement::Save(options_.stateDir, window->windowedRect(), window->fullscreen());
    }
    if (!opened) {
        Log::Error("App", "no window could be opened: running without rendering");
        return;
    }
    services_->window = std::move(window);
    services_->renderer = std::make_unique<Renderer>();
    services_->renderer->AddOverlay([](int w, int h) { ui::UiSystem::Render(w, h); });
    ui::UiSystem::SetTextInputHook([](bool on) { Platform::SetTextInput(on); });
    if (!offscreen) Gamepads::Start();
    SyncDrawableSize();
}

void App::RememberWindowPlacement() {
    Window* w = services_->window.get();
    if (!w || w->offscreen() || options_.stateDir.empty()) return;
    ScreenRect rect = w->windowedRect();
    if (rect.w > 0 && rect.h > 0) WindowPlacement::Save(options_.stateDir, rect, w->fullscreen());
}

void App::SyncDrawableSize() {
    Window& w = *services_->window;
    glm::ivec2 drawable = w.drawableSize();
    if (drawable == services_->drawable) return;
    services_->drawable = drawable;
    float ratio =
        w.windowSize().x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(w.windowSize().x) : 1.0f;
    Input::SetDrawableSize(drawable.x, drawable.y, ratio);
    ui::Canvas::SetPixelsPerPoint(ratio);
}

Renderer* App::renderer() {
    return services_->renderer.get();
}

Window* App::window() {
    return services_->window.get();
}

int App::drawCalls() const {
    return services_->renderer ? services_->renderer->drawCalls() : 0;
}

double App::RunSeconds() const {
    // Paused frames take real time too: a run limited in seconds ends while the game waits at its pause.
    return Time::realtimeSinceStartup() + pausedSeconds_;
}

bool App::IsLastFrame() const {
    if (quit_) return true;
    if (options_.frames >= 0 && frame_ + 1 >= options_.frames) return true;
    if (options_.seconds >= 0 && RunSeconds() + 1e-6 >= options_.seconds) return true;
    return false;
}

App* App::Current() {
    return g_app;
}

void App::RequestQuit(int exitStatus) {
    quit_ = true;
    exitStatus_ = exitStatus;
}

bool App::ReachedLimit() const {
    if (options_.frames >= 0 && frame_ >= options_.frames) return true;
    if (options_.seconds >= 0 && RunSeconds() + 1e-6 >= options_.seconds) return true;
    return false;
}

int App::Run() {
    Platform::RunFrames([this] {
        if (quit_ || ReachedLimit()) return false;
        Frame();
        return true;
    });
    return exitStatus_;
}

void App::OnVisibilityChanged(bool visible) {
    // The game stands still while its page is hidden (a race waits at its pause panel when it comes back).
    Pause::Set(PauseReason::Hidden, !visible);
    // A hidden page runs no frame that would stop the sounds.
    if (!visible) BeginPause();
    if (visible) {
        // No frame ran while the page was hidden: that time is not the game's.
        lastCounter_ = NowMicros();
        return;
    }
    // The page may be closed right after this: what the game stored must be in persistent storage.
    Prefs::Flush();
    Platform::PersistDataDirectory();
}

void App::OnGraphicsChanged(bool available) {
    if (!services_->window) return;
    if (!available) {
        // Nothing can be drawn until the context is back: the game waits, its sounds stopped, and the GL
        // objects it holds are forgotten (they died with the context).
        Log::Info("Render", "the GL context is lost: the game waits for it");
        gpu::OnContextDestroyed();
        ui::UiSystem::AbandonGraphics();
        Pause::Set(PauseReason::GraphicsLost, true);
        BeginPause();
        return;
    }
    // A new generation: every mesh, texture, shader, the glyph atlas and the shadow map are made again at
    // their next use, and the game goes on.
    gpu::OnContextCreated();
    ui::UiSystem::AbandonGraphics();
    Pause::Set(PauseReason::GraphicsLost, false);
    Log::Info("Render", "the GL context is back: the game goes on");
}

void App::ResetGraphics() {
    // The driver reset the context (SDL's SDL_RENDER_DEVICE_RESET): a new one replaces it at once.
    ui::UiSystem::AbandonGraphics();
    if (!services_->window->RecreateContext()) {
        services_->renderer.reset();
        Log::Error("Render", "no GL context after the driver's reset: the game runs on without pictures");
    }
}

void App::SetClickResolver(std::function<std::optional<glm::vec2>(std::string_view)> resolver) {
    services_->script.SetClickResolver(std::move(resolver));
}

void App::ApplySettings() {
    if (settingsApplied_ == PlayerSettings::version()) return;
    settingsApplied_ = PlayerSettings::version();
    const KeyBindings& keys = PlayerSettings::keys();
    Input::SetPlayKeys(keys.steerLeft, keys.steerRight, keys.leap);
    ui::Text::SetSizeScale(PlayerSettings::textScale());
    Tweens::SetReducedMotion(PlayerSettings::reducedMotion());
}

void App::PollInput() {
    ApplySettings();
    // The presses and keys of a frame that ran no step (a display faster than the simulation) wait for the
    // next step that runs.
    if (inputTaken_) Input::BeginFrame();
    inputTaken_ = false;
    if (Window* w = services_->window.get()) {
        w->PollEvents([this](const SDL_Event& e) {
            ApplyWindowEventToPause(e);
            Gamepads::HandleEvent(e);
            bool taken = false;
            for (auto& hook : eventHooks_)
                taken = hook(e) || taken;
            if (e.type == SDL_RENDER_DEVICE_RESET) ResetGraphics();
            if (!taken) Input::HandleEvent(e);
        });
        if (w->quitRequested()) RequestQuit();
        SyncDrawableSize();
        const Platform::Insets safe = Platform::SafeAreaInsets();
        ui::Canvas::SetSafeAreaInsets({safe.top, safe.right, safe.bottom, safe.left});
    }
}

void App::FeedScript(double stepSeconds) {
    // The script is fed with the clock of the step about to run, so an event at t lands on the first step
    // whose real time reaches t, whatever the display's rate. Its clock runs on through a pause (the clocks
    // do not), so a script can pause and resume.
    if (services_->hasScript) services_->script.Feed(static_cast<float>(RunSeconds() + stepSeconds));
}

float App::NextFrameDt() const {
    return UsesFixedDt() ? options_.fixedDt : 0.0f;
}

bool App::UsesFixedDt() const {
    return options_.headless || options_.fixedFrameTime;
}

void App::RunFixedSteps() {
    uint64_t start = NowMicros();
    while (Time::StepFixed()) {
        world_->RunFixedUpdates();
        services_->physics->Step(Time::fixedDeltaTime());
        ++fixedSteps_;
    }
    Time::EndFixed();
    physicsSeconds_ += static_cast<double>(NowMicros() - start) / 1e6;
}

namespace {

// A game that ships its fallback fonts (the browser's, which has no system fonts to ask) lists them in
// fonts/fallback.json: "fonts", files in the download, and "late", fonts fetched the first time a letter in
// their "ranges" shows. The desktop ships none and asks the system.
void UseShippedFonts() {
    const std::filesystem::path listFile = Resources::assetsRoot() / "fonts" / "fallback.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(listFile, ec)) return;
    std::optional<nlohmann::ordered_json> list = Resources::LoadJson("fonts/fallback");
    if (!list || !list->is_object()) return;
    std::vector<std::string> files;
    std::vector<ui::FontFallback::LateFont> late;
    try {
        for (const auto& file : list->value("fonts", nlohmann::ordered_json::array()))
            files.push_back((Resources::assetsRoot() / "fonts" / file.get<std::string>()).string());
        for (const auto& font : list->value("late", nlohmann::ordered_json::array())) {
            ui::FontFallback::LateFont entry{font.at("url").get<std::string>(), {}};
            for (const auto& range : font.at("ranges"))
                entry.ranges.emplace_back(static_cast<char32_t>(range.at(0).get<uint32_t>()),
                                          static_cast<char32_t>(range.at(1).get<uint32_t>()));
            late.push_back(std::move(entry));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("App", listFile.string() + ": " + e.what() + "; the fonts it lists are not used");
        return;
    }
    ui::FontFallback::SetSearchList(std::move(files));
    ui::FontFallback::SetLateFonts(std::move(late), [](const std::string& url, auto done) {
        const std::string path = "/tmp/" + std::filesystem::path(url).filename().string();
        Platform::FetchFile(url, path, [path, done](bool ok) { done(ok ? path : std::string()); });
    });
}

// The keys a text field edits with: pressed this frame and held, and Ctrl+A.
void FillEditingKeys(ui::TextInputState& text) {
    auto pressed = [](std::string_view name) {
        for (const std::string& key : Input::keysDown())
            if (std::equal(key.begin(), key.end(), name.begin(), name.end(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                }))
                return true;
        return false;
    };
    text.pressed = {pressed("Backspace"), pressed("Delete"), pressed("Left"),
                    pressed("Right"),     pressed("Home"),   pressed("End")};
    text.held = {Input::GetKey("Backspace"), Input::GetKey("Delete"), Input::GetKey("Left"),
                 Input::GetKey("Right"),     Input::GetKey("Home"),   Input::GetKey("End")};
    const bool control = Input::GetKey("Left Ctrl") || Input::GetKey("Right Ctrl") ||
                         Input::GetKey("Left GUI") || Input::GetKey("Right GUI");
    text.selectAll = control && pressed("A");
}

}  // namespace

void App::UpdateInterface() {
    ui::PointerState pointer;
    pointer.position = Input::pointerPosition();
    // The press key (Space, a pad's A) is the game's press, never a click on a button under the mouse.
    const bool key = Input::pointerFromKey();
    pointer.pressed = Input::pointerPressed() && !key;
    pointer.held = Input::pointerHeld() && !key;
    pointer.released = Input::pointerReleased() && !key;
    // A window has a mouse or a finger, an input script moves one; a bare headless run has none to hover.
    pointer.present = services_->window != nullptr || services_->hasScript;
    ui::TextInputState text;
    text.text = Input::textInput();
    text.backspace = Input::backspacePressed();
    text.enter = Input::returnPressed();
    FillEditingKeys(text);
    const CanvasMetrics& canvas = Input::canvas();
    ui::UiSystem::Update(pointer, text, canvas.drawableWidth, canvas.drawableHeight);
    // The arrows and Tab move the key focus, Return clicks it; Return and Escape answer the topmost popup or
    // panel that has a button for them.
    ui::UiSystem::HandleKeys(Input::keysDown(), Input::GetKey("Left Shift") || Input::GetKey("Right Shift"));
}

void App::RenderFrame() {
    if (!services_->renderer) return;
    services_->renderer->Render(*world_);
    if (!options_.screenshot.empty() && IsLastFrame()) {
        if (!services_->renderer->SaveScreenshot(options_.screenshot))
            Log::Error("App", "cannot write the screenshot " + options_.screenshot);
    }
    services_->window->Swap();
    // Nothing paces an off-screen window: without waiting, the driver queues frames faster than it draws
    // them, without bound.
    if (services_->window->offscreen()) services_->window->WaitForGpu();
}

// The first paused frame, or a page hidden between frames: the sounds stop (Unpause starts them again).
void App::BeginPause() {
    if (wasPaused_) return;
    wasPaused_ = true;
    AudioDevice::SetPaused(true);
}

void App::PausedFrame() {
    BeginPause();
    FeedScript(NextFrameDt());
    const uint64_t now = NowMicros();
    pausedSeconds_ += options_.headless ? options_.fixedDt : static_cast<double>(now - lastCounter_) / 1e6;
    lastCounter_ = now;
    // Only the interface runs (the pause panel's buttons); nothing is drawn while the game cannot be seen.
    UpdateInterface();
    inputTaken_ = true;
    if (!Pause::hidden()) RenderFrame();
    world_->FlushDestroys();
    ++frame_;
    if (!options_.headless) {
        double wait =
            services_->pacer.WaitAfterFrame(static_cast<double>(NowMicros()) / 1e6, kPausedFrameRate);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

void App::Unpause() {
    wasPaused_ = false;
    AudioDevice::SetPaused(false);
    // The paused time never happened: the next frame's real dt starts now.
    lastCounter_ = NowMicros();
    owedSeconds_ = 0;
    services_->pacer.Restart();
}

void App::PaceFrame() {
    // Headless frames are simulated: they run as fast as they can. A browser's display callback paces its
    // frames, and a wait there would only hold up the page.
    if (options_.headless || Platform::kBrowser) return;
    int fps = Time::targetFrameRate();
    // An off-screen window has no display to wait for: it keeps to a display's rate unless told otherwise.
    if (fps <= 0 && services_->window && services_->window->offscreen()) fps = kOffscreenFrameRate;
    double wait = services_->pacer.WaitAfterFrame(static_cast<double>(NowMicros()) / 1e6, fps);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int App::StepsDue(double frameSeconds) {
    // Steps of a fixed length, whatever the display's rate: a slow frame runs several, a fast one may run
    // none. Only a frame longer than the cap's worth (a display below one frame a second) loses time.
    const double step = kStepSeconds;
    owedSeconds_ = std::min(owedSeconds_ + frameSeconds, kMaxStepsPerFrame * step);
    // The tolerance keeps rounding from dropping a step that is due: frames of 1/60 s run one step each.
    const int steps = static_cast<int>((owedSeconds_ + 1e-6) / step);
    owedSeconds_ = std::max(owedSeconds_ - steps * step, 0.0);
    return steps;
}

void App::Step() {
    // The frame's presses, releases, keys and text belong to its first step.
    if (inputTaken_) Input::BeginFrame();
    inputTaken_ = true;
    FeedScript(kStepSeconds);
    // 2. Clocks.
    Time::BeginFrame(kStepSeconds);
    // 3. Fixed steps on game time.
    RunFixedSteps();
    // 4. Start, then Update. A press on the interface is the interface's from its first frame on.
    if (Input::pointerPressed() && !Input::pointerFromKey())
        ui::UiSystem::NotePress(Input::pointerPosition());
    world_->RunStarts();
    world_->RunUpdates();
    UpdateInterface();
    // 5. Loads, routines and delayed continuations.
    SceneManager::ProcessPendingLoads();
    Resources::Update();
    Routines::ResumeDue();
    // 6. Tweens, then LateUpdate.
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    world_->RunLateUpdates();
    AudioDevice::Update(Time::unscaledDeltaTime());
    // 8. Pending destroys.
    world_->FlushDestroys();
    ++steps_;
    for (auto& observer : stepObservers_)
        observer();
}

float App::FrameSeconds() {
    // The wall clock between frames (what the display shows), whether the game steps by it or not.
    const uint64_t now = NowMicros();
    wallFrameSeconds_ = static_cast<double>(now - lastFrameStart_) / 1e6;
    lastFrameStart_ = now;
    if (UsesFixedDt()) return options_.fixedDt;
    const float seconds = static_cast<float>(static_cast<double>(now - lastCounter_) / 1e6);
    lastCounter_ = now;
    return seconds;
}

double App::LastFrameSeconds() const {
    return wallFrameSeconds_;
}

void App::Frame() {
    // 1. Platform events.
    PollInput();
    if (Pause::paused()) {
        PausedFrame();
        return;
    }
    if (wasPaused_) Unpause();
    // 2 to 6 and 8, in as many fixed steps as the frame's real time owes; a pause or a quit that one asks
    // for ends the frame's steps.
    const int steps = StepsDue(FrameSeconds());
    fixedSteps_ = 0;
    physicsSeconds_ = 0;
    stepsLastFrame_ = 0;
    for (int i = 0; i < steps && !quit_; ++i) {
        if (Pause::paused()) {
            owedSeconds_ = 0;
            break;
        }
        Step();
        ++stepsLastFrame_;
    }
    // 7. Render what the last step left. A window's frame times fit the picture's cost to the device.
    if (services_->renderer && !options_.headless)
        services_->renderer->quality().NoteFrame(LastFrameSeconds());
    RenderFrame();
    ++frame_;
    for (auto& observer : observers_)
        observer();
    // A frame that ended early waits for its share of the target frame rate.
    PaceFrame();
}

}  // namespace engine

namespace engine {
bool App::inputScriptFinished() const {
    return !services_->hasScript || services_->script.finished();
}
}  // namespace engine
