// One physics frame of a race: N character movers, each doing one Move and three 5-unit probe rays, among
// box obstacles on a ground, then one fixed step. The level grows with N so the density stays the same.
// Heap allocations inside the timed loop are counted and reported per frame (steady state must be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

constexpr float kFrameDt = 1.0f / 50.0f;
constexpr float kTrackHalfWidth = 8.0f;
constexpr float kSpeed = 8.0f;  // units per second down the track

struct RaceLevel {
    World world;
    PhysicsWorld physics;
    std::vector<CharacterMover*> movers;
    std::vector<float> phase;
    float length;

    static PhysicsSettings SettingsFor(bool sweepAndPrune, float length) {
        PhysicsSettings s;
        s.sweepAndPrune = sweepAndPrune;
        s.worldMin = {-50.0f, -20.0f, -50.0f};
        s.worldMax = {50.0f, 50.0f, length + 50.0f};
        return s;
    }

    RaceLevel(int count, bool sweepAndPrune)
        : physics(SettingsFor(sweepAndPrune, LengthFor(count))), length(LengthFor(count)) {
        Time::Reset();
        Time::SetFixedDeltaTime(kFrameDt);
        world.CreateScene(0, "race");
        // The ground in 200-unit tiles; about 60 obstacles per 800 units.
        for (float z = 0; z < length; z += 200.0f)
            Box({0, -0.5f, z + 100.0f}, {2 * kTrackHalfWidth + 4, 1, 200});
        int obstacles = static_cast<int>(60 * length / 800.0f);
        for (int i = 0; i < obstacles; ++i) {
            float z = 20.0f + (length - 40.0f) * (i + 0.5f) / obstacles;
            float x = -kTrackHalfWidth + 2 * kTrackHalfWidth * std::fmod(i * 0.618f, 1.0f);
            Box({x, 0.75f, z}, {1.5f, 1.5f, 1.5f});
        }
        for (int i = 0; i < count; ++i) {
            GameObject* go = world.CreateGameObject("Animal");
            float x = -kTrackHalfWidth + 1 + (2 * kTrackHalfWidth - 2) * std::fmod(i * 0.377f, 1.0f);
            float z = 5.0f + (length - 10.0f) * (i + 0.5f) / count;
            go->transform()->SetPosition({x, 0.0f, z});
            auto* mover = go->AddComponent<CharacterMover>();
            mover->SetHeight(1.6f);
            mover->SetRadius(0.6f);
            mover->SetCenter({0, 0.8f, 0});
            movers.push_back(mover);
            phase.push_back(i * 0.7f);
        }
    }

    static float LengthFor(int count) { return count <= 150 ? 800.0f : 8.0f * count; }

    void Box(const glm::vec3& p, const glm::vec3& size) {
        GameObject* go = world.CreateGameObject("Block");
        go->transform()->SetPosition(p);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }

    void Frame() {
        Time::BeginFrame(kFrameDt);
        float t = Time::time();
        for (size_t i = 0; i < movers.size(); ++i) {
            CharacterMover* m = movers[i];
            Transform* tr = m->transform();
            glm::vec3 p = tr->position();
            if (p.z > length - 5.0f) tr->SetPosition({p.x, 0.5f, 5.0f});  // round again from the start
            float steer = std::sin(t * 1.3f + phase[i]) * 2.0f;
            if (p.x > kTrackHalfWidth - 1) steer = -2.0f;
            if (p.x < -kTrackHalfWidth + 1) steer = 2.0f;
            m->Move(glm::vec3(steer, -4.0f, kSpeed) * kFrameDt);
            glm::vec3 eye = tr->position() + glm::vec3(0, 0.8f, 0.7f);
            RaycastHit hit;
            benchmark::DoNotOptimize(Physics::Raycast(eye, {0, 0, 1}, hit, 5.0f));
            benchmark::DoNotOptimize(Physics::Raycast(eye, {-0.5f, 0, 0.866f}, hit, 5.0f));
            benchmark::DoNotOptimize(Physics::Raycast(eye, {0.5f, 0, 0.866f}, hit, 5.0f));
        }
        physics.Step(kFrameDt);
    }
};

void PhysicsFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    int count = static_cast<int>(state.range(0));
    RaceLevel level(count, state.range(1) != 0);
    for (int i = 0; i < 60; ++i)
        level.Frame();  // let everyone land and the pools fill
    long before = bench_support::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        level.Frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench_support::AllocationCount() - before) / std::max(1L, frames);
    // Seconds per capsule per frame.
    state.counters["perCapsule"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Args: capsules, sweep-and-prune broadphase (1) or dynamic tree (0).
BENCHMARK(PhysicsFrame)
    ->ArgNames({"capsules", "sap"})
    ->Args({150, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({150, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
