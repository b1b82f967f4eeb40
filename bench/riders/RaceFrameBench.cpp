// One frame of a race: every animal, rider and detector component plus physics, with 150 and 1,000 animals
// on the track. Reports the frame time and the heap allocations per frame once the race runs (counted by the
// operator new below; the target is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/CountingNew.h"
#include "content/InterfaceFlowPorts.h"
#include "content/RiderTemplates.h"
#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

using namespace Dustvane::Script;

namespace {

constexpr float kTrackLength = 1000;
constexpr float kTrackHalfWidth = 12;

// A track like the game's: ground, side walls, obstacle rows tagged "Block", the field of free animals and
// four riders on their starting animals, the race running.
struct Race {
    explicit Race(int animals) {
        engine::Log::SetQuiet(true);
        engine::AppOptions options;
        options.headless = true;
        options.seed = 3;
        app = std::make_unique<engine::App>(options);
        if (!engine::PhysicsWorld::TryCurrent()) physics = std::make_unique<engine::PhysicsWorld>();
        auto& world = engine::World::Current();
        world.CreateScene(1, "Race");
        engine::Resources::Reset();
        content::RegisterRiderContent();

        engine::GameObject* managers = world.CreateGameObject("Managers");
        levels = managers->AddComponent<LevelManager>();
        auto* game = managers->AddComponent<GameManager>();
        game->flowPorts = managers->AddComponent<content::InterfaceFlowPorts>();
        game->levelManager = levels;
        game->settings = std::make_shared<GameSettings>();
        GameSettings& s = *game->settings;
        s.detectionTag = "Animal";
        s.rotationDamping = 10;
        s.multiplier = 0.09f;
        s.wildTimeOut = 6;
        s.wildRepeatTimeOut = 1.2f;
        s.wildJumpPower = 1.4f;
        s.wildRotationDegree = 32;
        s.isOpenRotationShake = s.isOpenPositionShake = true;
        s.rotationShakePower = 600;
        s.positionShakePower = 12;
        s.playerJumpDuration = 1.1f;
        s.playerJumpHeight = 4;
        s.mountDetector = engine::Resources::LoadTemplate(content::kMountDetectorTemplate);

        level = world.CreateGameObject("Level");
        Box({0, -0.5f, kTrackLength / 2}, {2 * kTrackHalfWidth + 4, 1, kTrackLength + 40}, "Ground");
        for (float side : {-1.0f, 1.0f})
            Box({side * (kTrackHalfWidth + 1), 1, kTrackLength / 2}, {1, 2, kTrackLength}, "Block");
        for (float z = 40; z < kTrackLength; z += 25)
            for (int i = 0; i < 3; ++i)
                Box({engine::Random::Range(-kTrackHalfWidth, kTrackHalfWidth), 0.75f, z + 8.0f * i},
                    {2, 1.5f, 1}, "Block");
        engine::GameObject* bird = engine::Resources::LoadTemplate("Animals/Chicken");
        for (int i = 0; i < animals; ++i) {
            glm::vec3 at{engine::Random::Range(-kTrackHalfWidth + 1, kTrackHalfWidth - 1), 0,
                         engine::Random::Range(10.0f, kTrackLength - 50)};
            engine::Instantiate(*bird, level->transform())->transform()->SetPosition(at);
        }
        for (int i = 0; i < 4; ++i) {
            bool bot = i != 2;
            engine::GameObject* t = engine::Resources::LoadTemplate(bot ? content::kBotRiderTemplate
                                                                        : content::kSelfRiderTemplate);
            auto* rider = engine::Instantiate(*t, level->transform())->GetComponent<PlayerMovement>();
            engine::GameObject* spawn = world.CreateGameObject("Spawn", level->transform());
            spawn->transform()->SetPosition({-6.0f + 4.0f * i, 0, 0});
            rider->Init(spawn->transform());
            levels->playerMovements.push_back(rider);
        }
        Frame();
        levels->isGameStart = true;
        for (auto& r : levels->playerMovements)
            r->StartLevel(level->transform());
        for (int i = 0; i < 240; ++i)
            Frame();  // past the first leaps of growth: pools and lists at size
    }
    ~Race() {
        app.reset();
        physics.reset();
        engine::Resources::Reset();
    }
    void Box(const glm::vec3& c, const glm::vec3& size, const char* tag) {
        engine::GameObject* o = engine::World::Current().CreateGameObject(tag, level->transform());
        o->SetTag(tag);
        o->SetLayer(6);
        o->transform()->SetPosition(c);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
    void Frame() {
        app->Frame();
        if (physics) physics->Step(engine::Time::fixedDeltaTime());
    }

    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::PhysicsWorld> physics;
    LevelManager* levels = nullptr;
    engine::GameObject* level = nullptr;
};

void BM_RaceFrame(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    long long frames = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        race.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                     static_cast<double>(std::max(1LL, frames));
}
BENCHMARK(BM_RaceFrame)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
