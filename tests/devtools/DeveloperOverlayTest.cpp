// The developer overlay's figures (the frame-time ring, the allocation counter, the per-frame sample) and the
// overlay itself: closed it gathers nothing, headless it cannot open, and in an off-screen window it opens
// with its key, draws over the game and keeps the clicks that land on it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <new>

#include "KeyPresser.h"
#include "devtools/AllocationCounter.h"
#include "devtools/DeveloperOverlay.h"
#include "devtools/DeveloperStats.h"
#include "devtools/DevelopmentBuild.h"
#include "devtools/FrameTimeHistory.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "tests/support/TempFolder.h"

TEST(FrameTimeHistoryTest, KeepsTheLatestSamplesWithTheirAverageAndExtremes) {
    FrameTimeHistory h;
    EXPECT_TRUE(h.empty());
    // An empty history answers zero for its figures, so callers can read them before the first
    // sample.
    EXPECT_FLOAT_EQ(h.latest(), 0);
    EXPECT_FLOAT_EQ(h.average(), 0);
    h.Push(0.02f);
    h.Push(0.01f);
    h.Push(0.03f);
    EXPECT_EQ(h.size(), 3u);
    EXPECT_FLOAT_EQ(h.latest(), 0.03f);
    EXPECT_NEAR(h.average(), 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(h.minimum(), 0.01f);
    EXPECT_FLOAT_EQ(h.maximum(), 0.03f);
    // While the ring is not yet full, the oldest sample sits at the start of the storage and the
    // offset stays 0.
    EXPECT_EQ(h.offset(), 0u);

    // Past its capacity the oldest samples go, and the plot's offset points at the oldest one kept.
    for (size_t i = 0; i < FrameTimeHistory::kCapacity; ++i)
        h.Push(static_cast<float>(i));
    // As many pushes as there are slots overwrite the first three samples completely; what remains
    // is 0, 1, 2 and so on up to kCapacity - 1.
    EXPECT_EQ(h.size(), FrameTimeHistory::kCapacity);
    EXPECT_FLOAT_EQ(h.At(0), 0);
    // At counts from the oldest sample, while data is the raw storage in which the oldest lies at
    // offset. Both ways must lead to the same sample.
    EXPECT_FLOAT_EQ(h.data()[h.offset()], 0);
    EXPECT_FLOAT_EQ(h.latest(), static_cast<float>(FrameTimeHistory::kCapacity - 1));
    EXPECT_FLOAT_EQ(h.minimum(), 0);
    // The mean of 0 to n - 1 is (n - 1) / 2.
    EXPECT_NEAR(h.average(), (FrameTimeHistory::kCapacity - 1) / 2.0f, 1e-3f);
    // One more push drops the 0, which makes 1 the oldest. The maximum expected below holds as
    // long as kCapacity is no more than 1001.
    h.Push(1000);
    EXPECT_FLOAT_EQ(h.At(0), 1);
    EXPECT_FLOAT_EQ(h.maximum(), 1000);
    h.Clear();
    EXPECT_TRUE(h.empty());
    EXPECT_FLOAT_EQ(h.maximum(), 0);
}

TEST(AllocationCounterTest, CountsAllocationsAndReleasesOfThisProgram) {
    // An assertion rather than an expectation, because without the hook the counts below would
    // mean nothing.
    ASSERT_TRUE(AllocationCounter::installed()) << "the tests link the hook, as the game does";
    // Through pointers the optimiser cannot see through: a new and delete pair whose block is never used may
    // otherwise be left out of an optimised build altogether.
    void* (*volatile allocate)(std::size_t) = static_cast<void* (*)(std::size_t)>(&::operator new);
    // The cast picks the plain one-argument form among the overloads of operator delete; its
    // address could not be taken unambiguously otherwise.
    void (*volatile release)(void*) = static_cast<void (*)(void*) noexcept>(&::operator delete);
    AllocationCounter::Counts before = AllocationCounter::Read();
    void* one = allocate(sizeof(int));
    void* many = allocate(64 * sizeof(double));
    AllocationCounter::Counts during = AllocationCounter::Read();
    release(one);
    release(many);
    AllocationCounter::Counts after = AllocationCounter::Read();
    // Differences between snapshots are compared, and as lower bounds, because the counters cover
    // the whole program and other code may allocate in between.
    EXPECT_GE(during.allocations - before.allocations, 2u);
    EXPECT_GE(after.releases - during.releases, 2u);
    // Returning both blocks must lower the live count by at least two, for example from 102 to
    // 100.
    EXPECT_GE(during.live() - after.live(), 2);
}

class OverlayHeadless : public ::testing::Test {
  protected:
    OverlayHeadless() {
        engine::AppOptions options;
        options.headless = true;
        options.seed = 5;
        app = std::make_unique<engine::App>(options);
        engine::World::Current().CreateScene(0, "Empty");
        keys = engine::World::Current().CreateGameObject("Keys")->AddComponent<KeyPresser>();
    }
    std::unique_ptr<engine::App> app;
    KeyPresser* keys = nullptr;
};

TEST_F(OverlayHeadless, StatsCountTheFramesAllocationsAndTimes) {
    DeveloperStats stats;
    stats.Sample(*app);
    // Allocations are counted from one Sample to the next, so the first has nothing to subtract
    // from and reports 0.
    EXPECT_EQ(stats.last().allocations, 0) << "the first sample has no frame before it";
    // The vector keeps the five integers alive; its own growth allocates as well, which is why the
    // count is checked as at least 5.
    std::vector<std::unique_ptr<int>> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(std::make_unique<int>(i));
    stats.Sample(*app);
    EXPECT_GE(stats.last().allocations, 5);
    int steps = 0;
    for (int i = 0; i < 6; ++i) {
        app->Frame();
        stats.Sample(*app);
        // The steps are summed over the frames because a step of 1/50 s is longer than a frame of
        // 1/60 s, so some frame has none. Six frames make 0.1 s, which is 5 × 0.02 s.
        steps += stats.last().fixedSteps;
        EXPECT_NEAR(stats.last().frameTime, 1.0f / 60.0f, 1e-6f);
    }
    EXPECT_EQ(steps, 5) << "a tenth of a second holds five 1/50 s steps";
    // Two samples taken by hand and six in the loop: each Sample call adds one frame time, whether
    // or not a frame ran in between.
    EXPECT_EQ(stats.frameTimes().size(), 8u);
    stats.Reset();
    EXPECT_TRUE(stats.frameTimes().empty());
}

TEST_F(OverlayHeadless, ClosedItGathersNothingAndWithoutAWindowItStaysClosed) {
    DeveloperOverlay overlay(*app);
    for (int i = 0; i < 5; ++i)
        app->Frame();
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_TRUE(overlay.stats().frameTimes().empty()) << "nothing is gathered while closed";
    // The press takes effect in the frame that follows, so the state is checked after that frame.
    keys->Press(DevelopmentBuild::kOverlayKey);
    app->Frame();
    EXPECT_FALSE(overlay.isOpen()) << "a headless run has nowhere to draw it";
    // Opening by direct call is refused just as the key is, and the return value says so.
    EXPECT_FALSE(overlay.Open());
}

// An off-screen window (SDL's offscreen driver, as the screenshots use).
class OverlayInAWindow : public ::testing::Test {
  protected:
    OverlayInAWindow() {
        engine::AppOptions options;
        options.seed = 5;
        // One game step a frame, whatever the machine's load: a frame that owes two steps hands its clicks to
        // the first, and the second would clear them before the test reads them.
        options.fixedFrameTime = true;
        options.screenshot = (test_support::ProcessTempFolder().path() /
                              ("herd_overlay_test_" + std::to_string(::getpid()) + ".png"))
                                 .string();
        app = std::make_unique<engine::App>(options);
        engine::World::Current().CreateScene(0, "Empty");
        keys = engine::World::Current().CreateGameObject("Keys")->AddComponent<KeyPresser>();
        if (!app->window()) return;
        overlay = std::make_unique<DeveloperOverlay>(*app);
    }
    ~OverlayInAWindow() override {
        overlay.reset();
        app.reset();
    }

    // The brightest-to-darkest spread of the top left corner, where the overlay's window opens.
    engine::Image Corner() {
        engine::Image image;
        app->renderer()->ReadPixels(image);
        return image;
    }

    // Puts an event in SDL's queue, where it waits until the app runs its next frame; callers must
    // call Frame before they look at the result.
    static void PushMouse(Uint32 type, int x, int y) {
        // SDL_Event is a union, so it is zeroed first and then just the member that matches the
        // type is filled in.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            e.button.clicks = 1;
        }
        SDL_PushEvent(&e);
    }

    std::unique_ptr<engine::App> app;
    KeyPresser* keys = nullptr;
    std::unique_ptr<DeveloperOverlay> overlay;
};

TEST_F(OverlayInAWindow, TheKeyOpensItAndItDrawsLiveFiguresOverTheGame) {
    if (!overlay) GTEST_SKIP() << "no off-screen GL window on this machine";
    app->Frame();
    // The picture with the overlay closed is the baseline for the pixel comparison further down.
    engine::Image closed;
    ASSERT_TRUE(app->renderer()->ReadPixels(closed));
    keys->Press(DevelopmentBuild::kOverlayKey);
    app->Frame();
    ASSERT_TRUE(overlay->isOpen());
    for (int i = 0; i < 4; ++i)
        app->Frame();
    // The frame that handled the key already counts as one sample, and the four after it make
    // five.
    EXPECT_EQ(overlay->stats().frameTimes().size(), 5u) << "one sample a frame since it opened";
    EXPECT_GT(overlay->stats().last().frameTime, 0) << "real frame times in a window";

    // The frame is read before its swap, so draw one more and read it while it is current.
    app->Frame();
    engine::Image open;
    ASSERT_TRUE(app->renderer()->ReadPixels(open));
    // The same coordinates are read from both images, so a change of width would make the
    // comparison meaningless.
    ASSERT_EQ(open.width, closed.width);
    int changed = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 200; ++x)
            changed += open.At(x, y) != closed.At(x, y) ? 1 : 0;
    // The area compared is 180 by 100 pixels, 18000 in all, and more than 9000 of them must
    // differ. Scattered changes in the scene would not reach that.
    EXPECT_GT(changed, 100 * 180 / 2) << "the overlay's window covers the top left corner";

    // The same key closes the overlay again.
    keys->Press(DevelopmentBuild::kOverlayKey);
    app->Frame();
    EXPECT_FALSE(overlay->isOpen());
}

TEST_F(OverlayInAWindow, ClicksOnTheOverlayDoNotReachTheGameAndOthersDo) {
    if (!overlay) GTEST_SKIP() << "no off-screen GL window on this machine";
    ASSERT_TRUE(overlay->Open());
    for (int i = 0; i < 3; ++i)
        app->Frame();
    struct Case {
        const char* where;
        int x, y;
        bool reachesGame;
    };
    // The first point lies inside the corner that the overlay covers, the second far outside it.
    // The second case also proves that clicks do arrive, so the refusal in the first is not just
    // dead input.
    for (Case c : {Case{"on the overlay", 60, 40, false}, Case{"beside it", 480, 900, true}}) {
        // The pointer is moved and two frames run before the button goes down, so the press is
        // judged with the pointer already in place.
        PushMouse(SDL_MOUSEMOTION, c.x, c.y);
        app->Frame();
        app->Frame();
        PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        app->Frame();
        // Read straight after the one frame that took in the press, before another frame can
        // replace the input state.
        EXPECT_EQ(engine::Input::pointerPressed(), c.reachesGame) << c.where;
        PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        app->Frame();
        // The release is held back like the press, so the game does not see half a click.
        EXPECT_EQ(engine::Input::pointerReleased(), c.reachesGame) << c.where;
    }
}
