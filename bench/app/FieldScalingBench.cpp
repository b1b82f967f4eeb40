// How a race frame's cost grows with the animal field: the whole game headless on level 1 made longer, with
// N = 150, 1,000 and 10,000 animals placed by the level's own code at level 1's density (the track, its
// obstacle rows and the field repeat down the track), with the sleeping field and with every animal awake.
// The set-up checks that the race runs and, with the field kept awake, that every animal on the ground
// runs. Reported: the start (boot scene to the race's first frame), the first race frame, the frame time of a
// running race, the animals that moved per frame and the cost per moving animal, and the floor: the next
// frames' physics queries replayed on a bare Bullet world (bench/support/BulletReplay.h).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animals/MountAnimalController.h"
#include "bench/support/BulletReplay.h"
#include "bench/support/CpuClock.h"
#include "content/LevelData.h"
#include "content/Levels.h"
#include "engine/log/Log.h"
#include "engine/physics/MoverGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryLog.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

using Dustvane::Script::LevelController;
using Dustvane::Script::LevelManager;
using Dustvane::Script::MountAnimalController;

constexpr int kLevel = 1;
constexpr int kWarmUpFrames = 60;
constexpr int kFloorFrames = 10;

// CPU milliseconds since `since` (bench_support::ThreadCpuMs).
double Milliseconds(double since) {
    return bench_support::ThreadCpuMs() - since;
}

bool FieldPlaced() {
    LevelManager* levels = LevelManager::Instance;
    LevelController* level = levels ? levels->activeLevel.Get() : nullptr;
    return level && !level->mountAnimalList.empty();
}

LevelController* Racing() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->isGameStart) return nullptr;
    return levels->activeLevel.Get();
}

// Level 1 repeated down the track until it holds `animals` at level 1's density.
content::LevelData ScaledLevel(content::LevelData level, int animals) {
    const float stretch = static_cast<float>(animals) / static_cast<float>(std::max(1, level.animalCount));
    const float length = level.length;
    const std::vector<content::ObstacleData> obstacles = level.obstacles;
    level.length = std::ceil(length * stretch / level.tileLength) * level.tileLength;
    // A level holds at most kMaxTiles ground tiles: a longer track lays longer tiles, or its far end would
    // have no ground and the animals placed there would fall.
    const float tiles = std::ceil(level.length / level.tileLength);
    if (tiles > content::LevelData::kMaxTiles)
        level.tileLength *= std::ceil(tiles / content::LevelData::kMaxTiles);
    level.length = std::ceil(level.length / level.tileLength) * level.tileLength;
    level.finishZ += level.length - length;
    level.fieldMax.z += level.length - length;
    level.animalCount = animals;
    level.obstacles.clear();
    for (float offset = 0; offset < level.length; offset += length)
        for (content::ObstacleData o : obstacles) {
            o.position.z += offset;
            if (o.position.z < level.finishZ) level.obstacles.push_back(o);
        }
    return level;
}

struct MovingCount {
    int onTrack = 0;  // awake, above the ground's underside
    int moving = 0;   // of them, moved since the last count
};

class FieldWatch {
  public:
    MovingCount Count(const LevelController& level) {
        if (last_.size() != level.mountAnimalList.size())
            last_.assign(level.mountAnimalList.size(), glm::vec3(NAN));
        MovingCount count;
        for (size_t i = 0; i < level.mountAnimalList.size(); ++i) {
            MountAnimalController* animal = level.mountAnimalList[i].Get();
            if (!animal || !animal->gameObject()->activeInHierarchy()) continue;
            glm::vec3 p = animal->transform()->position();
            if (p.y > -0.5f) {
                ++count.onTrack;
                if (p != last_[i]) ++count.moving;
            }
            last_[i] = p;
        }
        return count;
    }

  private:
    std::vector<glm::vec3> last_;
};

void BM_FieldScaling(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    const bool sleeping = state.range(1) != 0;
    engine::Log::SetQuiet(true);
    test_support::HeadlessGame game("field_bench");
    game.Launch({.seed = 1, .prefs = "{\"tutorial\":1}\n"});  // straight onto the race path
    auto& app = game.app;
    // The self player rides on the bot brain, as in the simulator, on the scaled level.
    game.RegisterContent({.autopilot = true, .forcedLevel = kLevel});
    auto json = engine::Resources::LoadJson("levels/" + std::to_string(kLevel));
    auto data = json ? content::ReadLevelData(nlohmann::json(*json), "levels/1.json") : std::nullopt;
    if (!data) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    engine::Resources::RegisterTemplate(
        "Levels/" + std::to_string(kLevel),
        [level = ScaledLevel(*data, animals)] { return content::BuildLevelTemplate(kLevel, level); });
    app->AddFrameObserver([sleeping] {
        if (LevelController* level = Racing()) level->letFarAnimalsSleep = sleeping;
    });

    auto bootStart = bench_support::ThreadCpuMs();
    game.LoadBootScene();
    // The level is built (its ground, obstacles and field placed) some frames before the countdown ends.
    double levelMs = 0;
    for (int frame = 0; frame < 600 && !Racing(); ++frame) {
        app->Frame();
        if (levelMs == 0 && FieldPlaced()) levelMs = Milliseconds(bootStart);
    }
    double startMs = Milliseconds(bootStart);
    if (!Racing()) {
        state.SkipWithError("the race did not start");
        return;
    }
    auto firstStart = bench_support::ThreadCpuMs();
    app->Frame();
    double firstFrameMs = Milliseconds(firstStart);
    for (int frame = 0; frame < kWarmUpFrames && Racing(); ++frame)
        app->Frame();

    FieldWatch watch;
    LevelController* level = Racing();
    int placed = level ? static_cast<int>(level->mountAnimalList.size()) : 0;
    watch.Count(*level);
    app->Frame();
    MovingCount check = Racing() ? watch.Count(*Racing()) : MovingCount{};
    if (!Racing() || placed < animals * 9 / 10 || (!sleeping && check.onTrack < placed * 95 / 100)) {
        state.SkipWithError(("set-up: " + std::to_string(placed) + " placed, " +
                             std::to_string(check.onTrack) + " awake on the track, race " +
                             (Racing() ? "running" : "over"))
                                .c_str());
        return;
    }

    long long frames = 0, moving = 0;
    double frameMs = 0;
    for (auto _ : state) {
        auto start = bench_support::ThreadCpuMs();
        app->Frame();
        frameMs += Milliseconds(start);
        state.PauseTiming();
        LevelController* racing = Racing();
        if (!racing) {
            state.SkipWithError("the race ended while measured");
            break;
        }
        moving += watch.Count(*racing).moving;
        ++frames;
        state.ResumeTiming();
    }

    // The floor: the next frames' queries on a bare Bullet world.
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
    physics.SyncTransforms();
    auto replay = std::make_unique<bench_support::BulletReplay>(physics);
    engine::QueryLog log;
    physics.SetQueryLog(&log);
    int floorFrames = 0;
    for (; floorFrames < kFloorFrames && Racing(); ++floorFrames)
        app->Frame();
    physics.SetQueryLog(nullptr);
    double floorMs = 1e30;
    for (int pass = 0; pass < 3 && floorFrames > 0; ++pass) {
        replay->Rewind();
        auto start = bench_support::ThreadCpuMs();
        benchmark::DoNotOptimize(replay->Replay(log));
        floorMs = std::min(floorMs, Milliseconds(start) / floorFrames);
    }

    double perMoving = frames && moving ? static_cast<double>(moving) / static_cast<double>(frames) : 0;
    state.counters["placed"] = placed;
    // What the rays and sweeps walk (Bullet's broadphase) and what they skip (the movers' grid).
    state.counters["tree_objects"] = physics.bullet().getNumCollisionObjects();
    state.counters["grid_movers"] = physics.movers().size();
    state.counters["moving/frame"] = perMoving;
    state.counters["start_ms"] = startMs;
    state.counters["level_ms"] = levelMs;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["floor_ms"] = floorFrames ? floorMs : 0;
    state.counters["queries/frame"] = floorFrames ? static_cast<double>(log.records.size()) / floorFrames : 0;
    frameMs = frames ? frameMs / static_cast<double>(frames) : 0;
    state.counters["frame_ms"] = frameMs;
    state.counters["us/animal"] = perMoving > 0 ? 1000.0 * frameMs / perMoving : 0;
    state.counters["x_floor"] = floorFrames && floorMs > 0 ? frameMs / floorMs : 0;
    replay.reset();  // before the physics world it replays against
}

BENCHMARK(BM_FieldScaling)
    ->ArgNames({"animals", "sleeping"})
    ->Args({150, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({150, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
