// Off-screen rendering: a small scene drawn through the real GL path and read back, the way --screenshot
// does. Needs a GL driver but no display (SDL's offscreen EGL driver with Mesa).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Renders small scenes into an off-screen window and judges the pixels read back, the draw counts
// and the overlay calls. The tests fill the fixture's World, call Frame to advance time, run the
// components and render, and then look at the image or the renderer's counters. To find an object
// in the image, they project its position with the camera and look up the pixel there. SetUp opens
// the window before anything is drawn, and a test is skipped when no context can be made.
const glm::vec3 kGrass{0.55f, 0.80f, 0.38f};
const glm::vec3 kSand{0.93f, 0.80f, 0.55f};
const glm::vec3 kCapsuleRed{0.95f, 0.15f, 0.12f};

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is global, so each test starts it over.
        Time::Reset();
        // GTEST_SKIP leaves SetUp and keeps the test body from running. The log capture is a
        // member, so it is already listening when the window fails to open.
        if (!window.Open({270, 480, "test", true, true, false}))
            GTEST_SKIP() << "no GL context can be made here: " << log.Text();
        world.CreateScene(0, "scene");
    }

    // Without a material argument the renderer receives null and still draws: BuildRaceView makes
    // its whole scene that way.
    MeshRenderer* Add(const char* name, MeshPtr mesh, const glm::vec3& position,
                      MaterialPtr material = nullptr) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    }

    // The race's view: behind and above, pitched down toward the track, the sun from above and in front.
    void BuildRaceView() {
        GameObject* cam = world.CreateGameObject("Camera");
        cam->transform()->SetPosition({0, 6, -9});
        cam->transform()->SetEulerAngles({25, 0, 0});
        camera = cam->AddComponent<Camera>();
        GameObject* sun = world.CreateGameObject("Sun");
        sun->transform()->SetEulerAngles({55, 30, 0});
        sun->AddComponent<Light>();
        // Both planes are 400 long and centred on z = 150, so they reach from z = -50 to 350 and
        // begin behind the camera at z = -9.
        Add("Ground", MeshShapes::Plane(40, 400, kGrass), {0, 0, 150});
        // Lifted by 0.01, since at equal height the track and the ground would tie in the depth
        // test and show through each other in patches.
        Add("Track", MeshShapes::Plane(10, 400, kSand), {0, 0.01f, 150});
        // Three meshes serve six boxes: i % 3 gives boxes 0 and 3 the same one. Even boxes stand
        // on the left at x = -3.5, odd ones on the right, from z = 6 to z = 41.
        const MeshPtr boxes[] = {MeshShapes::Box(glm::vec3(1.2f), {0.95f, 0.95f, 0.9f}),
                                 MeshShapes::Box(glm::vec3(1.2f), {0.45f, 0.6f, 0.95f}),
                                 MeshShapes::Box(glm::vec3(1.2f), {0.98f, 0.75f, 0.2f})};
        for (int i = 0; i < 6; ++i)
            Add("Box", boxes[i % 3], {(i % 2 ? 3.5f : -3.5f), 0.6f, 6.0f + 7.0f * static_cast<float>(i)});
        // The capsule is 2.0 high about its centre, so y = 1.0 stands it on the ground.
        capsule = Add("Capsule", MeshShapes::Capsule(0.6f, 2.0f, 12, 3, kCapsuleRed), {0.5f, 1.0f, 4.0f});
    }

    // Passes a fixed 1/60 s to the clock, so the result doesn't depend on the machine's speed.
    // Starts run before updates so that a newly added component is started first, and rendering
    // comes last to show what the updates left.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        world.RunStarts();
        world.RunUpdates();
        world.RunLateUpdates();
        renderer.Render(world);
    }

    // The checks use the returned image; the saved file is there to be looked at. A failed read is
    // recorded but doesn't stop the calling test.
    Image Capture(const char* png) {
        Image image;
        EXPECT_TRUE(renderer.ReadPixels(image));
        const std::string path = std::string(png);
        renderer.SaveScreenshot(path);
        return image;
    }

    // Members are destroyed in reverse order, so the renderer and the World go while the window
    // still exists, and the log capture goes last.
    LogCapture log;
    Window window;
    World world;
    Renderer renderer;
    // Both pointers are borrowed from the World and stay null until BuildRaceView runs, so a test
    // that projects the capsule has to call it first.
    Camera* camera = nullptr;
    MeshRenderer* capsule = nullptr;
};

bool Near(const glm::u8vec4& pixel, const glm::vec3& colour, float tolerance) {
    return glm::length(glm::vec3(pixel) / 255.0f - colour) < tolerance;
}

// Red dominates: lit or shaded, the capsule's red stays far ahead of green and blue.
bool Reddish(const glm::u8vec4& p) {
    // For example, (200, 90, 80) passes, while (200, 110, 80) fails because twice its green is
    // 220. The bytes are promoted to int, so doubling can't wrap.
    return p.r > 120 && p.r > p.g * 2 && p.r > p.b * 2;
}

}  // namespace

TEST_F(ScreenshotTest, SceneShowsTheCapsuleWhereItProjects) {
    BuildRaceView();
    Frame();
    Image image = Capture("render_scene.png");
    ASSERT_EQ(image.width, window.drawableSize().x);
    ASSERT_EQ(image.height, window.drawableSize().y);

    std::set<uint32_t> colours;
    // Looks at every seventh pixel. The step is a multiple of the 4 bytes per pixel, so i stays on
    // a red byte, and the three channels are packed into one number for the set to compare.
    for (size_t i = 0; i < image.rgba.size(); i += 4 * 7)
        colours.insert(image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u) << "a frame of one or two colours means nothing was drawn";

    // The projection needs the same aspect as the rendered frame, or the computed point could miss
    // the capsule.
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    const glm::vec3 vp = camera->WorldToViewportPoint(capsule->transform()->position(), aspect);
    const int cx = static_cast<int>(vp.x * static_cast<float>(image.width));
    // Viewport y grows upward while image rows count down from the top. In an image 480 high, y =
    // 0.25 becomes row 360.
    const int cy = static_cast<int>((1.0f - vp.y) * static_cast<float>(image.height));
    EXPECT_TRUE(Reddish(image.At(cx, cy))) << "centre pixel " << glm::to_string(glm::ivec4(image.At(cx, cy)));

    // The sky: the top row is a gradient toward the top colour, bluer than the horizon.
    const glm::u8vec4 top = image.At(image.width / 2, 0);
    EXPECT_GT(top.b, top.r) << "sky at the top";
    EXPECT_EQ(renderer.meshBatches(), 6) << "ground, track, three box meshes (two boxes each), capsule";
}

TEST_F(ScreenshotTest, NoCameraClearsToSkyAndStillDrawsOverlays) {
    // With something to draw in the World, zero draw calls must come from the absent camera and
    // not from an empty scene.
    Add("Box", MeshShapes::Box(), {0, 0, 5});
    int overlayCalls = 0;
    glm::ivec2 overlaySize{0};
    // The renderer keeps this callback, which refers to the two locals above, so no frame may be
    // rendered once they are out of scope.
    renderer.AddOverlay([&](int w, int h) {
        ++overlayCalls;
        overlaySize = {w, h};
    });
    Frame();
    Image image = Capture("render_no_camera.png");
    EXPECT_EQ(overlayCalls, 1);
    EXPECT_EQ(overlaySize, window.drawableSize());
    EXPECT_TRUE(Near(image.At(10, 10), RenderSettings{}.skyHorizonColor, 0.02f));
    EXPECT_TRUE(Near(image.At(image.width / 2, image.height / 2), RenderSettings{}.skyHorizonColor, 0.02f));
    EXPECT_EQ(renderer.drawCalls(), 0);
}

TEST_F(ScreenshotTest, DrawCallsDoNotGrowWithIdenticalRenderers) {
    BuildRaceView();
    MeshPtr part = MeshShapes::Sphere(0.4f, 8, 5, {1, 1, 1});
    MaterialPtr feathers = Material::Make("Feathers");
    // Adds to the renderers of earlier calls, so the second call, with 199, brings the total to
    // 200. They stand in rows of ten: i % 10 picks the column and the integer division i / 10 the
    // row.
    auto drawCallsWith = [&](int count) {
        for (int i = 0; i < count; ++i)
            Add("Part", part, {static_cast<float>(i % 10) - 4.5f, 0.4f, 8.0f + static_cast<float>(i / 10)},
                feathers);
        Frame();
        return renderer.drawCalls();
    };
    const int withOne = drawCallsWith(1);
    const int withTwoHundred = drawCallsWith(199);
    EXPECT_EQ(withTwoHundred, withOne);
    // A second material on the same mesh is a second batch (and a second shadow batch).
    world.CreateGameObject("Glow")->AddComponent<MeshRenderer>(
        part, Material::Make("Glow", {1, 1, 1}, {1, 1, 0}, 1));
    Frame();
    EXPECT_EQ(renderer.drawCalls(), withOne + 2);
}

TEST_F(ScreenshotTest, EmissiveHighlightAndPuffsShowUp) {
    BuildRaceView();
    capsule->SetMaterial(Material::Make("Highlight", glm::vec3(1.0f), {1.0f, 0.85f, 0.2f}, 0.8f));
    GameObject* dust = world.CreateGameObject("Dust");
    dust->transform()->SetPosition({-1.5f, 0.2f, 3.0f});
    auto* puffs = dust->AddComponent<DustPuffs>();
    puffs->Play();
    // Twenty frames pass a third of a second to the puffs, and some must still be alive at the end
    // or the picture would show none.
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_GT(puffs->aliveCount(), 0);
    Image image = Capture("render_highlight.png");
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    const glm::vec3 vp = camera->WorldToViewportPoint(capsule->transform()->position(), aspect);
    const glm::u8vec4 lit = image.At(static_cast<int>(vp.x * static_cast<float>(image.width)),
                                     static_cast<int>((1.0f - vp.y) * static_cast<float>(image.height)));
    EXPECT_GT(lit.r, 200) << "the glow adds to the red";
    // The capsule's own green is 0.15, about 38 of 255, so a value above 120 points to the glow.
    EXPECT_GT(lit.g, 120) << "and turns it warm yellow";
}

TEST_F(ScreenshotTest, ResourcesFollowANewContext) {
    // Meshes and the renderer outlive a window; the next window's context gets fresh GL objects.
    BuildRaceView();
    Frame();
    window.Close();
    // Render is called without Frame, so the clock and the components stand still while no window
    // is open.
    renderer.Render(world);
    EXPECT_EQ(renderer.drawCalls(), 0) << "no context: nothing drawn, nothing crashes";
    // SetUp has already made a context, so a failure here is an error and no reason to skip.
    ASSERT_TRUE(window.Open({270, 480, "again", true, true, false}));
    Frame();
    Image image;
    ASSERT_TRUE(renderer.ReadPixels(image));
    const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    const glm::vec3 vp = camera->WorldToViewportPoint(capsule->transform()->position(), aspect);
    EXPECT_TRUE(Reddish(image.At(static_cast<int>(vp.x * static_cast<float>(image.width)),
                                 static_cast<int>((1.0f - vp.y) * static_cast<float>(image.height)))));
}
