// Playback through OpenAL Soft: on the loopback device, which mixes only when told to, and on the real-time
// null backend CTest selects (ALSOFT_DRIVERS=null).
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Runs AudioSource against OpenAL. In the Loopback tests, time passes when Mix renders a stretch
// of sound and then updates the device, so positions can be checked against exact durations. The
// last test uses a device running in real time and checks just whether the source is playing.
// Clips are a constant sample value at 44100 Hz, so 0.5 s is 22050 frames whatever the channel
// count. Tests are skipped where the needed device can't be opened.
std::shared_ptr<AudioClip> Clip(float seconds, int channels = 1) {
    const int rate = 44100;
    auto frames = static_cast<size_t>(seconds * rate);
    return AudioClip::FromSamples("test", std::vector<int16_t>(frames * static_cast<size_t>(channels), 1000),
                                  channels, rate);
}

// The device is opened in SetUp because GTEST_SKIP there keeps the test body from running.
// TearDown closes it while the world member still exists, so the sources outlive the device.
struct Loopback : ::testing::Test {
    void SetUp() override {
        if (!AudioDevice::OpenLoopback()) GTEST_SKIP() << "no ALC_SOFT_loopback";
        world.CreateScene(0, "test");
        world.CreateGameObject("camera")->AddComponent<AudioListener>();
    }
    void TearDown() override { AudioDevice::Close(); }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        auto* source = world.CreateGameObject("sound")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // Rendering moves the voices forward and the update then lets the sources notice it. In the
    // other order, a sound that ended during this stretch would still count as playing when Mix
    // returns.
    void Mix(float seconds) {
        AudioDevice::RenderLoopback(seconds);
        AudioDevice::Update(seconds);
    }
    World world;
};

}  // namespace

TEST_F(Loopback, PlaysToTheEndAtItsPitch) {
    AudioSource* source = MakeSource(Clip(0.5f));
    source->SetPitch(2.0f);
    source->Play();
    // The null clock could produce the same times, so this makes sure that OpenAL is what is being
    // measured.
    ASSERT_FALSE(AudioDevice::isNull());
    Mix(0.1f);
    EXPECT_TRUE(source->isPlaying());
    // At pitch 2, 0.1 s of output uses up 0.2 s of clip. The next 0.2 s would reach 0.6 s, past
    // the 0.5 s end, so the source stops and rewinds to 0.
    EXPECT_NEAR(source->time(), 0.2f, 0.01f);
    Mix(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(Loopback, LoopsPausesAndSeeks) {
    AudioSource* source = MakeSource(Clip(0.2f, 2));
    source->SetLoop(true);
    source->Play();
    Mix(0.3f);
    EXPECT_TRUE(source->isPlaying());
    // 0.3 s into a 0.2 s loop is 0.1 s into the second round.
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);

    source->Pause();
    float held = source->time();
    Mix(0.05f);
    EXPECT_NEAR(source->time(), held, 1e-4f);
    source->Play();
    // Seeking while playing moves the running voice: 0.15 + 0.02 = 0.17 s, still short of the 0.2
    // s loop point.
    source->SetTime(0.15f);
    Mix(0.02f);
    EXPECT_NEAR(source->time(), 0.17f, 0.01f);
}

TEST_F(Loopback, VoicesArePooled) {
    auto clip = Clip(0.05f);
    AudioSource* a = MakeSource(clip);
    AudioSource* b = MakeSource(clip);
    // Two sounds overlap in each of 20 rounds. With a new voice per Play the count would reach 40;
    // reuse keeps it at 2.
    for (int i = 0; i < 20; ++i) {
        a->Play();
        b->Play();
        Mix(0.1f);  // both end
        EXPECT_FALSE(a->isPlaying());
    }
    EXPECT_EQ(AudioDevice::voiceCount(), 2);

    // Destroyed while playing: its voice goes back to the pool.
    a->Play();
    // The object is gone when this returns, so a must not be touched again. The one active source
    // counted below is b.
    DestroyImmediate(a->gameObject());
    b->Play();
    EXPECT_EQ(AudioDevice::voiceCount(), 2);
    EXPECT_EQ(AudioDevice::activeSourceCount(), 1);
}

TEST_F(Loopback, ClosingHandsPlayingSoundsToTheNullClock) {
    AudioSource* source = MakeSource(Clip(1.0f));
    source->Play();
    Mix(0.25f);
    // Closing in mid-sound keeps the position, and updates then drive it: 0.25 + 1.0 s passes the
    // 1 s end. TearDown closes again, so Close has to accept a second call.
    AudioDevice::Close();
    EXPECT_TRUE(AudioDevice::isNull());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 0.01f);
    AudioDevice::Update(1.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(RealTimeNullBackend, OpensAndPlays) {
    AudioDevice::Open(false);
    if (AudioDevice::isNull()) {
        AudioDevice::Close();
        GTEST_SKIP() << "OpenAL opened no device here";
    }
    {
        // The inner scope destroys the world and its source before the device is closed, the
        // reverse of the order in the Loopback fixture.
        World world;
        world.CreateScene(0, "test");
        auto* source = world.CreateGameObject("sound")->AddComponent<AudioSource>();
        source->SetClip(Clip(2.0f));
        // This world has no AudioListener, so a spatial source has to start without one.
        source->SetSpatial(true);
        source->Play();
        AudioDevice::Update(1.0f / 60.0f);
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    }
    AudioDevice::Close();
}
