// herdhop: the game's entry point. Parses the command line, sets up the engine and the game's content, and
// runs the frame loop in a window or headless.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/StateDump.h"
#include "content/Scenes.h"
#include "content/SoundTemplates.h"
#include "content/demo/DemoScenes.h"
#include "devtools/DeveloperOverlay.h"
#include "devtools/DevelopmentBuild.h"
#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneManager.h"
#include "game/LevelManager.h"

namespace {

// Flags whose machinery has not landed yet stop with a clear word instead of being ignored.
int Unavailable(const char* flag, const char* what) {
    std::fprintf(stderr, "herdhop: %s is not available yet: %s\n", flag, what);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl;
    if (auto status = app::ParseCommandLine(argc, argv, cl)) return *status;

    if (cl.simulate > 0) return Unavailable("--simulate", "the race simulator comes with the bots");
    engine::AppOptions options;
    options.headless = cl.headless;
    options.fixedDt = cl.fixedDt;
    options.frames = cl.frames;
    options.seconds = cl.seconds;
    options.seed = cl.seed;
    std::filesystem::path dataDir = engine::DataDirectory::Resolve(cl.dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr, "herdhop: no data directory could be made (try --data-dir DIR)\n");
        return 1;
    }
    options.dataDir = dataDir.string();
    options.screenshot = cl.screenshot;
    options.inputScript = cl.input;

    // The self player's rider gets a bot brain at each race's creation.
    Dustvane::Script::LevelManager::autopilot = cl.autopilot;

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
        if (content::RegisterScenes() == 0) {
            engine::Log::Error("Levels", "no level can be read: there is no race to play");
            std::fprintf(stderr, "herdhop: no level can be read (see the errors above); nothing to play\n");
            return 1;
        }
        engine::SceneManager::LoadSceneNow(content::kBootScene);
    }
    // Destroyed before the App, while its GL context still exists.
    std::optional<DeveloperOverlay> overlay;
    if (DevelopmentBuild::enabled && app.window()) overlay.emplace(app);
    int status = app.Run();
    overlay.reset();
    if (!cl.state.empty() && !app::WriteState(cl.state)) status = status ? status : 1;
    return status;
}
