#pragma once
// The game, whole or in part, in a headless App on a fresh temporary data directory: what the game, riders,
// tutorial and HUD test fixtures and the race benches share. Launch makes the App (again, on the same data
// directory, for the next launch), over a stored preference text and replaying an input script when given;
// RegisterContent and LoadBootScene then set the game up as main.cpp does. Shutdown (also the destructor)
// ends the App and puts back every static service a launch touches, so the next test starts clean.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "content/Scenes.h"
#include "content/SoundTemplates.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/LaunchOptions.h"
#include "sound/SoundManager.h"
#include "tests/support/TempFolder.h"

namespace test_support {

struct HeadlessLaunch {
    uint64_t seed = 1;
    std::string prefs;       // prefs.json's text before the launch; the file is left as it is when empty
    std::string script;      // an input script the App replays (seconds of real time from the start)
    std::string screenshot;  // a file name in the data directory: the App draws into an off-screen window
};

class HeadlessGame {
  public:
    // `name` names the temporary data directory ("herd_<name>_<random number>").
    explicit HeadlessGame(const std::string& name) {
        setenv("HERDHOP_ASSETS", HERD_TEST_ASSETS_DIR, 0);
        dataDir = test_support::ProcessTempFolder().path() /
                  ("herd_" + name + "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir);
    }
    ~HeadlessGame() {
        Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // A new launch on this data directory; the App of an earlier launch ends first.
    void Launch(const HeadlessLaunch& launch = {}) {
        Shutdown();
        if (!launch.prefs.empty()) std::ofstream(dataDir / "prefs.json") << launch.prefs;
        engine::AppOptions options;
        options.headless = true;
        options.seed = launch.seed;
        options.dataDir = dataDir.string();
        if (!launch.script.empty()) {
            options.inputScript = (dataDir / "input.txt").string();
            std::ofstream(options.inputScript) << launch.script;
        }
        if (!launch.screenshot.empty()) options.screenshot = (dataDir / launch.screenshot).string();
        app = std::make_unique<engine::App>(options);
        Sound::SoundManager::Reset();  // a launch: the sound service starts afresh from the stored choice
    }

    // The shipped assets, the sound templates and the content's scenes, as main.cpp registers them; the
    // number of levels that could be read.
    static int RegisterContent(const Dustvane::Script::LaunchOptions& options = {}) {
        engine::Resources::SetAssetsRoot(HERD_TEST_ASSETS_DIR);
        content::RegisterSoundTemplates();
        return content::RegisterScenes(options);
    }
    static void LoadBootScene() { engine::SceneManager::LoadSceneNow(content::kBootScene); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame();
    }
    // Real seconds at 1/60 s frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Ends the App and restores the static services it leaves behind: the preference store, the resource
    // registry, the input state, the sound service and the analytics sink.
    void Shutdown() {
        app.reset();
        engine::Prefs::Close();
        engine::Resources::Reset();
        engine::Input::Reset();
        Sound::SoundManager::Reset();
        engine::Analytics::SetSink(nullptr);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::App> app;
};

}  // namespace test_support
