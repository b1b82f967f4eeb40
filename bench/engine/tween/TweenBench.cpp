// The tween engine's frame cost with 1,000 running tweens, and its heap allocations per frame once warm
// (counted by the operator new below; the target is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
    Scene() {
        Log::SetQuiet(true);
        Time::Reset();
        Tweens::Reset();
        world.CreateScene(0, "bench");
        for (int i = 0; i < kTweens; ++i)
            objects.push_back(world.CreateGameObject("animal")->transform());
    }
    ~Scene() { Tweens::Reset(); }
    void Frame() {
        Time::BeginFrame(kFrame);
        Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    }
    World world;
    std::vector<Transform*> objects;
};

// A mix like a race's: turns, moves, scales, shakes and value tweens, each looping so all stay running.
void StartMix(Scene& s, float* values) {
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = s.objects[i];
        switch (i % 5) {
            case 0:
                Tweens::Rotate(t, {0, 30.0f, 1}, 0.2f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::LocalMove(t, {1, 2, 3}, 0.5f).SetLoops(-1, LoopType::Restart);
                break;
            case 2:
                Tweens::Scale(t, 1.5f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
                break;
            case 3:
                Tweens::ShakePosition(t, 0.2f, {1, 0, 0}).SetLoops(-1);
                break;
            case 4: {
                float* v = &values[i];
                Tweens::Virtual(0, 1, 1.0f, [v](float x) { *v = x; }).SetLoops(-1);
                break;
            }
        }
    }
}

void BM_UpdateThousandTweens(benchmark::State& state) {
    Scene s;
    std::vector<float> values(kTweens);
    StartMix(s, values.data());
    for (int i = 0; i < 120; ++i)
        s.Frame();  // warm: every tween started, every shake path drawn
    long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        s.Frame();
        ++frames;
    }
    // Read before the counters are filled in: the counter map allocates too.
    double allocations = static_cast<double>(bench_support::AllocationCount() - before);
    state.counters["tweens"] = Tweens::activeCount();
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
}
BENCHMARK(BM_UpdateThousandTweens)->Unit(benchmark::kMicrosecond);

// Churn: every frame 50 short tweens end and 50 new ones start in the records they left.
void BM_StartAndFinishTweens(benchmark::State& state) {
    Scene s;
    auto startBatch = [&s](int frame) {
        for (int i = 0; i < 50; ++i) {
            Transform* t = s.objects[(frame * 50 + i) % kTweens];
            Tweens::LocalMoveX(t, 1.0f, 0.1f).OnComplete([t] { t->SetLocalPosition({0, 0, 0}); });
        }
    };
    for (int f = 0; f < 120; ++f) {
        startBatch(f);
        s.Frame();
    }
    long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        startBatch(static_cast<int>(frames));
        s.Frame();
        ++frames;
    }
    // Read before the counters are filled in: the counter map allocates too.
    double allocations = static_cast<double>(bench_support::AllocationCount() - before);
    state.counters["tweens"] = Tweens::activeCount();
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
}
BENCHMARK(BM_StartAndFinishTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
