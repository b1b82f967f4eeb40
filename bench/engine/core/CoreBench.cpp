// The object model's costs that later work watches: a frame of 10,000 component updates and Instantiate of a
// 20-object template.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Spinner : public Behaviour<Spinner> {
  public:
    float angle = 0;
    // At the bench's 1/60 s step this adds 1.5 per frame, so the work stays tiny and the cost of
    // dispatching the call dominates.
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

class Linker : public Behaviour<Linker> {
  public:
    Ref<Transform> target;
};

void BM_UpdateComponents(benchmark::State& state) {
    World world;
    world.CreateScene(0, "bench");
    Time::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateGameObject("o")->AddComponent<Spinner>();
    for (auto _ : state) {
        Time::BeginFrame(1.0f / 60.0f);
        world.RunStarts();
        world.RunUpdates();
        world.RunLateUpdates();
        world.FlushDestroys();
    }
    // One item is one component's frame, so the reported rate reads per component: 10,000 items
    // for each iteration.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    World world;
    world.CreateScene(0, "bench");
    GameObject* tpl = world.CreateTemplate("animal");
    Transform* parent = tpl->transform();
    // Nineteen parts plus the root make 20 objects. The parent moves down at parts 4, 8, 12 and
    // 16, so parts 17 to 19 sit five levels below the root.
    for (int i = 1; i < 20; ++i) {
        GameObject* part = world.CreateGameObject("part", parent);
        part->AddComponent<Linker>()->target = tpl->transform();
        if (i % 4 == 0) parent = part->transform();
    }
    tpl->AddComponent<Spinner>();
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*tpl);
        // Destroyed inside the timed loop, so the figure covers copy plus teardown, and copies
        // don't pile up in the world across iterations.
        world.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
