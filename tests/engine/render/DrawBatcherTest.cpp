// Batching without GL: renderers sharing a mesh and material become one instanced draw, whatever their
// number; culling and the shadow-caster filter drop the right ones.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Registry.h"

using namespace engine;

namespace {

// Checks how DrawBatcher groups the registered MeshRenderers, comparing batch counts, instance
// ranges and matrices. The tests create renderers in a World and then call Batches, which hands
// the global registry's items to Collect and lets Build fill the shared instance list and the
// batches. The registry isn't tied to one World, so renderers that a test adds to a World of its
// own reach the batcher too. A batch's first and count refer to the instance list of the latest
// Batches call, so an older result can't be read against it.
struct BatcherFixture : ::testing::Test {
    BatcherFixture() { world.CreateScene(0, "scene"); }

    MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, const glm::vec3& position) {
        GameObject* go = world.CreateGameObject("R");
        go->transform()->SetPosition(position);
        return go->AddComponent<MeshRenderer>(mesh, material);
    }

    // Collects afresh on each call, so a renderer enabled, disabled or given another material
    // since the last call counts in its new state. The default Frustum culls nothing, which leaves
    // position out of the result.
    std::vector<DrawBatch> Batches(const Frustum& view = Frustum(), bool shadowCasters = false) {
        batcher.Collect(Registry<MeshRenderer>::items());
        std::vector<DrawBatch> batches;
        // The tests expect the first batch to start at index 0 and the list to hold just this
        // call's matrices, so whatever an earlier call left goes first.
        instances.clear();
        batcher.Build(view, shadowCasters, instances, batches);
        return batches;
    }

    World world;
    DrawBatcher batcher;
    std::vector<glm::mat4> instances;
    MeshPtr body = MeshShapes::Sphere();
    MeshPtr leg = MeshShapes::Cylinder();
    MaterialPtr plain = Material::Make("Plain");
    MaterialPtr glow = Material::Make("Glow", glm::vec3(1), {1, 1, 0}, 1);
};

}  // namespace

TEST_F(BatcherFixture, IdenticalRenderersShareOneBatchPerMeshAndMaterial) {
    struct Case {
        int animals;
    };
    // Each pass destroys its World at the end, and its renderers must leave the registry with it:
    // otherwise the second case would total 402 instances instead of 400.
    for (Case c : {Case{1}, Case{200}}) {
        SCOPED_TRACE(c.animals);
        World fresh;  // each case counts its own renderers
        fresh.CreateScene(0, "s");
        for (int i = 0; i < c.animals; ++i) {
            GameObject* go = fresh.CreateGameObject("Animal");
            go->transform()->SetPosition({static_cast<float>(i), 0, 0});
            go->AddComponent<MeshRenderer>(body, plain);
            fresh.CreateGameObject("Leg", go->transform())->AddComponent<MeshRenderer>(leg, plain);
        }
        // The highlighted animal swaps its material: one more batch, not one more per animal.
        Registry<MeshRenderer>::items().front()->SetMaterial(glow);
        std::vector<DrawBatch> batches = Batches();
        // With 1 animal, the two renderers differ in both mesh and material: 2 batches. With 200,
        // the 199 others of the swapped renderer's mesh still use plain and form a third.
        ASSERT_EQ(batches.size(), c.animals == 1 ? 2u : 3u);
        int total = 0;
        for (const DrawBatch& b : batches) {
            // Here total is the sum of the earlier batches' counts, so a gap or an overlap between
            // two ranges fails at the later one.
            EXPECT_EQ(b.first, total) << "batches take consecutive instance ranges";
            total += b.count;
        }
        EXPECT_EQ(total, 2 * c.animals);
        EXPECT_EQ(instances.size(), static_cast<size_t>(total));
    }
}

TEST_F(BatcherFixture, InstancesCarryWorldMatricesAndSkipWhatCannotDraw) {
    Add(body, plain, {1, 2, 3});
    Add(nullptr, plain, {0, 0, 0});  // no mesh yet: nothing to draw
    MeshRenderer* hidden = Add(body, plain, {5, 0, 0});
    hidden->SetEnabled(false);
    MeshRenderer* inactive = Add(body, plain, {6, 0, 0});
    inactive->gameObject()->SetActive(false);
    std::vector<DrawBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].count, 1);
    // Column 3 of a glm matrix holds the translation, which shows that the surviving instance is
    // the first renderer and not just some renderer.
    EXPECT_EQ(glm::vec3(instances[0][3]), glm::vec3(1, 2, 3));

    hidden->SetEnabled(true);
    EXPECT_EQ(Batches()[0].count, 2) << "enabled again, drawn again";
}

TEST_F(BatcherFixture, CullsOutsideTheViewAndFiltersShadowCasters) {
    GameObject* cam = world.CreateGameObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    // The camera keeps its default pose at the origin, looking along +z, so z = 10 lies ahead of
    // it and z = -10 behind.
    const Frustum view(camera->ProjectionMatrix(1.0f) * camera->ViewMatrix());
    Add(body, plain, {0, 0, 10});                      // ahead
    Add(body, plain, {0, 0, -10});                     // behind the camera
    Add(body, plain, {0, 0, camera->farClip + 50});    // past the far plane
    Add(leg, plain, {0, 0, 20})->castShadows = false;  // ahead, casts no shadow
    Add(leg, plain, {camera->farClip * 2, 0, 20});     // far off to the side
    std::vector<DrawBatch> seen = Batches(view);
    int total = 0;
    for (const DrawBatch& b : seen)
        total += b.count;
    // The body at z = 10 and the leg at z = 20 remain. The leg counts although it casts no shadow,
    // because the shadow filter is off in this call.
    EXPECT_EQ(total, 2);
    std::vector<DrawBatch> casters = Batches(Frustum(), true);
    total = 0;
    for (const DrawBatch& b : casters)
        total += b.count;
    EXPECT_EQ(total, 4) << "everything but the non-caster, with no view to cull against";
}

TEST_F(BatcherFixture, BatchesComeInTheOrderOfTheirFirstRendererWhereverTheirMeshesSit) {
    // Whichever of two meshes sits first in memory, the batches follow the renderers' order: what overlaps
    // draws in the same order on every run.
    MeshPtr low = MeshShapes::Sphere(), high = MeshShapes::Cylinder();
    // std::less orders pointers to unrelated objects reliably, which the built-in < doesn't
    // promise. After the swap, low has the lower address.
    if (std::less<const Mesh*>()(high.get(), low.get())) std::swap(low, high);
    // Both address orders are run, so a batcher that sorted by mesh pointer would fail one of the
    // two passes.
    for (bool highFirst : {true, false}) {
        SCOPED_TRACE(highFirst);
        World fresh;
        fresh.CreateScene(0, "s");
        auto add = [&](const MeshPtr& mesh, const MaterialPtr& material) {
            fresh.CreateGameObject("R")->AddComponent<MeshRenderer>(mesh, material);
        };
        const MeshPtr& first = highFirst ? high : low;
        const MeshPtr& second = highFirst ? low : high;
        add(first, plain);
        add(second, plain);
        add(first, glow);
        // Joins the first batch although two other renderers lie between, giving (first, plain)
        // twice, then (second, plain), then (first, glow).
        add(first, plain);
        std::vector<DrawBatch> batches = Batches();
        ASSERT_EQ(batches.size(), 3u);
        EXPECT_EQ(batches[0].mesh, first.get());
        EXPECT_EQ(batches[0].material, plain.get());
        EXPECT_EQ(batches[0].count, 2);
        EXPECT_EQ(batches[1].mesh, second.get());
        EXPECT_EQ(batches[2].mesh, first.get());
        EXPECT_EQ(batches[2].material, glow.get());
    }
}
