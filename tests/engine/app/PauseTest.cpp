// The pause: its reasons and the player's resume, and the App's frame loop standing still while paused -- in
// an off-screen window that gets the window events a desktop sends when the player switches away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>

#include "engine/app/App.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/time/Pause.h"
#include "engine/time/Time.h"
#include "tests/support/OffscreenGlWindow.h"

using engine::Pause;
using engine::PauseReason;

namespace {

// Checks the pause rules on their own, then in a real App whose window receives focus and minimise
// events. Pause is static state shared by the whole process, so the first test resets it at both
// ends. The second records the clocks, this counter and an overlay's draw count, pauses through
// window events and compares them again. Those events are only queued, so they take effect in the
// next App frame.
class UpdateCounter : public engine::Behaviour<UpdateCounter> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

void SendWindowEvent(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
}

}  // namespace

TEST(Pause, ReasonsHoldThePauseAndThePlayerResumes) {
    Pause::Reset();
    int changes = 0;
    Pause::AddListener([&] { ++changes; });

    Pause::Set(PauseReason::FocusLost, true);
    EXPECT_TRUE(Pause::paused());
    EXPECT_FALSE(Pause::hidden()) << "an unfocused window is still seen";
    // A second reason leaves paused() as it was but changes hidden(), and listeners are told of
    // that too.
    Pause::Set(PauseReason::Minimised, true);
    EXPECT_TRUE(Pause::hidden());
    Pause::Set(PauseReason::Minimised, false);
    Pause::Set(PauseReason::FocusLost, false);
    EXPECT_FALSE(Pause::paused()) << "without a pause panel the game goes on once the reasons are gone";
    EXPECT_EQ(changes, 4) << "paused, hidden, shown, resumed";

    // With a pause panel, the pause waits for the player.
    Pause::SetResumeByPlayer(true);
    Pause::Set(PauseReason::FocusLost, true);
    Pause::Set(PauseReason::FocusLost, false);
    // Clearing the last reason no longer ends the pause in this mode; only Resume does.
    EXPECT_TRUE(Pause::paused());
    Pause::Set(PauseReason::Minimised, true);
    Pause::Resume();
    EXPECT_TRUE(Pause::paused()) << "no resuming a minimised game";
    Pause::Set(PauseReason::Minimised, false);
    // The Resume refused while minimised is not remembered, so the player has to ask again once
    // the window is back.
    EXPECT_TRUE(Pause::paused());
    Pause::Resume();
    EXPECT_FALSE(Pause::paused());

    Pause::Set(PauseReason::Player, true);
    EXPECT_TRUE(Pause::paused());
    // Resume clears the Player reason itself; no matching Set with false is needed.
    Pause::Resume();
    EXPECT_FALSE(Pause::paused());
    // The next test expects regained focus alone to end the pause, so the resume-by-player mode
    // must not carry over.
    Pause::Reset();
}

TEST(Pause, FocusLossInAWindowStopsTimeAudioAndHooksAndTheGameResumesWhereItWas) {
    [[maybe_unused]] test_support::DriverAllocationsIgnored driver;  // does nothing without the sanitizer
    engine::LogCapture log;
    const auto shot = std::filesystem::temp_directory_path() /
                      ("herdhop-pause-test-" + std::to_string(::getpid()) + ".png");
    engine::AppOptions options;
    options.screenshot = shot.string();  // an off-screen window with real frame times
    options.windowWidth = 90;
    options.windowHeight = 160;
    engine::App app(options);
    if (!app.window()) GTEST_SKIP() << "no GL window here: " << log.Text();
    int drawn = 0;
    app.renderer()->AddOverlay([&](int, int) { ++drawn; });
    auto* counter = app.world().CreateGameObject("Counter")->AddComponent<UpdateCounter>();
    engine::Time::SetTargetFrameRate(200);  // quick frames for the test

    for (int i = 0; i < 5; ++i)
        app.Frame();
    ASSERT_GT(engine::Time::time(), 0.0f);
    const float gameTime = engine::Time::time();
    const float realTime = engine::Time::realtimeSinceStartup();
    const int updates = counter->updates;
    const int drawnBefore = drawn;

    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    for (int i = 0; i < 3; ++i)
        app.Frame();
    EXPECT_TRUE(Pause::paused());
    EXPECT_EQ(engine::Time::time(), gameTime) << "game time stands still";
    EXPECT_EQ(engine::Time::realtimeSinceStartup(), realTime) << "so do the real-time waits";
    EXPECT_EQ(counter->updates, updates) << "no hooks run";
    EXPECT_TRUE(engine::AudioDevice::paused());
    EXPECT_EQ(drawn, drawnBefore + 3) << "an unfocused window still shows the game (and the pause panel)";

    SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    for (int i = 0; i < 3; ++i)
        app.Frame();
    EXPECT_EQ(drawn, drawnBefore + 3) << "nothing is drawn while minimised";

    SendWindowEvent(SDL_WINDOWEVENT_RESTORED);
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The game goes on with its next step (a frame may come before a step's worth of time has passed, and a
    // slow one on a busy machine may run two).
    for (int i = 0; i < 20 && counter->updates == updates; ++i)
        app.Frame();
    EXPECT_FALSE(Pause::paused());
    EXPECT_FALSE(engine::AudioDevice::paused());
    EXPECT_GE(counter->updates, updates + 1);
    EXPECT_LE(counter->updates, updates + 2);
    EXPECT_LT(engine::Time::realtimeSinceStartup() - realTime, 0.1f)
        << "the first frame after the pause does not count the time paused";
    std::filesystem::remove(shot);
}
