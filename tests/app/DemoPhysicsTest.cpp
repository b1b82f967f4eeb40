// The physics demo rendered off-screen, looked at as a person would: the ground, the crates and the walking
// capsule are on screen, and the capsule's red stands where the capsule is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "content/demo/DemoScenes.h"
#include "content/demo/DemoTriggerLamp.h"
#include "engine/app/App.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempFolder.h"

using namespace engine;

// The picture is checked twice: a coarse colour count shows that something was drawn, then the
// walker's world position is projected into the image and the pixels around it are searched for
// red.
TEST(DemoPhysicsTest, ScreenshotShowsTheSceneAndTheCapsuleWhereItStands) {
    AppOptions options;
    options.headless = true;
    options.frames = 90;
    options.screenshot = (test_support::ProcessTempFolder().path() /
                          ("herdhop-demo-physics-" + std::to_string(::getpid()) + ".png"))
                             .string();
    // A picture left at this path earlier would satisfy the exists check below even if this run
    // wrote none.
    std::filesystem::remove(options.screenshot);
    App app(options);
    if (!app.renderer()) GTEST_SKIP() << "no off-screen GL context on this machine";
    int index = content::demo::RegisterDemo("physics");
    ASSERT_GE(index, 0);
    SceneManager::LoadSceneNow(index);
    app.Run();
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));

    Image image;
    ASSERT_TRUE(app.renderer()->ReadPixels(image));
    // Each channel keeps its top four bits, so near shades merge: (200, 100, 50) becomes 0xC63,
    // and so does (207, 111, 63). Slight shading alone adds few entries.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            auto p = image.At(x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is (nearly) one colour";

    GameObject* walker = app.world().Find("Walker");
    Camera* camera = Camera::main();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(camera, nullptr);
    float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    glm::vec3 vp = camera->WorldToViewportPoint(walker->transform()->position(), aspect);
    // The projected x and y only mean a place on screen for a point in front of the camera, so
    // this must hold before they are used.
    ASSERT_GT(vp.z, 0.0f) << "the capsule is behind the camera";
    int cx = static_cast<int>(vp.x * static_cast<float>(image.width));
    // Viewport y grows upwards: 0.25 in an image 720 high gives row 540.
    int cy = static_cast<int>((1.0f - vp.y) * static_cast<float>(image.height));  // images run top down
    // The window is 13 by 13, 169 pixels at most, and parts beyond the image edge are skipped.
    int red = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            auto p = image.At(x, y);
            // Red must be more than twice each other channel: (200, 60, 50) counts, (200, 110, 50)
            // does not.
            if (p.r > 120 && p.r > p.g * 2 && p.r > p.b * 2) ++red;
        }
    EXPECT_GT(red, 20) << "no capsule red around (" << cx << ", " << cy << ")";
}

// No frame limit is set, because the loop steps the app itself and looks at the pad after each
// frame.
TEST(DemoPhysicsTest, TheWalkerStaysGroundedAndLightsThePadWhileInside) {
    AppOptions options;
    options.headless = true;
    App app(options);
    SceneManager::LoadSceneNow(content::demo::RegisterDemo("physics"));
    GameObject* pad = app.world().Find("TriggerPad");
    GameObject* walker = app.world().Find("Walker");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(walker, nullptr);
    auto* lamp = pad->GetComponent<content::demo::DemoTriggerLamp>();
    auto* renderer = pad->GetComponent<MeshRenderer>();
    bool litWhileInside = false, darkAfterLeaving = false, everInside = false;
    int groundedFrames = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        app.Frame();
        if (walker->GetComponent<CharacterMover>()->isGrounded()) ++groundedFrames;
        if (lamp->inside() > 0) {
            everInside = true;
            // One matching frame is enough to set the flag for good.
            litWhileInside |= renderer->material() == lamp->lit;
        } else if (everInside) {
            // Counted only after a visit, since a pad that was never entered proves nothing about
            // leaving.
            darkAfterLeaving |= renderer->material() == lamp->idle;
        }
    }
    EXPECT_TRUE(litWhileInside);
    EXPECT_TRUE(darkAfterLeaving);
    // More than 660 of the 720 frames, so at most 59 may be off the ground.
    EXPECT_GT(groundedFrames, 60 * 11);
    EXPECT_LT(walker->transform()->position().y, 1.5f);  // on the ground, not sunk or floating away
    EXPECT_GT(walker->transform()->position().y, 0.5f);
}
