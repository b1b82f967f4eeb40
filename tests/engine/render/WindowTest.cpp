// The window's own event handling: resize, F11 fullscreen, close and quit — on an off-screen window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Window.h"
#include "tests/engine/render/PngTestFiles.h"
#include "tests/support/TempFolder.h"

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

// The icon of the window's options: a PNG is handed to SDL; a damaged file, or a picture far larger than any
// icon (16777216 × 1 ended a windowed game, 16000 × 16000 took 2 GB), is logged and the window opens all the
// same, without an icon; a missing one is no error.
TEST(Window, TakesItsIconFromAPngAndOpensWithoutAnUnreadableOne) {
    const test_support::TempFolder dir("window-icon");
    const unsigned char pixels[4 * 4 * 4] = {255, 0, 0, 255};
    ASSERT_TRUE(stbi_write_png((dir / "icon.png").string().c_str(), 4, 4, 4, pixels, 4 * 4));
    std::ofstream(dir / "damaged.png") << "not a picture";
    pngtest::WriteFile((dir / "wide.png").string(), pngtest::ClaimingSize(16777216, 1));
    pngtest::WriteFile((dir / "huge.png").string(), pngtest::ClaimingSize(16000, 16000));

    struct Case {
        const char* file;
        bool icon;
        bool error;
    };
    for (const Case& c :
         {Case{"icon.png", true, false}, Case{"damaged.png", false, true}, Case{"wide.png", false, true},
          Case{"huge.png", false, true}, Case{"missing.png", false, false}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        WindowOptions options{64, 64, "icon", true, true, false};
        options.iconFile = (dir / c.file).string();
        Window window;
        if (!window.Open(options)) GTEST_SKIP() << "no GL context can be made here: " << log.Text();
        EXPECT_EQ(window.hasIcon(), c.icon);
        EXPECT_EQ(log.HasError(c.file), c.error) << log.Text();
    }
}
