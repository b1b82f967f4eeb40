// A standard race as the simulator runs it: the whole game headless (boot scene, race scene, level 1, three
// bots and the self player on autopilot), seed 1, frames of 1/60 s. Reports how many seconds of game time one
// second of CPU time simulates (x_realtime; the simulator wants at least 20 per core) and the CPU time of one
// frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

using Dustvane::Script::LevelManager;

constexpr int kStandardLevel = 1;
constexpr float kRaceWindow = 30.0f;  // game seconds measured, unless the race ends sooner

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool Racing() {
    LevelManager* levels = LevelManager::Instance;
    return levels && levels->isGameStart && levels->activeLevel;
}

void BM_StandardRace(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    test_support::HeadlessGame game("race_bench");
    game.Launch({.seed = 1, .prefs = "{\"tutorial\":1}\n"});  // straight onto the race path
    auto& app = game.app;
    // The self player rides on the bot brain, as in the simulator, on the standard level.
    if (game.RegisterContent({.autopilot = true, .forcedLevel = kStandardLevel}) == 0) {
        state.SkipWithError("no level can be read");
        return;
    }
    game.LoadBootScene();
    for (int frame = 0; frame < 600 && !Racing(); ++frame)
        app->Frame();
    if (!Racing()) {
        state.SkipWithError("the race did not start");
        return;
    }

    double gameSeconds = 0, cpuSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        float start = engine::Time::time();
        double cpuStart = CpuSeconds();
        while (Racing() && engine::Time::time() - start < kRaceWindow) {
            app->Frame();
            ++frames;
        }
        cpuSeconds = CpuSeconds() - cpuStart;
        gameSeconds = engine::Time::time() - start;
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["x_realtime"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    state.counters["ms_per_frame"] = frames ? 1000.0 * cpuSeconds / static_cast<double>(frames) : 0;
    state.counters["animals"] =
        static_cast<double>(LevelManager::Instance && LevelManager::Instance->activeLevel
                                ? LevelManager::Instance->activeLevel->mountAnimalList.size()
                                : 0);
}

BENCHMARK(BM_StandardRace)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
