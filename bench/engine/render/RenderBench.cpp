// One rendered frame of a herd: each animal a body and two legs (three renderers on shared meshes), with the
// sun's shadow pass, on an off-screen 540 × 960 window. Mesa's software rasteriser makes the GPU half slow
// here; the figure to watch is how the frame grows with the herd (batching keeps draw calls flat).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine;

static void BM_RenderHerd(benchmark::State& state) {
    Log::SetQuiet(true);
    Window window;
    if (!window.Open({540, 960, "bench", true, true, false})) {
        state.SkipWithError("no GL context");
        return;
    }
    World world;
    world.CreateScene(0, "race");
    GameObject* cam = world.CreateGameObject("Camera");
    cam->transform()->SetPosition({0, 11, -13});
    cam->transform()->SetEulerAngles({30, 0, 0});
    cam->AddComponent<Camera>();
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({55, 30, 0});
    world.CreateGameObject("Ground")->AddComponent<MeshRenderer>(MeshShapes::Plane(40, 2000), nullptr);
    MeshPtr body = MeshShapes::Sphere(0.6f, 10, 6, {1, 0.97f, 0.9f});
    MeshPtr leg = MeshShapes::Cylinder(0.08f, 0.6f, 6, {1, 0.6f, 0.1f});
    MaterialPtr plain = Material::Make("Bird");
    const int animals = static_cast<int>(state.range(0));
    for (int i = 0; i < animals; ++i) {
        GameObject* a = world.CreateGameObject("Animal");
        a->transform()->SetPosition(
            {static_cast<float>(i % 8) * 4.0f - 14.0f, 1.0f, static_cast<float>(i / 8) * 3.0f});
        a->AddComponent<MeshRenderer>(body, plain);
        for (float side : {-0.25f, 0.25f}) {
            GameObject* l = world.CreateGameObject("Leg", a->transform());
            l->transform()->SetLocalPosition({side, -0.6f, 0});
            l->AddComponent<MeshRenderer>(leg, plain);
        }
    }
    Renderer renderer;
    for (auto _ : state) {
        renderer.Render(world);
        glFinish();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_RenderHerd)->Arg(150)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
