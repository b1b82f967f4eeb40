// Frames of a running race on a track like the game's, every animal of the field running (no sleeping field
// here): all the animal, rider and detector components plus physics, with 150 and 1,000 animals. The set-up
// checks that the state timed is the state named: the race runs and every animal moved in the last frame on
// the ground; a race that ends while measured is set up again with the clock stopped.
//
// Reported (frame_ms and floor_ms in CPU time): moving animals per frame, heap allocations per frame, and the
// floor: the physics queries of the frames that follow, replayed on a bare Bullet world
// (bench/support/BulletReplay.h), so the frame's cost reads as a multiple of what Bullet alone spends on the
// same queries (x_floor). A second bench rides 600 frames on a track without obstacles, where no rider dies,
// and fails unless they allocate nothing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BulletReplay.h"
#include "bench/support/CountingNew.h"
#include "bench/support/CpuClock.h"
#include "content/InterfaceFlowPorts.h"
#include "content/RiderTemplates.h"
#include "content/Templates.h"
#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryLog.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/SetPhysicsLayersMatrix.h"
#include "riders/PlayerMovement.h"

using namespace Dustvane::Script;

namespace {

constexpr float kTrackLength = 1000;
constexpr float kTrackHalfWidth = 12;
// Animals stand a little above the ground's top (y = 0), as the levels place them: a capsule that starts
// touching the ground sweeps with nothing to slide on. The ground is laid in tiles as the levels lay it: the
// sweeps of a falling capsule miss a single box a thousand units long (single-precision contact on a shape
// thousands of times the capsule's size), and half the field fell through it.
constexpr float kStandHeight = 0.05f;
constexpr float kTileLength = 20;
constexpr float kGroundThickness = 0.5f;
constexpr int kFloorFrames = 60;

struct Track {
    int animals = 150;
    bool obstacles = true;
};

// A track like the game's: ground tiles, harmless side rails, obstacle rows tagged "Block", the field of free
// animals and four riders on their starting animals, the race running.
class Race {
  public:
    explicit Race(const Track& track, unsigned seed) {
        engine::Log::SetQuiet(true);
        engine::AppOptions options;
        options.headless = true;
        options.seed = seed;
        app_ = std::make_unique<engine::App>(options);
        if (!engine::PhysicsWorld::TryCurrent()) physics_ = std::make_unique<engine::PhysicsWorld>();
        auto& world = engine::World::Current();
        world.CreateScene(1, "Race");
        engine::Resources::Reset();
        content::RegisterRiderContent();

        // The race scene's layer matrix: animals and riders pass through each other.
        world.CreateGameObject("PhysicsLayers")->AddComponent<SetPhysicsLayersMatrix>();
        engine::GameObject* managers = world.CreateGameObject("Managers");
        levels_ = managers->AddComponent<LevelManager>();
        auto* game = managers->AddComponent<GameManager>();
        game->flowPorts = managers->AddComponent<content::InterfaceFlowPorts>();
        game->levelManager = levels_;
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

        level_ = world.CreateGameObject("Level");
        for (float z = -20; z < kTrackLength + 20; z += kTileLength)
            Box({0, -kGroundThickness / 2, z + kTileLength / 2},
                {2 * kTrackHalfWidth + 4, kGroundThickness, kTileLength}, "Ground");
        for (float side : {-1.0f, 1.0f})
            Box({side * (kTrackHalfWidth + 1), 1, kTrackLength / 2}, {1, 2, kTrackLength}, content::kRailTag);
        if (track.obstacles)
            for (float z = 40; z < kTrackLength; z += 25)
                for (int i = 0; i < 3; ++i)
                    Box({engine::Random::Range(-kTrackHalfWidth, kTrackHalfWidth), 0.75f, z + 8.0f * i},
                        {2, 1.5f, 1}, "Block");
        engine::GameObject* bird = engine::Resources::LoadTemplate("Animals/Chicken");
        for (int i = 0; i < track.animals; ++i) {
            glm::vec3 at{engine::Random::Range(-kTrackHalfWidth + 1, kTrackHalfWidth - 1), kStandHeight,
                         engine::Random::Range(10.0f, kTrackLength - 50)};
            engine::GameObject* animal = engine::Instantiate(*bird, level_->transform());
            animal->transform()->SetPosition(at);
            animals_.push_back({animal->transform(), at});
        }
        for (int i = 0; i < 4; ++i) {
            bool bot = i != 2;
            engine::GameObject* t = engine::Resources::LoadTemplate(bot ? content::kBotRiderTemplate
                                                                        : content::kSelfRiderTemplate);
            auto* rider = engine::Instantiate(*t, level_->transform())->GetComponent<PlayerMovement>();
            engine::GameObject* spawn = world.CreateGameObject("Spawn", level_->transform());
            spawn->transform()->SetPosition({-6.0f + 4.0f * i, kStandHeight, 0});
            rider->Init(spawn->transform());
            levels_->playerMovements.push_back(rider);
        }
        Frame();
        levels_->isGameStart = true;
        for (auto& r : levels_->playerMovements)
            r->StartLevel(level_->transform());
        for (int i = 0; i < 240; ++i)
            Frame();  // past the first leaps of growth: pools and lists at size
        MovingAnimals();
    }
    ~Race() {
        app_.reset();
        physics_.reset();
        engine::Resources::Reset();
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    void Frame() {
        app_->Frame();
        if (physics_) physics_->Step(engine::Time::fixedDeltaTime());
    }
    bool Running() const { return levels_->isGameStart; }
    // Free or ridden animals that moved since the last call and still stand on the track.
    int MovingAnimals() {
        int moving = 0;
        for (Animal& a : animals_) {
            engine::Transform* t = a.transform.Get();
            if (!t) continue;  // gone with a dead rider
            glm::vec3 p = t->position();
            if (p != a.last && p.y > -0.5f) ++moving;
            a.last = p;
        }
        return moving;
    }
    // Animals awake on the track: their movers sweep every frame, whether or not an obstacle holds them.
    int AnimalsOnTrack() const {
        return static_cast<int>(std::count_if(animals_.begin(), animals_.end(), [](const Animal& a) {
            engine::Transform* t = a.transform.Get();
            return t && t->gameObject()->activeInHierarchy() && t->position().y > -0.5f;
        }));
    }
    int AnimalsLeft() const {
        return static_cast<int>(std::count_if(animals_.begin(), animals_.end(), [](const Animal& a) {
            return static_cast<bool>(a.transform);
        }));
    }
    int Deaths() const {
        int dead = 0;
        for (const auto& r : levels_->playerMovements)
            if (r && !r->Alive()) ++dead;
        return dead;
    }

  private:
    struct Animal {
        engine::Ref<engine::Transform> transform;
        glm::vec3 last;
    };
    void Box(const glm::vec3& c, const glm::vec3& size, const char* tag) {
        engine::GameObject* o = engine::World::Current().CreateGameObject(tag, level_->transform());
        o->SetTag(tag);
        o->SetLayer(6);
        o->transform()->SetPosition(c);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    LevelManager* levels_ = nullptr;
    engine::GameObject* level_ = nullptr;
    std::vector<Animal> animals_;
};

// A race set up and checked: running, every animal awake on the ground, and all but the few an obstacle holds
// head-on (a free animal's probes do not always turn it in time) moved in the last frame.
bool SetUp(std::optional<Race>& race, const Track& track, unsigned seed, benchmark::State& state) {
    race.reset();
    race.emplace(track, seed);
    race->Frame();
    int moving = race->MovingAnimals();
    int left = race->AnimalsLeft();
    if (race->Running() && race->AnimalsOnTrack() == left && moving >= left - left / 20) return true;
    state.SkipWithError(("set-up: " + std::to_string(race->AnimalsOnTrack()) + " of " + std::to_string(left) +
                         " animals on the track, " + std::to_string(moving) + " moving, race " +
                         (race->Running() ? "running" : "over"))
                            .c_str());
    return false;
}

// The physics queries of the next frames, replayed on a bare Bullet world: milliseconds per frame.
double BulletFloorMs(Race& race, benchmark::State& state) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
    physics.SyncTransforms();
    bench_support::BulletReplay replay(physics);
    engine::QueryLog log;
    physics.SetQueryLog(&log);
    int frames = 0;
    for (; frames < kFloorFrames && race.Running(); ++frames)
        race.Frame();
    physics.SetQueryLog(nullptr);
    if (frames == 0) return 0;
    double best = 1e30;
    for (int pass = 0; pass < 5; ++pass) {
        replay.Rewind();
        double start = bench_support::ThreadCpuMs();
        benchmark::DoNotOptimize(replay.Replay(log));
        best = std::min(best, bench_support::ThreadCpuMs() - start);
    }
    state.counters["queries/frame"] = static_cast<double>(log.records.size()) / frames;
    state.counters["replay_skipped"] = replay.skipped();
    return best / frames;
}

void BM_RaceFrame(benchmark::State& state) {
    Track track{static_cast<int>(state.range(0)), true};
    unsigned seed = 3;
    std::optional<Race> race;
    if (!SetUp(race, track, seed, state)) return;
    long long frames = 0, moving = 0, allocations = 0, restarts = 0;
    double frameMs = 0;
    for (auto _ : state) {
        long long allocationsBefore = bench_support::AllocationCount();
        double start = bench_support::ThreadCpuMs();
        race->Frame();
        double took = bench_support::ThreadCpuMs() - start;
        allocations += bench_support::AllocationCount() - allocationsBefore;
        state.PauseTiming();
        frameMs += took;
        ++frames;
        moving += race->MovingAnimals();
        if (!race->Running()) {  // the race is over: time another one
            ++restarts;
            if (!SetUp(race, track, ++seed, state)) return;
        }
        state.ResumeTiming();
    }
    double perFrame = frameMs / static_cast<double>(std::max(1LL, frames));
    double floor = BulletFloorMs(*race, state);
    state.counters["moving/frame"] = static_cast<double>(moving) / static_cast<double>(std::max(1LL, frames));
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1LL, frames));
    state.counters["races"] = static_cast<double>(restarts + 1);
    state.counters["frame_ms"] = perFrame;
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? perFrame / floor : 0;
}
BENCHMARK(BM_RaceFrame)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

// 600 frames of riding, turns and leaps with no rider dying: they must allocate nothing.
void BM_SteadyRaceAllocations(benchmark::State& state) {
    Track track{static_cast<int>(state.range(0)), false};
    std::optional<Race> race;
    if (!SetUp(race, track, 5, state)) return;
    long long frames = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        race->Frame();
        ++frames;
    }
    long long allocations = bench_support::AllocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["frames"] = static_cast<double>(frames);
    if (race->Deaths() > 0 || !race->Running())
        state.SkipWithError("a rider died: this is not a steady race");
    else if (allocations != 0)
        state.SkipWithError((std::to_string(allocations) + " allocations in 600 steady race frames").c_str());
}
BENCHMARK(BM_SteadyRaceAllocations)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
