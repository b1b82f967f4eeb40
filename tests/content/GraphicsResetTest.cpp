// A GL context the driver resets mid-race: the App makes a new one and everything drawn comes back as it was
// (the race's meshes, the sky, the shadow map, the interface and its glyph atlas), from GL objects made anew.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "engine/app/App.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Renderer.h"
#include "engine/time/Pause.h"
#include "game/LevelManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/OffscreenGlWindow.h"

namespace {

int Colours(const engine::Image& image) {
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            auto p = image.At(x, y);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | p.b >> 3);
        }
    return static_cast<int>(colours.size());
}

}  // namespace

TEST(GraphicsReset, ADriverResetMidRaceDrawsTheSamePictureFromANewContext) {
    [[maybe_unused]] test_support::DriverAllocationsIgnored driver;
    test_support::HeadlessGame game("graphics_reset");
    game.Launch({.seed = 3, .prefs = R"({"tutorial": 1})", .screenshot = "unused.png"});
    if (!game.app->renderer()) GTEST_SKIP() << "no GL window here";
    test_support::HeadlessGame::RegisterContent();
    test_support::HeadlessGame::LoadBootScene();
    game.Seconds(6.0f);
    ASSERT_TRUE(Dustvane::Script::LevelManager::Instance &&
                Dustvane::Script::LevelManager::Instance->isGameStart);

    // Paused, the race stands still and the pause card (text included) is drawn over it.
    engine::Pause::Set(engine::PauseReason::Player, true);
    game.Frames(3);
    engine::Image before;
    ASSERT_TRUE(game.app->renderer()->ReadPixels(before));
    ASSERT_GT(Colours(before), 64) << "a race and a pause card";
    const int generation = engine::gpu::Generation();

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    game.Frames(2);
    EXPECT_GT(engine::gpu::Generation(), generation) << "a new context";
    EXPECT_TRUE(engine::gpu::HasContext());
    engine::Image after;
    ASSERT_TRUE(game.app->renderer()->ReadPixels(after));
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    size_t differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i)
        differing += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differing, 0u) << "the same picture after the reset";

    engine::Pause::Reset();
}
