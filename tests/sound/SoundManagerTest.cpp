// The sound service as the game uses it: music by key that is never restarted while it plays, effects that
// overlap, fades by key, variants per key, loads that complete on a later frame, and the holder object.
#include <gtest/gtest.h>

#include <map>

#include "engine/log/Log.h"
#include "sound/SoundParent.h"
#include "tests/sound/SoundScene.h"

using namespace soundtest;
using Sound::SoundController;
using Sound::SoundManager;

namespace {

// Checks the static SoundManager calls in a world stepped by hand. A play by key queues a load, a
// later frame starts a copy of one variant under the holder, and the key finds that copy until it
// ends. Fades, stops and lookups by key see started sounds only, so most tests call Settle after a
// play. Expected frame counts are the volume divided by the fade speed, or the clip length, at 60
// frames a second, plus one frame for the end.
class SoundManagerTest : public SoundScene {
  protected:
    // The number after the key is a volume for RegisterMusic but a length in seconds for
    // RegisterEffect, where a third argument gives the variant count. The frame counts in the
    // tests rest on these values, such as 0.8 / 1 per second = 48 frames for a default fade.
    SoundManagerTest() {
        RegisterMusic("Openning", 0.8f);
        RegisterMusic("InGame", 0.8f);
        RegisterEffect("Click", 0.2f);
        RegisterEffect("Throw", 0.3f, 3);
        RegisterEffect("Catch", 0.3f, 2);
    }
};

}  // namespace

TEST_F(SoundManagerTest, MusicIsNotRestartedWhileItPlays) {
    SoundManager::PlayMusic("InGame");
    Settle();
    SoundController* first = SoundManager::GetSound("InGame");
    ASSERT_NE(first, nullptr);
    Frames(30);
    // About half a second into a 2 s loop, so the few frames that follow cannot wrap the position
    // back and spoil the comparison below.
    const float position = first->GetCurrentTime();

    SoundManager::PlayMusic("InGame");
    Settle();
    EXPECT_EQ(PlayingCount("InGame"), 1);
    EXPECT_EQ(SoundManager::GetSound("InGame"), first);
    EXPECT_GT(first->GetCurrentTime(), position) << "the track carries on where it was";
}

TEST_F(SoundManagerTest, AnotherTrackStartsBesideThePlayingOne) {
    // As the race panel does: "Openning", then "InGame" right after it.
    SoundManager::PlayMusic("Openning");
    Settle();
    SoundManager::PlayMusic("InGame");
    Settle();
    EXPECT_EQ(PlayingCount("Openning"), 1);
    EXPECT_EQ(PlayingCount("InGame"), 1);
}

TEST_F(SoundManagerTest, RequestsWhileTheLoadIsPendingAllStart) {
    // The check sees only sounds that have started: two requests in the frame before the first load
    // completes both play.
    SoundManager::PlayMusic("InGame");
    SoundManager::PlayMusic("InGame");
    Frames(3);
    EXPECT_EQ(PlayingCount("InGame"), 2);
}

TEST_F(SoundManagerTest, EffectsOverlapUnderTheHolder) {
    SoundManager::PlaySoundEffect("Click");
    SoundManager::PlaySoundEffect("Click");
    Settle();
    // Two frames after the first pair started at the latest, well inside their 12 frames (0.2 s),
    // so all three clicks are heard together.
    SoundManager::PlaySoundEffect("Click");
    Settle();
    ASSERT_EQ(PlayingCount("Click"), 3);
    EXPECT_EQ(SoundManager::ActiveCount(), 3);

    Sound::SoundParent* holder = SoundManager::Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name(), "SoundParent");
    for (SoundController* s : Playing()) {
        EXPECT_EQ(s->transform()->parent(), holder->transform());
        EXPECT_EQ(s->transform()->localPosition(), glm::vec3(0.0f));
    }

    Frames(20);  // each 0.2 s click ends by itself
    EXPECT_EQ(PlayingCount("Click"), 0);
    EXPECT_EQ(SoundManager::ActiveCount(), 0);
    EXPECT_TRUE(holder->transform()->children().empty()) << "every copy destroyed itself";
}

TEST_F(SoundManagerTest, SoundStartsWhenItsLoadCompletes) {
    SoundManager::PlayMusic("Openning");
    EXPECT_EQ(SoundManager::GetSound("Openning"), nullptr) << "a load is never done in the calling frame";
    Frame();
    Frame();
    SoundController* music = SoundManager::GetSound("Openning");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_TRUE(music->source->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
}

TEST_F(SoundManagerTest, PendingLoadIsIgnoredByTheOperationsByKey) {
    SoundManager::PlayMusic("InGame");
    // Asked while the load is pending: none of these reach the sound that is about to start.
    SoundManager::SetVolumeLevel("InGame", 0.0f, 2.0f);
    SoundManager::StopSound("InGame");
    SoundManager::Kill("InGame");
    EXPECT_EQ(SoundManager::GetSound("InGame"), nullptr);
    Settle();
    // Long enough to expose a request that was kept for later: from 0.8 the fade to zero would
    // take 24 frames and the default stop 48, so a sound still present after 60 was reached by
    // neither.
    Frames(60);
    SoundController* music = SoundManager::GetSound("InGame");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f) << "it starts at its template volume";
}

TEST_F(SoundManagerTest, VolumeLevelFadesEverySoundWithTheKey) {
    SoundManager::PlayMusic("InGame");
    SoundManager::PlayMusic("Openning");
    Settle();
    SoundManager::SetVolumeLevel("InGame", 0.5f, 2.0f);
    // The level multiplies the template volume: 0.8 × 0.5 = 0.4. The change of 0.4 at 2 per second
    // takes 12 frames, so the fade has settled by now.
    Frames(30);
    EXPECT_NEAR(SoundManager::GetSound("InGame")->volume(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(SoundManager::GetSound("Openning")->volume(), 0.8f) << "other keys are untouched";
}

TEST_F(SoundManagerTest, FadeToZeroEndsTheMusicAndFreesItsKey) {
    // The result fade: SetVolumeLevel("InGame", 0, 2) from 0.8 lasts 0.4 s.
    int finished = 0;
    // Uses the effect form because it takes a finished callback. The callback holds references to
    // locals, so the sound has to end before the test does.
    SoundManager::PlaySoundEffect(
        "InGame", 0.0f,
        [&](SoundController&) {
            ++finished;
            EXPECT_EQ(SoundManager::GetSound("InGame"), nullptr)
                << "removed from the list before the caller hears";
        },
        nullptr);
    Settle();
    SoundManager::SetVolumeLevel("InGame", 0.0f, 2.0f);
    // Each frame takes off 2 / 60, so silence comes at frame 24. After 23 frames about 0.033 of
    // volume is left, and the four frames below cover the last step, the end one frame later and
    // any float rounding.
    Frames(23);
    EXPECT_EQ(finished, 0) << "0.4 s of fading first";
    Frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(SoundManager::GetSound("InGame"), nullptr);
    EXPECT_EQ(PlayingCount("InGame"), 0);

    SoundManager::PlayMusic("InGame");
    Settle();
    EXPECT_EQ(PlayingCount("InGame"), 1) << "the next race's music starts again";
}

TEST_F(SoundManagerTest, StopAndKillEndTheSoundsOfTheKey) {
    struct Case {
        const char* what;
        void (*op)(std::string_view);
        // For StopSound, 0.8 / (1 / 60) = 48 frames to silence plus one for the end.
        int framesToEnd;  // from template volume 0.8 at the default fade speed of 1 per second
    } cases[] = {{"StopSound fades out", &SoundManager::StopSound, 49}, {"Kill", &SoundManager::Kill, 1}};
    for (const Case& c : cases) {
        SoundManager::PlayMusic("Openning");
        SoundManager::PlayMusic("InGame");
        Settle();
        c.op("Openning");
        // For Kill this is zero frames: the sound is silent at once but stays in the list until
        // the next frame. The two frames after the check reach one past the expected end, which
        // allows for float rounding.
        Frames(c.framesToEnd - 1);
        EXPECT_NE(SoundManager::GetSound("Openning"), nullptr) << c.what << " ended early";
        Frames(2);
        EXPECT_EQ(SoundManager::GetSound("Openning"), nullptr) << c.what;
        EXPECT_NE(SoundManager::GetSound("InGame"), nullptr) << c.what << " touched another key";
        // Two frames are enough for a kill to finish, so the next case starts with neither key
        // playing.
        SoundManager::Kill("InGame");
        Settle();
    }
}

TEST_F(SoundManagerTest, CallbacksGetTheCopy) {
    SoundController* created = nullptr;
    SoundController* finished = nullptr;
    // The finished callback comes before the created one in the argument list, the reverse of the
    // order in which they are called.
    SoundManager::PlaySoundEffect(
        "Click", 0.0f, [&](SoundController& s) { finished = &s; }, [&](SoundController& s) { created = &s; });
    Settle();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created, SoundManager::GetSound("Click"));
    EXPECT_EQ(created->key, "Click");
    EXPECT_FALSE(created->gameObject()->isTemplate());
    Frames(20);
    // Compares addresses only. The copy has ended and its object is gone, so neither pointer may
    // be followed here.
    EXPECT_EQ(finished, created);
}

TEST_F(SoundManagerTest, VariantsSeldomRepeatPerKey) {
    std::map<std::string, int> repeats;
    std::map<std::string, std::string> last;
    std::map<std::string, std::map<std::string, int>> counts;
    const int plays = 300;
    for (int i = 0; i < plays; ++i) {
        for (const char* key : {"Throw", "Catch", "Click"}) {
            // The play starts during Settle, after the inner loop has ended, so the lambda keeps
            // its own string of the key. A reference to the loop variable would dangle by then.
            SoundManager::PlaySoundEffect(key, 0.0f, nullptr,
                                          [&, key = std::string(key)](SoundController& s) {
                                              const std::string& variant = s.gameObject()->name();
                                              // The first play of a key has no earlier name to
                                              // match, so "Click", with its single variant, counts
                                              // 299 repeats in 300 plays.
                                              repeats[key] += variant == last[key];
                                              last[key] = variant;
                                              ++counts[key][variant];
                                          });
        }
        Settle();
    }
    // Repeats come at (1/3)^5 and (1/2)^5 of the plays; the key of a single variant always plays it.
    EXPECT_LT(repeats["Throw"], 10);
    // Over 300 plays about 1.2 repeats are expected for "Throw" and 9.4 for "Catch". The limits of
    // 10 and 30 leave wide room for chance, yet plain random picks, at about 100 and 150 repeats,
    // would break them.
    EXPECT_LT(repeats["Catch"], 30);
    EXPECT_EQ(counts["Throw"].size(), 3u);
    EXPECT_EQ(counts["Catch"].size(), 2u);
    EXPECT_EQ(counts["Click"].size(), 1u);
    EXPECT_EQ(repeats["Click"], plays - 1);
}

TEST_F(SoundManagerTest, UnknownKeyIsLoggedAndNothingPlays) {
    engine::LogCapture log;
    bool called = false;
    SoundManager::PlaySoundEffect(
        "Moo", 0.0f, [&](SoundController&) { called = true; }, [&](SoundController&) { called = true; });
    SoundManager::PlayMusic("Moo");
    Settle();
    EXPECT_TRUE(log.HasError("Missing sound prefab key Moo"));
    EXPECT_EQ(SoundManager::ActiveCount(), 0);
    EXPECT_FALSE(called);

    log.Clear();
    SoundManager::SetVolumeLevel("Moo", 0.0f, 2.0f);  // no active sound with the key: nothing at all
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SoundManagerTest, SoundItemWithoutVariantsIsLoggedNotPlayed) {
    // The template exists and loads, but its item has no variant to choose, so this takes a
    // different path from an unknown key. The error has to name both the template and the field.
    RegisterItem("Empty", {});
    engine::LogCapture log;
    SoundManager::PlaySoundEffect("Empty");
    Settle();
    EXPECT_TRUE(log.HasError("SoundControllers/Empty"));
    EXPECT_TRUE(log.HasError("items"));
    EXPECT_EQ(SoundManager::ActiveCount(), 0);
}

TEST_F(SoundManagerTest, HolderIsMadeAgainAfterItsSceneIsGone) {
    // The single-mode reload of the boot scene takes the holder and the music with it.
    SoundManager::PlayMusic("Openning");
    Settle();
    world.UnloadScene(*scene);
    // The fixture's scene pointer must move to the new scene, since the old one has been unloaded.
    // Making it active lets the next holder be created there.
    scene = &world.CreateScene(0, "boot again");
    world.SetActiveScene(scene);
    EXPECT_EQ(SoundManager::Holder(), nullptr);

    SoundManager::PlayMusic("Openning");
    Settle();
    ASSERT_NE(SoundManager::Holder(), nullptr);
    EXPECT_EQ(SoundManager::Holder()->gameObject()->scene(), scene);
    EXPECT_EQ(PlayingCount("Openning"), 1) << "the music of the destroyed holder must not block the new one";
    EXPECT_EQ(SoundManager::ActiveCount(), 1);
}

TEST_F(SoundManagerTest, LoadPendingWhenTheHolderGoesNeverPlays) {
    engine::LogCapture log;
    SoundManager::PlayMusic("Openning");
    // No frame has run since the request, so the load is still pending when the scene goes. The
    // request is then dropped without an error, and the new scene does not inherit it.
    world.UnloadScene(*scene);
    scene = &world.CreateScene(0, "boot again");
    world.SetActiveScene(scene);
    Frames(5);
    EXPECT_EQ(SoundManager::ActiveCount(), 0);
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SoundManagerTest, TemplatePlayedDirectlyStartsAtOnce) {
    engine::GameObject* templ = MakeVariant(nullptr, "jingle", {.seconds = 2.0f, .loop = true});
    auto* controller = templ->GetComponent<SoundController>();
    // A template played directly is not looked up in the store, so the key is set by hand. The
    // music form compares this key with the sounds already playing.
    controller->key = "jingle";
    SoundController* created = nullptr;
    SoundManager::PlayMusic(*controller, [&](SoundController& s) { created = &s; });
    ASSERT_NE(created, nullptr) << "no load to wait for";
    EXPECT_EQ(SoundManager::GetSound("jingle"), created);
    SoundManager::PlayMusic(*controller);
    SoundManager::PlaySoundEffect(*controller);
    // Three plays give two copies: the first music call starts one, the second finds the key
    // playing and adds none, and the effect call adds another.
    Frame();
    EXPECT_EQ(PlayingCount("jingle"), 2) << "the music form checks the key, the effect form does not";
    EXPECT_FALSE(controller->isRun()) << "the template itself is never played";
}

TEST_F(SoundManagerTest, PreloadedEffectPlaysAgainOnItsFinishedCopy) {
    ASSERT_TRUE(SoundManager::Preload("Click"));
    EXPECT_FALSE(SoundManager::Preload("Nothing")) << "no item is registered under that key";
    Sound::SoundParent* holder = SoundManager::Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform()->children().size(), 1u) << "the copy is made by the preload";
    EXPECT_FALSE(holder->transform()->children()[0]->gameObject()->activeSelf());

    SoundManager::PlaySoundEffect("Click");
    EXPECT_EQ(SoundManager::GetSound("Click"), nullptr) << "a play still starts on a later frame";
    Settle();
    SoundController* first = SoundManager::GetSound("Click");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // At 100 per second one frame can move the volume by about 1.67, so it drops from 1 to 0.5 at
    // once. The copy therefore finishes at a changed volume, which makes the reset on reuse
    // visible below.
    SoundManager::SetVolumeLevel("Click", 0.5f, 100.0f);
    Frames(20);  // the 0.2 s click ends
    ASSERT_EQ(SoundManager::ActiveCount(), 0);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "a finished copy is kept, inactive";

    SoundManager::PlaySoundEffect("Click");
    Settle();
    EXPECT_EQ(SoundManager::GetSound("Click"), first) << "the second play reuses the copy";
    EXPECT_EQ(holder->transform()->children().size(), 1u);
    EXPECT_FLOAT_EQ(first->volume(), 1.0f)
        << "the reused copy starts at its template's volume, not the fade's";
    EXPECT_TRUE(first->source->isPlaying());

    // Overlapping plays each get a copy of their own.
    SoundManager::PlaySoundEffect("Click");
    Settle();
    EXPECT_EQ(PlayingCount("Click"), 2);
    // The first copy is still playing and cannot be reused, so the holder gains a second one.
    EXPECT_EQ(holder->transform()->children().size(), 2u);
}
