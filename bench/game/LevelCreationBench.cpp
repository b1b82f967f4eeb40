// Level creation for each of the three levels, in the steps a race start takes: build the template from its
// data file (first load), copy it into the race scene, and place the level's animal field.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Levels.h"
#include "content/Scenes.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "game/LevelController.h"
#include "game/RandomCreater.h"

namespace {

// One headless App for the whole program (made in main): the templates the resource store caches belong to
// its World.
struct BenchApp {
    static BenchApp*& Current() {
        static BenchApp* current = nullptr;
        return current;
    }
    static BenchApp& Get() { return *Current(); }
    BenchApp() {
        Current() = this;
        engine::Log::SetQuiet(true);
        engine::AppOptions options;
        options.headless = true;
        options.seed = 1;
        app = std::make_unique<engine::App>(options);
        content::RegisterScenes();
        engine::World::Current().CreateScene(1, "Race");
    }
    std::unique_ptr<engine::App> app;
};

std::string LevelPath(const benchmark::State& state) {
    return "Levels/" + std::to_string(state.range(0));
}

// Reads the level's JSON and builds its template (ground tiles, bounds, obstacles, field markers).
void BM_LoadLevelTemplate(benchmark::State& state) {
    BenchApp::Get();
    for (auto _ : state) {
        engine::Resources::ClearCache();
        engine::GameObject* level = engine::Resources::LoadTemplate(LevelPath(state));
        if (!level) state.SkipWithError("the level template cannot be built");
    }
}

// Copies the cached template into the scene (Instantiate with every hook), then destroys it.
void BM_InstantiateLevel(benchmark::State& state) {
    BenchApp::Get();
    engine::GameObject* level = engine::Resources::LoadTemplate(LevelPath(state));
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(*level);
        state.PauseTiming();
        engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
}

// Places the level's animal field (draws, the placement probes, one copy per animal), as a level does before
// its first frame.
void BM_PlaceAnimals(benchmark::State& state) {
    BenchApp::Get();
    engine::GameObject* level = engine::Instantiate(*engine::Resources::LoadTemplate(LevelPath(state)));
    auto* controller = level->GetComponent<Dustvane::Script::LevelController>();
    for (auto _ : state) {
        controller->animalRandomCreate->CreateObject();
    }
    state.counters["animals"] = static_cast<double>(controller->animalRandomCreate->items.size());
}

}  // namespace

BENCHMARK(BM_LoadLevelTemplate)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceAnimals)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchApp bench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
