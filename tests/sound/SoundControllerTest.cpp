// The player of one sound: fades at a speed, the end of a sound (finished once, then the object goes), and
// the random pitch that is undone before the object is destroyed.
#include <gtest/gtest.h>

#include "tests/sound/SoundScene.h"

using namespace soundtest;
using Sound::SoundController;

namespace {

class SoundControllerTest : public SoundScene {
  protected:
    // A live copy, played the way the sound manager plays one.
    SoundController* PlayCopy(const Variant& v, float pitchRange = 0.0f) {
        engine::GameObject* templ = MakeVariant(nullptr, "template", v);
        engine::GameObject* copy = engine::Instantiate(*templ);
        auto* sound = copy->GetComponent<SoundController>();
        object = copy;
        sound->Play(
            "key", [this](SoundController&) { ++finished; }, pitchRange);
        return sound;
    }
    // Frames until the sound's object is gone; -1 when it outlives `limit` frames.
    int FramesUntilDestroyed(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!object) return i;
        }
        return -1;
    }

    engine::Ref<engine::GameObject> object;
    int finished = 0;
};

}  // namespace

TEST_F(SoundControllerTest, VolumeLevelFadesAtItsSpeedAndSettles) {
    struct Case {
        float templateVolume, level, speed;
        float settled;      // volume once the fade is over
        float fadeSeconds;  // |template volume × level − template volume| / speed
    } cases[] = {
        {0.8f, 0.5f, 2.0f, 0.4f, 0.2f},
        {0.5f, 1.0f, 2.0f, 0.5f, 0.0f},  // already at the level
        {1.0f, 0.25f, 0.5f, 0.25f, 1.5f},
    };
    for (const Case& c : cases) {
        SoundController* sound = PlayCopy({.seconds = 5.0f, .loop = true, .volume = c.templateVolume});
        Frame();
        sound->SetVolumeLevel(c.level, c.speed);
        const int fadeFrames = static_cast<int>(c.fadeSeconds / kDt + 0.5f);
        if (fadeFrames > 1) {
            Frames(fadeFrames - 1);
            EXPECT_GT(sound->volume(), c.settled + 1e-4f) << "fade to " << c.level << " ended early";
        }
        Frames(2);
        EXPECT_NEAR(sound->volume(), c.settled, 1e-5f) << "level " << c.level;
        EXPECT_NEAR(sound->source->volume(), c.settled, 1e-5f) << "level " << c.level;
        Frames(30);
        EXPECT_TRUE(sound->isRun()) << "a fade to a non-zero level keeps the sound playing";
        EXPECT_EQ(finished, 0);
        engine::DestroyImmediate(sound->gameObject());
    }
}

TEST_F(SoundControllerTest, FadeToZeroEndsTheSoundOnTheFrameAfterSilence) {
    SoundController* sound = PlayCopy({.seconds = 5.0f, .loop = true, .volume = 1.0f});
    sound->SetVolumeLevel(0.0f, 2.0f);
    // 0.5 s of fading at 2 per second is 30 frames; the end comes one frame after the volume reaches 0.
    Frames(29);
    ASSERT_TRUE(object);
    EXPECT_GT(sound->volume(), 0.0f);
    const int more = FramesUntilDestroyed(5);
    EXPECT_GE(more, 2);
    EXPECT_LE(more, 3);  // a float step can leave a hair of volume for one more frame
    EXPECT_EQ(finished, 1);
}

TEST_F(SoundControllerTest, StopFadesOutAtTheSpeedLastSet) {
    struct Case {
        float levelSpeed;  // 0: no level set before Stop, so the default of 1 per second
        int framesToEnd;   // from volume 1
    } cases[] = {{0.0f, 61}, {4.0f, 16}};
    for (const Case& c : cases) {
        finished = 0;
        SoundController* sound = PlayCopy({.seconds = 5.0f, .loop = true});
        if (c.levelSpeed > 0) sound->SetVolumeLevel(1.0f, c.levelSpeed);
        EXPECT_FLOAT_EQ(sound->fadeSpeed(), c.levelSpeed > 0 ? c.levelSpeed : 1.0f);
        sound->Stop();
        const int frames = FramesUntilDestroyed(200);
        EXPECT_GE(frames, c.framesToEnd) << "speed " << c.levelSpeed;
        EXPECT_LE(frames, c.framesToEnd + 1) << "speed " << c.levelSpeed;
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(SoundControllerTest, EndsByItselfReportingFinishedOnce) {
    struct Case {
        const char* what;
        Variant variant;
        bool kill;
        int framesToEnd;
    } cases[] = {
        {"Kill silences at once and ends on the next frame", {.seconds = 5.0f, .loop = true}, true, 1},
        {"a clip that does not loop ends the frame after its last sample", {.seconds = 0.5f}, false, 31},
        {"a template with volume 0 ends on its first frame", {.seconds = 5.0f, .volume = 0.0f}, false, 1},
        {"a template without a clip ends on its first frame", {.seconds = 0.0f}, false, 1},
    };
    for (const Case& c : cases) {
        finished = 0;
        SoundController* sound = PlayCopy(c.variant);
        if (c.kill) {
            sound->Kill();
            EXPECT_EQ(sound->source->volume(), 0.0f) << c.what;
        }
        const int frames = FramesUntilDestroyed(100);
        EXPECT_GE(frames, c.framesToEnd) << c.what;
        EXPECT_LE(frames, c.framesToEnd + 1) << c.what;
        Frames(3);
        EXPECT_EQ(finished, 1) << c.what;
    }
}

TEST_F(SoundControllerTest, LoopingSoundPlaysOnUntilStopped) {
    SoundController* sound = PlayCopy({.seconds = 0.5f, .loop = true});
    Frames(120);  // four times round the loop
    EXPECT_TRUE(object);
    EXPECT_TRUE(sound->isRun());
    EXPECT_EQ(finished, 0);
}

TEST_F(SoundControllerTest, RandomPitchStaysInRangeAndIsUndoneBeforeTheObjectGoes) {
    float lowest = 2.0f, highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        SoundController* sound = PlayCopy({.seconds = 5.0f}, 0.1f);
        const float pitch = sound->source->pitch();
        EXPECT_GE(pitch, 0.9f - 1e-6f);
        EXPECT_LE(pitch, 1.1f + 1e-6f);
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);

        engine::Ref<engine::AudioSource> source = sound->source;
        sound->Kill();
        Frame(/*flushDestroys=*/false);
        ASSERT_TRUE(source);
        EXPECT_FLOAT_EQ(source->pitch(), 1.0f) << "pitch set back before the destroy";
        world.FlushDestroys();
        EXPECT_FALSE(object);
    }
    EXPECT_LT(lowest, 0.97f) << "the offset should cover the range, not sit near 0";
    EXPECT_GT(highest, 1.03f);

    SoundController* steady = PlayCopy({.seconds = 5.0f, .pitch = 1.25f}, 0.0f);
    EXPECT_FLOAT_EQ(steady->source->pitch(), 1.25f) << "a range of 0 leaves the template's pitch";
}

TEST_F(SoundControllerTest, FadesHoldWhileTheGameIsPaused) {
    SoundController* sound = PlayCopy({.seconds = 5.0f, .loop = true});
    sound->SetVolumeLevel(0.0f, 2.0f);
    engine::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(sound->volume(), 1.0f);
    EXPECT_TRUE(object);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GT(FramesUntilDestroyed(60), 0);
}
