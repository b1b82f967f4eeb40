// herdhop: the game's entry point. Parses the command line, sets up the engine and the game's content, and
// runs the frame loop in a window or headless.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "app/CommandLine.h"
#include "app/CommandLineChecks.h"
#include "app/RaceRecorder.h"
#include "app/RaceSimulator.h"
#include "app/StateDump.h"
#include "app/Version.h"
#include "bots/BotController.h"
#include "content/Scenes.h"
#include "content/SoundTemplates.h"
#include "content/demo/DemoScenes.h"
#include "devtools/DeveloperOverlay.h"
#include "devtools/DevelopmentBuild.h"
#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StateDirectory.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/LaunchOptions.h"
#include "game/LevelManager.h"

namespace {

// On Linux the link names the running binary however it was started. Where it cannot be read,
// argv[0] is made absolute against the current directory; both calls report through `ec` instead
// of throwing.
std::filesystem::path ThisExecutable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0, ec) : self;
}

constexpr const char* kIdlePlayer = "idle";

int Simulate(const app::CommandLine& cl, const char* argv0) {
    app::SimulationOptions options;
    options.races = cl.simulate;
    // Without --seed the simulation draws one; the summary names it so the run can be repeated.
    options.seed = cl.seed ? *cl.seed : std::random_device{}() % 1000000;
    options.jobs = cl.jobs;
    options.report = cl.report;
    options.level = cl.level;
    options.capSeconds = cl.raceCap;
    options.player = cl.player;
    options.racesPlayed = cl.racesPlayed;
    options.dataDir = cl.dataDir;
    if (cl.fixedDtGiven) options.fixedDt = cl.fixedDt;
    options.executable = ThisExecutable(argv0);
    return app::RaceSimulator(options).Run();
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    if (auto status = app::ParseCommandLine(argc, argv, cl)) return *status;

    if (auto bad = app::CheckCommandLine(cl)) {
        std::fprintf(stderr, "herdhop: %s\n", bad->c_str());
        return 2;
    }
    if (!engine::Platform::kRunsProcesses && (cl.simulate > 0 || cl.raceWorker)) {
        std::fprintf(stderr,
                     "herdhop: the race simulator needs worker processes, which this build cannot start\n");
        return 2;
    }
    if (engine::Platform::kRunsProcesses && cl.simulate > 0 && !cl.raceWorker) return Simulate(cl, argv[0]);
    engine::LogLevel logLevel = engine::LogLevel::Info;
    engine::Log::ParseLevel(cl.logLevel, logLevel);  // the command line has checked the name
    engine::Log::SetLevel(logLevel);
    engine::AppOptions options;
    options.headless = cl.headless || cl.raceWorker;
    options.fixedDt = cl.fixedDt;
    options.fixedFrameTime = cl.fixedDtGiven;
    options.frames = cl.frames;
    options.seconds = cl.seconds;
    options.seed = cl.seed;
    std::filesystem::path dataDir = engine::DataDirectory::Resolve(cl.dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr, "herdhop: no data directory could be made (try --data-dir DIR)\n");
        return 1;
    }
    options.dataDir = dataDir.string();
    std::string stateProblem;
    options.stateDir = engine::StateDirectory::Resolve(cl.dataDir, dataDir, &stateProblem).string();
    if (!stateProblem.empty())
        engine::Log::Error("Platform",
                           stateProblem + "; the window's place and the log stay in " + options.dataDir);
    options.fullscreen = cl.fullscreen;
    options.screenshot = cl.screenshot;
    options.inputScript = cl.input;
    // A worker's race is over by the cap; past it (and the restart's seconds) something is stuck.
    if (cl.raceWorker) options.seconds = cl.raceCap + 60;
    if (cl.raceWorker) engine::Log::SetQuiet(true);

    // The self player's rider gets a bot brain at each race's creation (a simulator worker's always does).
    Dustvane::Script::LaunchOptions launch;
    // An idle player has no brain: it sits on its first animal and never touches the screen.
    launch.autopilot = (cl.autopilot || cl.raceWorker || !cl.player.empty()) && cl.player != kIdlePlayer;
    launch.forcedLevel = cl.level;
    launch.playerStyle = cl.player;

    // The desktop matches the window to its entry by the window's class (the entry's StartupWMClass).
    setenv("SDL_VIDEO_X11_WMCLASS", app::kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", app::kAppId, 0);
    engine::App app(options);
    if (!cl.demo.empty()) {
        int demoScene = content::demo::RegisterDemo(cl.demo);
        if (demoScene < 0) {
            std::fprintf(stderr, "herdhop: unknown demo '%s' (try: physics, devtools)\n", cl.demo.c_str());
            return 2;
        }
        engine::SceneManager::LoadSceneNow(demoScene);
    } else {
        content::RegisterSoundTemplates();
        if (content::RegisterScenes(launch) == 0) {
            engine::Log::Error("Levels", "no level can be read: there is no race to play");
            std::fprintf(stderr, "herdhop: no level can be read (see the errors above); nothing to play\n");
            return 1;
        }
        if (cl.level > 0 && !engine::Resources::HasTemplate("Levels/" + std::to_string(cl.level))) {
            std::fprintf(stderr, "herdhop: level %d cannot be read (see the errors above)\n", cl.level);
            return 1;
        }
        engine::SceneManager::LoadSceneNow(content::kBootScene);
    }
    engine::Platform::SetInspector(app::Inspect);
    std::optional<app::RaceRecorder> recorder;
    if (cl.raceWorker) {
        recorder.emplace(options.seed.value_or(0), cl.raceCap);
        recorder->Attach(app);
    }
    // Destroyed before the App, while its GL context still exists.
    std::optional<DeveloperOverlay> overlay;
    if (DevelopmentBuild::enabled && app.window()) overlay.emplace(app);
    int status = app.Run();
    overlay.reset();
    if (!cl.state.empty() && !app::WriteState(cl.state)) status = status ? status : 1;
    if (recorder) {
        if (!recorder->done()) return status ? status : 1;
        std::cout << recorder->record().ToJson().dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace)
                  << '\n';
    }
    return status;
}
