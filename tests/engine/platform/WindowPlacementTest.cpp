// Where the window opens: fitted to a small screen the first time, where the player left it afterwards, and
// back on a display when that place is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/files/DataFile.h"
#include "engine/files/StorageNotices.h"
#include "engine/log/Log.h"
#include "engine/platform/WindowPlacement.h"
#include "tests/support/TempFolder.h"

using engine::ScreenRect;
using engine::WindowPlacement;

// Tests the path a window rectangle takes at launch: Load reads it from window.json, Choose
// decides whether it can still be used on the present displays, and FitToArea computes the default
// when it can't. The first three tests work on plain numbers, with no file or real screen, so an
// odd display layout costs one table row. The later ones go through Save and Load in temporary
// folders. Load accepts any 32-bit integers and leaves judging them to Choose, which is why
// extreme values are tried on both. The size asked for is a portrait 540 by 960 throughout.
TEST(WindowPlacement, TheDefaultWindowFitsTheUsableArea) {
    struct Case {
        const char* name;
        ScreenRect usable;
    };
    const Case cases[] = {
        {"a laptop screen under a top panel", {0, 27, 1366, 741}},
        {"a full HD screen", {0, 0, 1920, 1040}},
        {"a second display to the right", {1920, 0, 1280, 1024}},
        {"a tiny screen", {0, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        ScreenRect r = WindowPlacement::FitToArea(540, 960, c.usable);
        EXPECT_GE(r.x, c.usable.x) << c.name;
        EXPECT_GE(r.y, c.usable.y) << c.name;
        EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w) << c.name;
        EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h) << c.name;
        // On the 1040-high screen this caps the window at 936, so even there it comes out smaller
        // than the 960 asked for.
        EXPECT_LE(r.h, 0.9 * c.usable.h) << c.name << ": room is left for the title bar";
        // The cast keeps this from being integer division, which would give 0. The tolerance
        // covers rounding to whole pixels: a height of 216 wants a width of 121.5, and 121 gives
        // 0.560 against 0.5625.
        EXPECT_NEAR(static_cast<double>(r.w) / r.h, 540.0 / 960.0, 0.02) << c.name << ": portrait shape kept";
        EXPECT_LE(r.h, 960) << c.name << ": never larger than asked for";
    }
    // 0.9 of 1400 is 1260, so 960 fits unshrunk; centring gives x = (2560 - 540) / 2 = 1010 and y
    // = (1400 - 960) / 2 = 220.
    EXPECT_EQ(WindowPlacement::FitToArea(540, 960, {0, 0, 2560, 1400}), (ScreenRect{1010, 220, 540, 960}))
        << "a screen with room: the size asked for, centred";
}

TEST(WindowPlacement, TheRememberedPlaceIsUsedWhileItIsOnADisplay) {
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const std::vector<ScreenRect> one = {{0, 27, 1366, 741}};
    struct Case {
        const char* name;
        ScreenRect remembered;
        std::vector<ScreenRect> displays;
        bool kept;
    };
    // Being partly visible isn't enough. At x 1200 a 400-wide window shows 166 of its columns on
    // the 1366-wide display and is kept; at x -390 it shows 10 and is not. At y -400 the lower
    // part is still on screen, but the top edge with the title bar is out of reach.
    const Case cases[] = {
        {"on the first display", {100, 50, 400, 700}, two, true},
        {"on the second display", {2000, 100, 500, 800}, two, true},
        {"half off the right edge", {1200, 100, 400, 700}, one, true},
        {"the second display is unplugged", {2000, 100, 500, 800}, one, false},
        {"title bar above the screen", {100, -400, 400, 700}, one, false},
        {"a sliver at the left edge", {-390, 100, 400, 700}, one, false},
        {"a size too small to use", {100, 100, 10, 10}, one, false},
    };
    for (const Case& c : cases) {
        ScreenRect r = WindowPlacement::Choose(c.remembered, 540, 960, c.displays);
        if (c.kept)
            EXPECT_EQ(r, c.remembered) << c.name;
        else
            EXPECT_EQ(r, WindowPlacement::FitToArea(540, 960, c.displays.front())) << c.name;
    }
    EXPECT_EQ(WindowPlacement::Choose(std::nullopt, 540, 960, one),
              WindowPlacement::FitToArea(540, 960, one[0]))
        << "the first launch";
}

// Whatever window.json holds, the window opens on a display and no larger than it: sizes no screen has
// opened no window at all, and sums near INT_MAX wrapped.
TEST(WindowPlacement, AStoredPlaceIsClampedToTheDisplayWhateverItHolds) {
    const std::vector<ScreenRect> one = {{0, 27, 1366, 741}};
    const ScreenRect fitted = WindowPlacement::FitToArea(540, 960, one[0]);
    struct Case {
        const char* name;
        ScreenRect remembered;
        ScreenRect expected;
    };
    // INT_MIN + INT_MAX is -1, so the rows with that corner and width end left of the display and
    // get the default. From (10, 40) the INT_MAX window does start on the display, so it is cut to
    // fill it. In the far-left row the window reaches x 7055; cutting it to 1366 before moving it
    // would end it at -1579.
    const Case cases[] = {
        {"far larger than the display", {0, 27, 100000, 100000}, {0, 27, 1366, 741}},
        {"wider only", {100, 50, 5000, 600}, {0, 50, 1366, 600}},
        // Cut to the display's width where it stood, it would lie wholly left of the display.
        {"wider, starting far left", {-2945, 27, 10000, 700}, {0, 27, 1366, 700}},
        {"every value INT_MAX", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, fitted},
        {"on the display, INT_MAX in size", {10, 40, INT_MAX, INT_MAX}, {0, 27, 1366, 741}},
        {"INT_MIN corner, INT_MAX size", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, fitted},
        {"INT_MIN corner above the display", {INT_MIN, 100, INT_MAX, 600}, fitted},
        {"negative size", {100, 100, -500, -500}, fitted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Choose(c.remembered, 540, 960, one), c.expected) << c.name;
}

TEST(WindowPlacement, StoredInTheDataDirectory) {
    test_support::TempFolder dir("window");
    EXPECT_FALSE(WindowPlacement::Load(dir)) << "nothing stored yet, and that is no error";

    ASSERT_TRUE(WindowPlacement::Save(dir, {-20, 35, 610, 1000}));
    EXPECT_EQ(WindowPlacement::Load(dir), (ScreenRect{-20, 35, 610, 1000}));

    // Three ways to fail: text that doesn't parse, a field of the wrong type, and valid JSON that
    // isn't an object.
    for (const char* bad : {"not json", R"({"x":1,"y":2,"width":"wide","height":4})", R"([1,2,3,4])"}) {
        std::ofstream(dir / "window.json") << bad;
        engine::LogCapture log;
        EXPECT_FALSE(WindowPlacement::Load(dir)) << bad;
        EXPECT_TRUE(log.HasError("window.json")) << bad;
    }
    std::ofstream(dir / "window.json") << R"({"x":2147483647,"y":-2147483648,"width":2147483647,"height":1})";
    EXPECT_EQ(WindowPlacement::Load(dir), (ScreenRect{INT_MAX, INT_MIN, INT_MAX, 1})) << "any int is read";
    // 4294967296 is 2^32: cut to 32 bits it would become 0 and pass for a good position.
    std::ofstream(dir / "window.json") << R"({"x":4294967296,"y":0,"width":600,"height":900})";
    engine::LogCapture log;
    EXPECT_FALSE(WindowPlacement::Load(dir)) << "beyond 32 bits";
    EXPECT_TRUE(log.HasError("\"x\" is not a 32-bit integer")) << log.Text();
}

// A link, a FIFO or a device where window.json should be is moved aside, never read from or written through.
TEST(WindowPlacement, WhatIsNotAFileIsMovedAsideAndNeverWrittenThrough) {
    test_support::TempFolder dir("window");
    const auto outside = dir / "outside.json";
    std::ofstream(outside) << R"({"x":1,"y":2,"width":600,"height":900})";
    for (const char* kind : {"link", "fifo", "link to a device"}) {
        SCOPED_TRACE(kind);
        engine::StorageNotices::Reset();
        const auto file = dir / "window.json";
        if (std::string(kind) == "link") std::filesystem::create_symlink(outside, file);
        if (std::string(kind) == "fifo") {
            // Opening a FIFO for reading normally blocks until a writer appears, so a Load that
            // simply opened it would hang the test.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (std::string(kind) == "link to a device") std::filesystem::create_symlink("/dev/urandom", file);
        engine::LogCapture log;
        EXPECT_FALSE(WindowPlacement::Load(dir));
        EXPECT_TRUE(log.HasError("moved aside as window.json.aside-")) << log.Text();
        EXPECT_EQ(engine::StorageNotices::All().size(), 1u) << "the player is told";
        ASSERT_TRUE(WindowPlacement::Save(dir, {5, 6, 700, 800}));
        EXPECT_EQ(WindowPlacement::Load(dir), (ScreenRect{5, 6, 700, 800}));
        // Frees the name for the next round: create_symlink and mkfifo fail if it exists.
        std::filesystem::remove(file);
    }
    std::ifstream in(outside);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, R"({"x":1,"y":2,"width":600,"height":900})") << "the link's target is untouched";
    engine::StorageNotices::Reset();
}

TEST(WindowPlacement, TheFullscreenChoiceIsKeptWithThePlace) {
    auto dir = std::filesystem::temp_directory_path() / ("herdhop-fullscreen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool fullscreen = false;
    ASSERT_TRUE(WindowPlacement::Save(dir, {10, 40, 600, 900}, true));
    EXPECT_EQ(WindowPlacement::Load(dir, &fullscreen), (ScreenRect{10, 40, 600, 900}));
    EXPECT_TRUE(fullscreen);
    ASSERT_TRUE(WindowPlacement::Save(dir, {10, 40, 600, 900}, false));
    WindowPlacement::Load(dir, &fullscreen);
    EXPECT_FALSE(fullscreen);
    // A file of an earlier version says nothing about it: windowed.
    std::ofstream(dir / "window.json") << R"({"x":1,"y":2,"width":600,"height":900})";
    // Set to true first, so that false below shows Load wrote the flag and didn't just leave it
    // alone.
    fullscreen = true;
    EXPECT_TRUE(WindowPlacement::Load(dir, &fullscreen));
    EXPECT_FALSE(fullscreen);
    std::filesystem::remove_all(dir);
}
