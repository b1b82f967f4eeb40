// A window that will not open where window.json says opens at the default size, and window.json is
// rewritten: one bad stored place must not leave every later launch without a window.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/Window.h"
#include "tests/support/OffscreenGlWindow.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(WindowFallback, AStoredPlaceNoWindowOpensAtGivesWayToTheDefaultAndIsRewritten) {
    [[maybe_unused]] test_support::DriverAllocationsIgnored driver;  // does nothing without the sanitizer
    {
        engine::Window probe;
        engine::WindowOptions plain;
        plain.width = 90;
        plain.height = 160;
        if (!probe.Open(plain)) GTEST_SKIP() << "no GL window on this machine";
    }
    test_support::TempFolder dir("window-fallback");
    const engine::ScreenRect stored{20, 30, 300, 400};
    ASSERT_TRUE(engine::WindowPlacement::Save(dir, stored));
    // This machine's driver cannot make a window at the stored place.
    engine::Window::SetCreateRefusalForTest([&](const engine::ScreenRect& place) { return place == stored; });
    engine::LogCapture log;
    {
        engine::AppOptions options;
        options.dataDir = dir.string();
        options.windowWidth = 90;
        options.windowHeight = 160;
        engine::App app(options);
        engine::Window::SetCreateRefusalForTest(nullptr);
        ASSERT_TRUE(app.window()) << log.Text();
        EXPECT_TRUE(log.HasError("no window opens where window.json says")) << log.Text();
        EXPECT_NE(app.window()->windowedRect(), stored);
        auto rewritten = engine::WindowPlacement::Load(dir);
        ASSERT_TRUE(rewritten) << "window.json is rewritten at once";
        EXPECT_EQ(*rewritten, app.window()->windowedRect());
    }
    engine::Window::SetCreateRefusalForTest(nullptr);
}

}  // namespace
