// Single tweens: clocks, default ease, kinds, killing, destroyed targets, shakes and pooled handles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Math.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/tween/Fades.h"

using namespace engine;
using engine::testing::TweenFixture;

namespace {

// Counts the callbacks of the tweens it watches. The callbacks hold a pointer to this object, so
// it must stay in place for as long as a watched tween can still call them.
struct Counters {
    int updates = 0;
    int completes = 0;
    int kills = 0;
    void Watch(Tween& t) {
        t.OnUpdate([this] { ++updates; }).OnComplete([this] { ++completes; }).OnKill([this] { ++kills; });
    }
};

}  // namespace

using TweenTest = TweenFixture;

TEST_F(TweenTest, RealTimeTweensRunUnderTimeScaleZeroAndGameTimeOnesFreeze) {
    GameObject* other = world.CreateGameObject("other");
    // SetUpdate(true) puts this tween on the unscaled clock; the other one follows the game clock.
    Tweens::LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::LocalMove(other->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);

    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_NEAR(transform->localPosition().x, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 0.0f);

    // At half speed the game-time tween covers half the distance in the same real time.
    Time::SetTimeScale(0.5f);
    // The real-time tween has now run 0.5 + 0.4 = 0.9 s and stands at 9. The other gained only 0.4
    // * 0.5 = 0.2 s and stands at 2.
    Run(0.4f);
    EXPECT_NEAR(transform->localPosition().x, 9.0f, 1e-3f);
    EXPECT_NEAR(other->transform()->localPosition().x, 2.0f, 1e-3f);
}

// Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so the move to 4 stands at 3; a linear default
// would give 0.5 and 2.
TEST_F(TweenTest, OutQuadIsTheDefaultEase) {
    float value = -1;
    Tweens::Virtual(0, 1, 1.0f, [&](float v) { value = v; });
    Tweens::LocalMove(transform, {4, 0, 0}, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    EXPECT_NEAR(transform->localPosition().x, 3.0f, 1e-3f);
}

// The parent sits at y = 5, so reaching world y = 2 needs local y = -3. Checking both spaces shows
// that Move works in world space even under a parent.
TEST_F(TweenTest, EachTransformKindReachesItsEndValue) {
    transform->SetParent(world.CreateGameObject("parent")->transform());
    transform->parent()->SetLocalPosition({0, 5, 0});
    Tweens::Move(transform, {1, 2, 3}, 0.5f);
    Tweens::Scale(transform, 2.0f, 0.5f);
    Tweens::LocalRotate(transform, {0, 90, 0}, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(glm::distance(transform->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(transform->localPosition(), glm::vec3(1, -3, 3)), 0.0f, 1e-4f);
    EXPECT_EQ(transform->localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(transform->localEulerAngles().y, 90.0f, 1e-3f);
    // Finished tweens leave the active list in the same update that ends them.
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, LocalMoveOfOneAxisLeavesTheOthersAlone) {
    transform->SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(transform, 10, 1.0f);
    Run(0.5f);
    // The current y is handed back so that this write disturbs only x and z.
    transform->SetLocalPosition(
        {7, transform->localPosition().y, 8});  // someone else moves x and z meanwhile
    Run(0.5f);
    // The tween writes the x and z it read when it started.
    EXPECT_EQ(transform->localPosition(), glm::vec3(1, 10, 3));
}

// From 350 to 10 the short way is 20 degrees forwards through 0, so each quarter adds 5: 355, 0,
// 5, 10. Interpolating the plain numbers would turn 340 degrees backwards instead.
TEST_F(TweenTest, RotationTakesTheShortestWay) {
    transform->SetEulerAngles({0, 350, 0});
    Tweens::Rotate(transform, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    std::vector<float> yaws;
    for (int i = 0; i < 4; ++i) {
        Run(0.25f, 0.25f);
        yaws.push_back(transform->eulerAngles().y);
    }
    // DeltaAngle compares across the seam, where 0 may just as well be read back as nearly 360.
    EXPECT_NEAR(math::DeltaAngle(yaws[0], 355.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(yaws[1], 0.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(yaws[2], 5.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(yaws[3], 10.0f, 1e-2f);
}

TEST_F(TweenTest, RotationEndsOnTheExactEulerAnglesGiven) {
    transform->SetEulerAngles({0, 40, 0});
    Tweens::Rotate(transform, {0, 0, 1}, 0.2f);
    Run(0.2f);
    glm::vec3 e = transform->eulerAngles();
    EXPECT_NEAR(math::DeltaAngle(e.x, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(math::DeltaAngle(e.y, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 1.0f, 1e-3f);
}

// Both ways of killing fire OnKill once, but only completing sets the end value and fires
// OnComplete.
TEST_F(TweenTest, KillingStopsWhereItIsAndCompletingJumpsToTheEnd) {
    struct Case {
        bool complete;
        float x;
        int completes;
    };
    for (Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        transform->SetLocalPosition({0, 0, 0});
        // The counters belong to one case, which is sound because the tween is killed before they
        // go out of scope.
        Counters n;
        Tween t = Tweens::LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
        n.Watch(t);
        Run(0.5f);
        EXPECT_EQ(Tweens::Kill(transform, c.complete), 1);
        // Another second of frames would expose a tween that kept moving after it was killed.
        Run(1.0f);
        EXPECT_NEAR(transform->localPosition().x, c.x, 1e-3f);
        EXPECT_EQ(n.completes, c.completes);
        EXPECT_EQ(n.kills, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    GameObject* other = world.CreateGameObject("other");
    Tween mine = Tweens::Scale(transform, 2.0f, 1.0f);
    Tween theirs = Tweens::Scale(other->transform(), 2.0f, 1.0f);
    // This tween works through a getter and a setter and never touches the transform, which serves
    // only as the key that Kill and IsTweening match on. Hence the count of 2 below.
    Tween mineToo = FadeAlpha(
        transform, [] { return 1.0f; }, [](float) {}, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(transform));
    EXPECT_EQ(Tweens::Kill(transform), 2);
    EXPECT_FALSE(mine.IsActive());
    EXPECT_FALSE(mineToo.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(transform));
}

TEST_F(TweenTest, KillAllWithCompleteFinishesEveryTween) {
    int completes = 0;
    float value = 0;
    Tweens::Virtual(0, 3, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completes; });
    // At 0.1 s this tween is still in its delay, so completing it must skip the rest of the delay
    // as well as the whole run.
    Tweens::Scale(transform, 4.0f, 2.0f).SetDelay(1.0f).OnComplete([&] { ++completes; });
    Run(0.1f);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(transform->localScale(), glm::vec3(4.0f));
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// A yoyo with an even number of loops ends back at its start, 0, and one with an odd number ends
// at 1. Restart always ends at 1.
TEST_F(TweenTest, CompletionFiresOnceAfterTheLastLoop) {
    struct Case {
        LoopType type;
        int loops;
        float endX;
    };
    for (Case c :
         {Case{LoopType::Restart, 3, 1.0f}, Case{LoopType::Yoyo, 2, 0.0f}, Case{LoopType::Yoyo, 3, 1.0f}}) {
        SCOPED_TRACE(c.loops);
        transform->SetLocalPosition({0, 0, 0});
        Counters n;
        Tween t = Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        n.Watch(t);
        Run(1.5f);
        EXPECT_NEAR(transform->localPosition().x, 0.5f, 1e-3f);  // halfway again, or halfway back
        // Runs exactly the rest of the loops: 0.5 s for the two-loop case and 1.5 s for the
        // three-loop ones.
        Run(c.loops - 1.5f);
        EXPECT_NEAR(transform->localPosition().x, c.endX, 1e-3f);
        EXPECT_EQ(n.completes, 1);
        Run(1.0f);
        EXPECT_EQ(n.completes, 1);
        EXPECT_EQ(n.kills, 1);
    }
}

// The object is moved to 4 during the delay, and the tween starts from there when the delay ends
// at 0.5 s. Half a second later x is 4 + (10 - 4) * 0.5 = 7; a start value read at creation would
// give 5.
TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    Tweens::LocalMoveX(transform, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.3f);
    transform->SetLocalPosition({4, 0, 0});
    Run(0.2f);
    EXPECT_FLOAT_EQ(transform->localPosition().x, 4.0f);
    Run(0.5f);
    EXPECT_NEAR(transform->localPosition().x, 7.0f, 1e-3f);
}

TEST_F(TweenTest, ZeroDurationTakesEffectAtTheNextUpdate) {
    int completes = 0;
    Tweens::LocalMoveY(transform, 5, 0.0f).OnComplete([&] { ++completes; });
    // Creating the tween applies nothing, not even with zero duration; the value is written by the
    // next update.
    EXPECT_FLOAT_EQ(transform->localPosition().y, 0.0f);
    Time::SetTimeScale(0);  // a game-time tween of no length still ends on a frozen clock
    Frame(0.1f);
    EXPECT_FLOAT_EQ(transform->localPosition().y, 5.0f);
    EXPECT_EQ(completes, 1);
}

// Time spent paused does not count: 0.2 s before and 0.3 s after give 0.5, whatever passes in
// between.
TEST_F(TweenTest, PausedTweensHoldUntilPlayed) {
    Tween t = Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.2f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(0.5f);
    EXPECT_NEAR(transform->localPosition().x, 0.2f, 1e-4f);
    t.Play();
    Run(0.3f);
    EXPECT_NEAR(transform->localPosition().x, 0.5f, 1e-4f);
}

// Covers a running tween, a paused one and a value tween whose getter and setter never use its
// target. Each must end once its target is gone, without OnComplete or OnKill.
TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    Counters n;
    Tween t = Tweens::Scale(transform, 3.0f, 1.0f);
    n.Watch(t);
    Tween paused = Tweens::LocalMoveX(transform, 1, 1.0f).OnKill([&] { ++n.kills; });
    paused.Pause();
    GameObject* holder = world.CreateGameObject("holder");
    Counters m;
    Tween value = Tweens::To(
        holder->transform(), [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    m.Watch(value);
    Run(0.3f);
    // Destroy only marks the objects; the flush below removes them before the tweens are updated
    // again.
    world.Destroy(object);
    world.Destroy(holder);
    world.FlushDestroys();
    Run(1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(value.IsActive());
    // The three updates come from the 0.3 s before the destroy; the ten frames after it add none.
    EXPECT_EQ(n.updates, 3);
    EXPECT_EQ(n.completes + n.kills + m.completes + m.kills, 0);
    // Killing by the dead target, or through the old handle, does nothing now.
    EXPECT_EQ(Tweens::Kill(transform, true), 0);
    t.Complete();
    EXPECT_EQ(n.completes, 0);
}

// Only x has strength, so y and z must not move at all, and x may stray at most 0.5 from where it
// began.
TEST_F(TweenTest, ShakeStaysWithinItsStrengthOnItsAxesAndEndsWhereItBegan) {
    Random::Seed(7);
    transform->SetLocalPosition({1, 2, 3});
    Tween t = Tweens::ShakePosition(transform, 1.0f, {0.5f, 0, 0}, 10, 90, true);
    float farthest = 0;
    bool moved = false;
    for (int i = 0; i < 30 && t.IsActive(); ++i) {
        Frame(1.0f / 30.0f);
        glm::vec3 offset = transform->localPosition() - glm::vec3(1, 2, 3);
        farthest = std::max(farthest, std::abs(offset.x));
        // Without this a shake that did nothing would pass the other checks.
        moved = moved || std::abs(offset.x) > 0.05f;
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
    }
    // Thirty steps of 1/30 s can add up to slightly less than 1 s in floating point, so one more
    // frame makes sure the end is reached.
    Frame(1.0f / 30.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(moved);
    EXPECT_LE(farthest, 0.5f + 1e-5f);
    EXPECT_EQ(transform->localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, ShakesFadeOutAndReplayWithTheSameSeed) {
    // Seeding and resetting the rotation on each call gives both runs the same start, so the
    // traces can be compared exactly. Twenty frames of 0.05 s cover the whole second.
    auto trace = [&](uint64_t seed) {
        Random::Seed(seed);
        transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
        Tweens::ShakeRotation(transform, 1.0f, {0, 20, 0}, 10, 90, true);
        std::vector<float> yaws;
        for (int i = 0; i < 20; ++i) {
            Frame(0.05f);
            // A signed angle is needed to measure the swing: -5 degrees could otherwise be read as
            // 355.
            yaws.push_back(math::DeltaAngle(0, transform->localEulerAngles().y));
        }
        return yaws;
    };
    std::vector<float> first = trace(3);
    EXPECT_EQ(first, trace(3));
    float early = 0, late = 0;
    for (int i = 0; i < 10; ++i)
        early = std::max(early, std::abs(first[i]));
    for (int i = 10; i < 20; ++i)
        late = std::max(late, std::abs(first[i]));
    // The strength fades, so the largest swing of the first half second must exceed that of the
    // second half.
    EXPECT_GT(early, late);
    EXPECT_NEAR(first.back(), 0.0f, 1e-3f);
}

TEST_F(TweenTest, LongShakePlaysEverySwingAndLeavesNothingBehindInItsRecord) {
    // A shake of more swings than the record holds in place, then a short one in the same record: each stays
    // within its strength and ends where it began, and the short one plays as it did before the long one.
    auto trace = [&](uint64_t seed, float duration, uint32_t* index) {
        // Plays one shake to its end and returns the x offset of each frame, storing the index of
        // the pool record it used. The cap of 200 frames, 10 s, keeps a shake that never ends from
        // hanging the test.
        Random::Seed(seed);
        transform->SetLocalPosition({1, 2, 3});
        Tween t = Tweens::ShakePosition(transform, duration, {0.5f, 0, 0}, 10, 90, true);
        *index = t.id().index;
        std::vector<float> xs;
        for (int i = 0; i < 200 && t.IsActive(); ++i) {
            Frame(0.05f);
            xs.push_back(transform->localPosition().x - 1);
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(transform->localPosition(), glm::vec3(1, 2, 3));
        return xs;
    };
    uint32_t shortIndex = 0, longIndex = 0, againIndex = 0;
    std::vector<float> brief = trace(3, 0.5f, &shortIndex);
    std::vector<float> longer = trace(5, 3.0f, &longIndex);
    // A 3 s shake takes 60 frames of 0.05 s. Stopping here when there are fewer keeps the check of
    // the late swings from looking at an empty range.
    ASSERT_GE(longer.size(), 60u);
    float lastThird = 0;
    for (size_t i = 0; i < longer.size(); ++i) {
        EXPECT_LE(std::abs(longer[i]), 0.5f + 1e-5f) << "frame " << i;
        // Frames 40 to 58 are the last third without the final frame, which is back at rest.
        if (i >= 40 && i < 59) lastThird = std::max(lastThird, std::abs(longer[i]));
    }
    EXPECT_GT(lastThird, 0.01f);  // the late swings are played, not dropped
    // The same seed must give the same trace as before the long shake, so no swing left in the
    // record may leak into this one.
    EXPECT_EQ(trace(3, 0.5f, &againIndex), brief);
    // Without this the comparison above would prove nothing, as the short shake might have run in
    // another record.
    EXPECT_EQ(againIndex, longIndex);  // the pool reused the long shake's record
}

// Both handles carry the same index, so the index alone cannot tell them apart; the old handle
// must still be recognised as stale and its calls ignored.
TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
    Tween old = Tweens::Scale(transform, 2.0f, 0.1f);
    Frame(0.1f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::Scale(transform, 5.0f, 1.0f);
    EXPECT_EQ(fresh.id().index, old.id().index);  // the pool reused the record
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    // A handle that never belonged to a tween accepts calls too and does nothing.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, PoolStopsGrowingOnceWarm) {
    // Warm-up: each round starts 300 tweens that end within its single frame, so their records are
    // free again for the next round. After that the same load must fit into the capacity already
    // reached.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i)
            Tweens::LocalMoveX(transform, 1, 0.1f);
        Frame(0.1f);
    }
    int capacity = Tweens::poolCapacity();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 300; ++i)
            Tweens::LocalMoveX(transform, 1, 0.1f);
        Frame(0.1f);
    }
    EXPECT_EQ(Tweens::poolCapacity(), capacity);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensOfTheirOwnTarget) {
    // The animal's turn: when a turn ends it kills what runs on the transform and turns back.
    int turnsBack = 0;
    // The kill has to come before the new rotation, since it ends everything on the transform and
    // would take the turn back with it. It runs while this tween is itself completing and also
    // hits the scale tween, which is due to end in the same frame.
    Tweens::Rotate(transform, {0, 30, 0}, 0.2f).OnComplete([&] {
        Tweens::Kill(transform);
        Tweens::Rotate(transform, {0, 0, 1}, 0.2f).OnComplete([&] { ++turnsBack; });
    });
    // A kill from inside OnKill must neither recurse without end nor reach the turn back.
    Tweens::Scale(transform, 2.0f, 0.2f).OnKill([&] { Tweens::Kill(transform); });
    Run(0.6f);
    EXPECT_EQ(turnsBack, 1);
    EXPECT_NEAR(transform->eulerAngles().z, 1.0f, 1e-3f);
}

// The virtual tween ends in the first frame and its callback clears all tweens in the middle of
// the update. The twenty moves created after it must not be updated any more, so their counter
// stays at 0.
TEST_F(TweenTest, ResetFromACallbackEndsEveryTweenSafely) {
    int later = 0;
    Tweens::Virtual(0, 1, 0.1f, [](float) {}).OnComplete([] { Tweens::Reset(); });
    for (int i = 0; i < 20; ++i)
        Tweens::LocalMoveX(transform, 1, 1.0f).OnUpdate([&] { ++later; });
    Frame(0.1f);
    // A second frame shows that updating after the reset works and finds nothing left over.
    Frame(0.1f);
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_EQ(later, 0);
}

// The colour is read afresh for each write and only its alpha replaced, so the red set halfway
// survives to the end. A colour stored at the start would bring 0.2 back.
TEST_F(TweenTest, FadeColorAlphaTouchesOnlyTheAlpha) {
    glm::vec4 color{0.2f, 0.4f, 0.6f, 1.0f};
    Tween t = FadeColorAlpha(
        transform, [&] { return color; }, [&](const glm::vec4& c) { color = c; }, 0.0f, 1.0f);
    t.SetEase(Ease::Linear);
    Run(0.5f);
    color.r = 0.9f;  // a colour change during the fade is kept
    Run(0.5f);
    EXPECT_EQ(color, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

// The caller gets an inactive handle rather than a crash, and the chained calls below, even
// Kill(true), pass through it without creating anything.
TEST_F(TweenTest, TransformTweenWithoutATransformIsLoggedAndDropped) {
    LogCapture log;
    Tween t = Tweens::Move(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.HasError("move tween without a transform"));
    t.OnComplete([] {}).SetEase(Ease::Linear).Kill(true);
    EXPECT_EQ(Tweens::activeCount(), 0);
}
