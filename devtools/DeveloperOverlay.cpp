/*
 * Shows a Dear ImGui window over the running game with frame figures, the state of the race's
 * riders and the current settings; it reads these and changes none of them. The constructor
 * registers three callbacks with the App: one watches the overlay key, one samples statistics
 * after a frame, and one passes SDL events to ImGui. Open sets ImGui up on first use and hands
 * Draw to the renderer, and Close takes Draw back. The ImGui context outlives closing and goes
 * only with the overlay object, so open_ and imguiReady_ are separate states.
 */
#include "devtools/DeveloperOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <algorithm>
#include <cfloat>
#include <cstdarg>

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "devtools/DevelopmentBuild.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace {

constexpr const char* kTag = "DeveloperOverlay";

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

// HandleEvent can claim only these kinds of event. Key and text events still reach ImGui but are
// never reported as taken.
bool IsPointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// The order of the tests decides when several hold: a rider who died in mid-leap reads "dead", and
// one who finished while mounted reads "finished", not "riding".
const char* RiderState(const PlayerMovement& rider) {
    if (!rider.Alive()) return "dead";
    if (rider.Finished()) return "finished";
    if (rider.isFly) return "flying";
    return rider.mountAnimal ? "riding" : "on foot";
}

// IM_FMTARGS(2) lets the compiler check the arguments against the format, which is parameter 2.
// The attribute goes on a separate declaration because GCC does not accept it in that place on a
// definition.
void Row(const char* name, const char* format, ...) IM_FMTARGS(2);
// Adds one row to the table now open, so it may only be called between BeginTable and EndTable of
// a table with at least two columns. The name is printed as it stands, while a percent sign in the
// format has to be doubled.
void Row(const char* name, const char* format, ...) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(name);
    ImGui::TableSetColumnIndex(1);
    va_list args;
    va_start(args, format);
    ImGui::TextV(format, args);
    va_end(args);
}

// Keeps three significant digits, so 12.345 shows as 12.3.
void Vec3Row(const char* name, const glm::vec3& v) {
    Row(name, "%.3g, %.3g, %.3g", v.x, v.y, v.z);
}

}  // namespace

// The callbacks hold this object's address, so it must stay alive for as long as the App calls
// them.
DeveloperOverlay::DeveloperOverlay(engine::App& app) : app_(app) {
    // The key is looked at after every step (a slow frame runs several, and only its first sees the key).
    app_.AddStepObserver([this] {
        if (engine::Input::GetKeyDown(DevelopmentBuild::kOverlayKey)) Toggle();
    });
    app_.AddFrameObserver([this] { AfterFrame(); });
    app_.AddEventHook([this](const SDL_Event& e) { return HandleEvent(e); });
}

// Close comes first, so the renderer drops its callback to Draw before the context goes. The
// backends are shut down before DestroyContext because they keep their state in that context. The
// App must still exist here, since Close asks it for the renderer.
DeveloperOverlay::~DeveloperOverlay() {
    Close();
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

// Returns whether the overlay is open afterwards. An overlay already open is left alone, so Draw
// is never registered twice. The renderer needs no null test below, because EnsureImGui has just
// checked it or did so when ImGui was set up.
bool DeveloperOverlay::Open() {
    if (open_) return true;
    if (!EnsureImGui()) return false;
    // Nothing is sampled while closed, so old frame times would otherwise run straight into the
    // new ones.
    stats_.Reset();
    // Drawn only while open: closed, the renderer does not even call it.
    overlayId_ = app_.renderer()->AddOverlay([this](int, int) { Draw(); });
    open_ = true;
    return true;
}

// ImGui stays ready, so the next Open skips the setup and the window comes back where it was left.
void DeveloperOverlay::Close() {
    if (!open_) return;
    if (engine::Renderer* renderer = app_.renderer()) renderer->RemoveOverlay(overlayId_);
    overlayId_ = 0;
    open_ = false;
}

// Failure is not final: a later call tests the window and renderer again, but the error is logged
// only once. OpenGL ES is turned away because the backend is started with desktop GLSL 330.
bool DeveloperOverlay::EnsureImGui() {
    if (imguiReady_) return true;
    engine::Window* window = app_.window();
    if (!window || !app_.renderer() || window->gles()) {
        if (!unavailableLogged_)
            engine::Log::Error(kTag, window ? "the overlay needs desktop OpenGL 3.3; it stays closed"
                                            : "the overlay needs a window; it stays closed in headless runs");
        unavailableLogged_ = true;
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    ImGui_ImplSDL2_InitForOpenGL(window->handle(), window->glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady_ = true;
    return true;
}

void DeveloperOverlay::AfterFrame() {
    if (open_) stats_.Sample(app_);
}

// The reset is handled before the open_ test because ImGui's GL objects exist even while the
// overlay is closed. A true result means that ImGui claims the event.
bool DeveloperOverlay::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_DEVICE_RESET && imguiReady_) {
        // The App makes the GL context again after this event: the backend's objects go with the old one,
        // and its next frame makes them in the new one.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplOpenGL3_Init("#version 330 core");
    }
    if (!open_) return false;
    if (event.type == SDL_MOUSEMOTION)
        _lastMouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        _lastMouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    // ImGui gets the event whether or not it claims it. WantCaptureMouse was worked out in the
    // last NewFrame, so the answer reflects the last frame drawn.
    ImGui_ImplSDL2_ProcessEvent(&event);
    return IsPointerEvent(event) && ImGui::GetIO().WantCaptureMouse;
}

void DeveloperOverlay::Draw() {
    if (!open_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend reads the mouse only from a window with keyboard or mouse focus; without one (a window
    // that never got focus, an off-screen one) the events' last position stands in.
    ImGuiIO& io = ImGui::GetIO();
    // ImGui uses -FLT_MAX for "no mouse". The position has to be filled in after the SDL backend's
    // NewFrame, which updates it, and before ImGui::NewFrame, which uses it.
    if (io.MousePos.x == -FLT_MAX && _lastMouse.x >= 0) io.MousePos = ImVec2(_lastMouse.x, _lastMouse.y);
    ImGui::NewFrame();
    // With no ini file, these apply once per ImGui context; after that the user's own placing
    // holds. A height of 0 fits the window to its content.
    ImGui::SetNextWindowPos(ImVec2(6, 6), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(400, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer overlay (F3)")) {
        if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) DrawFrame();
        if (ImGui::CollapsingHeader("Riders", ImGuiTreeNodeFlags_DefaultOpen)) DrawRiders();
        if (ImGui::CollapsingHeader("Settings", ImGuiTreeNodeFlags_DefaultOpen)) DrawSettings();
    }
    // End must be called even when Begin returned false for a collapsed window, unlike EndTable,
    // which belongs only to a BeginTable that returned true.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Times are kept in seconds and shown in milliseconds: 0.02 reads as 20.00 ms and 50 fps. A frame
// time of zero shows 0 fps instead of dividing by it.
void DeveloperOverlay::DrawFrame() {
    const DeveloperStats::Frame& f = stats_.last();
    const FrameTimeHistory& times = stats_.frameTimes();
    float ms = times.latest() * 1000.0f;
    ImGui::Text("frame %.2f ms (%.0f fps)", ms, ms > 0 ? 1000.0f / ms : 0.0f);
    ImGui::Text("last %zu: avg %.2f  min %.2f  max %.2f ms", times.size(), times.average() * 1000.0f,
                times.minimum() * 1000.0f, times.maximum() * 1000.0f);
    // From 0 to 50 ms, or to the slowest frame shown when that is slower.
    float top = std::max(0.05f, times.maximum() * 1.1f);
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The offset tells ImGui which element to draw first, wrapping round at the end of the array.
    // A slowest frame of 40 ms leaves the top at 50 ms, while one of 100 ms raises it to 110 ms.
    ImGui::PlotLines("##frames", times.data(), static_cast<int>(times.size()),
                     static_cast<int>(times.offset()), nullptr, 0.0f, top, ImVec2(0, 48));
    if (ImGui::BeginTable("figures", 2, ImGuiTableFlags_SizingStretchProp)) {
        Row("physics", "%d steps, %.2f ms, %d colliders", f.fixedSteps, f.physicsTime * 1000.0, f.colliders);
        Row("draw calls", "%d 3D (%d mesh batches), %d interface", f.drawCalls, f.meshBatches,
            f.interfaceDrawCalls);
        // A negative count marks a program that does not count allocations, so a real count of 0
        // is still shown as a figure.
        if (f.allocations >= 0)
            Row("allocations", "%lld this frame, %lld blocks live", static_cast<long long>(f.allocations),
                static_cast<long long>(f.liveBlocks));
        else
            Row("allocations", "not counted in this program");
        Row("time", "%.1f s game, scale %.2g", engine::Time::time(), engine::Time::timeScale());
        ImGui::EndTable();
    }
}

void DeveloperOverlay::DrawRiders() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels) {
        ImGui::TextDisabled("no race scene");
        return;
    }
    ImGui::Text("race %s", levels->isGameStart ? "running" : "not running");
    constexpr ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit;
    if (!ImGui::BeginTable("riders", 5, flags)) return;
    ImGui::TableSetupColumn("rider");
    ImGui::TableSetupColumn("state");
    ImGui::TableSetupColumn("place");
    ImGui::TableSetupColumn("animal");
    ImGui::TableSetupColumn("steering");
    ImGui::TableHeadersRow();
    for (const auto& ref : levels->playerMovements) {
        const PlayerMovement* rider = ref.Get();
        if (!rider) continue;
        const MountAnimalController* animal = rider->mountAnimal.Get();
        // Each of the five cells below takes its own TableNextColumn and prints at least a dash,
        // so a missing value cannot shift the later cells to the left.
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::Text("%s%s", rider->displayName.c_str(), rider->isBot ? " (bot)" : "");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(RiderState(*rider));
        ImGui::TableNextColumn();
        if (rider->place > 0)
            ImGui::Text("%d", rider->place);
        else
            ImGui::TextDisabled("-");
        ImGui::TableNextColumn();
        if (animal)
            ImGui::TextUnformatted(animal->isRideTimeOut() ? "wild" : "tame");
        else
            ImGui::TextDisabled("-");
        ImGui::TableNextColumn();
        // The values this animal copied at its last mount, which a save from the tuning panel does not touch.
        if (const ManualRotate* steering = animal ? animal->animalRotate.Get() : nullptr)
            ImGui::Text("x%.3g d%.3g%s", steering->Multiplier(), steering->Damping(),
                        steering->ScaleByTime() ? " dt" : "");
        else
            ImGui::TextDisabled("-");
    }
    ImGui::EndTable();
}

// The record is read afresh at each draw, so a changed value shows in the next frame. A missing
// manager and a manager without settings give the same message.
void DeveloperOverlay::DrawSettings() {
    GameManager* game = GameManager::Instance;
    const GameSettings* s = game && game->settings ? game->settings.get() : nullptr;
    if (!s) {
        ImGui::TextDisabled("no settings record");
        return;
    }
    if (!ImGui::BeginTable("settings", 2, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) return;
    Row("animalSpeed", "%g", s->animalSpeed);
    Row("speedFactor", "%g", s->speedFactor);
    Row("detectionTag", "%s", s->detectionTag.c_str());
    Row("rotationDamping", "%g", s->rotationDamping);
    Row("scaleByTime", "%s", s->scaleByTime ? "true" : "false");
    Row("gravity", "%g", s->gravity);
    Vec3Row("defaultRotation", s->defaultRotation);
    Row("multiplier", "%g", s->multiplier);
    Row("wildRepeatTimeOut", "%g s", s->wildRepeatTimeOut);
    Row("wildTimeOut", "%g s", s->wildTimeOut);
    Row("wildJumpPower", "%g", s->wildJumpPower);
    Row("wildRotationDegree", "%g", s->wildRotationDegree);
    Row("animalDefaultDetectDistance", "%g", s->animalDefaultDetectDistance);
    Row("isOpenRotationShake", "%s", s->isOpenRotationShake ? "true" : "false");
    Row("rotationShakePower", "%g", s->rotationShakePower);
    Row("isOpenPositionShake", "%s", s->isOpenPositionShake ? "true" : "false");
    Row("positionShakePower", "%g", s->positionShakePower);
    Row("animalCatch", "%s", s->animalCatch ? "set" : "none");
    Row("animalTimeOut", "%s", s->animalTimeOut ? "set" : "none");
    Row("playerJumpDuration", "%g s", s->playerJumpDuration);
    Row("playerJumpHeight", "%g", s->playerJumpHeight);
    Row("jumpDistance", "%g", s->jumpDistance);
    // Shows the number of tags and only the first by name, as in "2 tags: Block". The empty test
    // also keeps front() from being called on an empty list, which is undefined.
    Row("botDetectTags", "%zu tags%s%s", s->botDetectTags.size(), s->botDetectTags.empty() ? "" : ": ",
        s->botDetectTags.empty() ? "" : s->botDetectTags.front().c_str());
    Row("avoidDetectDistance", "%g", s->avoidDetectDistance);
    Row("findChickenPercent", "%g %%", s->findChickenPercent);
    Row("dustParticle", "%s", s->dustParticlePath.empty() ? "none" : s->dustParticlePath.c_str());
    Row("targetFps", "%d", s->targetFps);
    Row("mountDetector", "%s", s->mountDetectorPath.empty() ? "none" : s->mountDetectorPath.c_str());
    ImGui::EndTable();
}
