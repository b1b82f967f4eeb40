// Playback on the null device: the clock that game logic (sounds that destroy themselves when they stop)
// relies on.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// One second of silence at 1 kHz.
std::shared_ptr<AudioClip> OneSecondClip() {
    return AudioClip::FromSamples("one-second", std::vector<int16_t>(1000, 0), 1, 1000);
}

// Holds a world on the null device, where sound advances just by what Update is given. The
// destructor body closes the device before the world and clip members are destroyed. Sources from
// MakeSource share one clip, which is ready before the constructor body runs.
struct NullDevice : ::testing::Test {
    NullDevice() {
        // Time is global state, and TimeScaleDoesNotSlowSound leaves its scale at 0, so the clock
        // is reset before each test.
        Time::Reset();
        world.CreateScene(0, "test");
        AudioDevice::Open(true);
    }
    ~NullDevice() override { AudioDevice::Close(); }

    AudioSource* MakeSource(bool loop = false, float pitch = 1.0f) {
        GameObject* go = world.CreateGameObject("sound");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        source->SetPitch(pitch);
        return source;
    }
    // Runs n whole frames. Audio is updated after the behaviours, so a script sees a sound's end
    // one frame after it happens, and queued destroys are carried out last. Four frames of the
    // default 0.25 s cover the one-second clip exactly.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(dt);
            world.RunStarts();
            world.RunUpdates();
            AudioDevice::Update(Time::unscaledDeltaTime());
            world.FlushDestroys();
        }
    }

    World world;
    std::shared_ptr<AudioClip> clip = OneSecondClip();
};

}  // namespace

TEST_F(NullDevice, PlaybackAdvancesByRealTimeAndPitch) {
    // The position is frames * 0.25 * pitch, wrapped at 1 s when looping. For example, 6 frames at
    // pitch 1.5 make 2.25 s, which is 0.25 s into the third round. Without a loop, reaching
    // exactly 1.0 s already counts as the end.
    struct Case {
        bool loop;
        float pitch;
        int frames;  // of 0.25 s
        bool playing;
        float time;
    } cases[] = {
        {false, 1.0f, 3, true, 0.75f}, {false, 1.0f, 4, false, 0.0f},  // stops at the clip's end, rewound
        {false, 2.0f, 1, true, 0.5f},  {false, 2.0f, 2, false, 0.0f},  // twice as fast, half as long
        {false, 0.0f, 8, true, 0.0f},                                  // pitch 0 holds
        {true, 1.0f, 5, true, 0.25f},  {true, 1.5f, 6, true, 0.25f},   // loops wrap around
    };
    for (const Case& c : cases) {
        AudioSource* source = MakeSource(c.loop, c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(c.frames);
        EXPECT_EQ(source->isPlaying(), c.playing)
            << "loop " << c.loop << " pitch " << c.pitch << " x" << c.frames;
        EXPECT_NEAR(source->time(), c.time, 1e-4f)
            << "loop " << c.loop << " pitch " << c.pitch << " x" << c.frames;
        // Sources from earlier cases stay in the world, so each is stopped before the next case
        // starts its own.
        source->Stop();
    }
}

TEST_F(NullDevice, TimeScaleDoesNotSlowSound) {
    AudioSource* source = MakeSource();
    source->Play();
    Time::SetTimeScale(0.0f);
    // Scaled time stands still here, but the device is fed unscaled time, so two frames still give
    // 0.5 s.
    Frames(2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
}

TEST_F(NullDevice, PauseHoldsAndPlayResumes) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Four frames are as long as the whole clip, so a pause that leaked time would show clearly.
    // The two frames after resuming then add 0.5 s to the held 0.25 s.
    Frames(4);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    source->Play();
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75f, 1e-4f);
}

TEST_F(NullDevice, PlayStartsFromSeekAndRestartsWhilePlaying) {
    AudioSource* source = MakeSource();
    // A seek on a stopped source is kept by the next Play, while Play on a source already playing
    // goes back to 0.
    source->SetTime(0.5f);
    source->Play();
    Frames(1);
    EXPECT_NEAR(source->time(), 0.75f, 1e-4f);
    source->Play();  // again while playing: from the top
    EXPECT_NEAR(source->time(), 0.0f, 1e-4f);
    source->SetTime(5.0f);  // past the end: clamped, ends on the next update
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(NullDevice, NothingPlaysWithoutAClip) {
    AudioSource* source = MakeSource();
    // MakeSource assigns a clip, so it has to be taken away again. Play must then leave nothing
    // registered with the device.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioDevice::activeSourceCount(), 0);
}

TEST_F(NullDevice, StoppingOrChangingTheClipEndsPlayback) {
    // A looping source can't end by itself, so each end seen here comes from the call before it.
    AudioSource* source = MakeSource(true);
    source->Play();
    Frames(1);
    // A new clip object with the same contents still counts as a change and ends playback.
    source->SetClip(OneSecondClip());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Frames(1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(AudioDevice::activeSourceCount(), 0);
}

TEST_F(NullDevice, DestroyingOrDisablingAPlayingSourceStopsIt) {
    AudioSource* a = MakeSource(true);
    AudioSource* b = MakeSource(true);
    AudioSource* c = MakeSource(true);
    a->Play();
    b->Play();
    c->Play();
    // Destroy is queued and takes effect in the flush at the end of the next frame, so a frame has
    // to run before the count falls to 2. Deactivating b and destroying c at once, further down,
    // need no frame.
    Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(AudioDevice::activeSourceCount(), 2);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->isPlaying());
    DestroyImmediate(c->gameObject());
    EXPECT_EQ(AudioDevice::activeSourceCount(), 0);
    Frames(2);  // nothing left to advance, nothing dangling
}

// The game's sound objects destroy themselves once their source stops playing.
TEST_F(NullDevice, ASoundThatDestroysItselfAtItsEnd) {
    // Asks on each Update whether the sound still plays. The fourth frame's Update runs before the
    // audio reaches the end, so it still sees it playing; the fifth sees it stopped and queues the
    // destroy, which that frame's flush carries out.
    struct SelfDestroying : Behaviour<SelfDestroying> {
        void Update() override {
            if (!GetComponent<AudioSource>()->isPlaying()) Destroy(gameObject());
        }
    };
    AudioSource* source = MakeSource();
    source->Play();
    // A Ref turns false once its object is destroyed, so it can be tested after the object has
    // gone, unlike the raw source pointer.
    Ref<GameObject> object = source->gameObject();
    object->AddComponent<SelfDestroying>();
    Frames(4);  // the clip ends in the fourth frame's audio update
    EXPECT_TRUE(object);
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(NullDevice, PlayOnAwakeStartsCopiesOfATemplate) {
    GameObject* sound = world.CreateTemplate("Sound");
    auto* templ = sound->AddComponent<AudioSource>();
    templ->SetClip(clip);
    templ->SetVolume(0.5f);
    templ->playOnAwake = true;
    templ->Play();  // a template never plays
    EXPECT_FALSE(templ->isPlaying());

    // No frame runs between the copy and the check, so playOnAwake has to take effect within
    // Instantiate.
    auto* copy = Instantiate(*sound)->GetComponent<AudioSource>();
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->volume(), 0.5f);
    // The copy shares the template's clip rather than duplicating its samples.
    EXPECT_EQ(copy->clip(), clip);

    // Copying a playing source copies its settings, not its playback.
    copy->playOnAwake = false;
    // Moves the copy to 0.25 s first, so that a position carried over into the second copy would
    // show up as non-zero.
    Frames(1);
    auto* second = Instantiate(*copy->gameObject())->GetComponent<AudioSource>();
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FLOAT_EQ(second->time(), 0.0f);
}

// Volume is clamped to 0 to 1 at both ends. A negative pitch becomes 0, which holds the position
// instead of playing backwards.
TEST_F(NullDevice, VolumeAndPitchStayInRange) {
    AudioSource* source = MakeSource();
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    source->SetPitch(-1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 0.0f);
}

// Uses no fixture, because NullDevice would open the device before the log capture exists.
TEST(NullDeviceLog, IsLoggedOncePerRun) {
    LogCapture log;
    AudioDevice::Open(true);
    AudioDevice::Open(true);
    {
        World world;
        world.CreateScene(0, "test");
        auto* source = world.CreateGameObject("s")->AddComponent<AudioSource>();
        source->SetClip(OneSecondClip());
        // Together with the two opens above, ten starts give the message many chances to repeat.
        // Each update covers half the clip, so from the second round on Play restarts a sound that
        // is still playing.
        for (int i = 0; i < 10; ++i) {
            source->Play();
            AudioDevice::Update(0.5f);
        }
    }
    AudioDevice::Close();
    size_t count = 0;
    // Counts occurrences by searching on from one character past the last hit, until find reports
    // npos.
    for (size_t at = log.Text().find("null audio device"); at != std::string::npos;
         at = log.Text().find("null audio device", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0);
}
