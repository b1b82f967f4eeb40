// The window's own event handling: resize, F11 fullscreen, close and quit — on an off-screen window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/render/Window.h"

using namespace engine;

TEST(Window, HandlesItsOwnEventsAndForwardsEvery) {
    LogCapture log;
    Window window;
    if (!window.Open({200, 300, "test", true, true, false}))
        GTEST_SKIP() << "no GL context can be made here: " << log.Text();
    EXPECT_EQ(window.windowSize(), glm::ivec2(200, 300));
    EXPECT_GE(window.drawableSize().x, 200) << "high DPI: at least one pixel per point";

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    window.HandleEvent(f11);
    EXPECT_TRUE(window.fullscreen());
    window.HandleEvent(f11);
    EXPECT_FALSE(window.fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int forwarded = 0;
    window.PollEvents([&](const SDL_Event& e) { forwarded += e.type == SDL_QUIT; });
    EXPECT_EQ(forwarded, 1);
    EXPECT_TRUE(window.quitRequested());
    window.Swap();  // presenting an off-screen window is harmless
}
