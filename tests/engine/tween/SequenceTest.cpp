// Sequences: placement, loops (restart and yoyo), callbacks, start values handed on, killing by target.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"

using namespace engine;
using engine::testing::TweenFixture;

namespace {

// x goes 0 -> 1 over the first second and 1 -> 3 over the next; a callback sits between the two.
struct SequenceFixture : TweenFixture {
    // One pass lasts 2 s with the callback at 1 s. Moving x back to 0 first matters, because the
    // first item starts from wherever the transform stands. Callers may drop the returned handle;
    // the sequence plays on without it.
    Sequence Build(int loops, LoopType type) {
        transform->SetLocalPosition({0, 0, 0});
        Sequence s = Tweens::CreateSequence();
        s.Append(Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear))
            .AppendCallback([this] { ++midpoints; })
            .Append(Tweens::LocalMoveX(transform, 3, 1.0f).SetEase(Ease::Linear))
            .SetLoops(loops, type)
            .OnComplete([this] { ++completes; });
        return s;
    }
    float x() const { return transform->localPosition().x; }

    int midpoints = 0;
    int completes = 0;
};

// Times are absolute and must ascend, since the tests run only the difference from the sample
// before. They are multiples of 0.1 s so that whole frames land on them.
struct Sample {
    float time;  // seconds since the sequence started
    float x;
};

}  // namespace

// At 1.5 s the second move is half done, 1 + 2 * 0.5 = 2. At 2.0 s, the seam between loops, x
// already shows the start of the next pass, while at 4.0 s no loop is left and x rests at 3.
TEST_F(SequenceFixture, RestartLoopsReplayFromTheStart) {
    Build(2, LoopType::Restart);
    const Sample samples[] = {{0.5f, 0.5f}, {1.5f, 2.0f}, {2.0f, 0.0f},
                              {2.5f, 0.5f}, {3.5f, 2.0f}, {4.0f, 3.0f}};
    float now = 0;
    for (Sample s : samples) {
        Run(s.time - now);
        now = s.time;
        EXPECT_NEAR(x(), s.x, 1e-3f) << "at " << s.time << " s";
    }
    EXPECT_EQ(midpoints, 2);
    EXPECT_EQ(completes, 1);
    // Running on past the end shows that completion does not fire again and the end value stays.
    Run(2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(x(), 3.0f, 1e-3f);
}

// The second pass covers 2 s to 4 s in reverse: 3.5 s is 1.5 s into it, so the timeline stands at
// 0.5 s and x is 0.5. With three passes the last one runs forwards and ends at 3.
TEST_F(SequenceFixture, YoyoLoopsPlayEverySecondRunBackwards) {
    Build(3, LoopType::Yoyo);
    const Sample samples[] = {{1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 0.5f},
                              {4.0f, 0.0f}, {4.5f, 0.5f}, {6.0f, 3.0f}};
    float now = 0;
    for (Sample s : samples) {
        Run(s.time - now);
        now = s.time;
        EXPECT_NEAR(x(), s.x, 1e-3f) << "at " << s.time << " s";
    }
    // Callbacks fire on the two forward runs only.
    EXPECT_EQ(midpoints, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceFixture, OneLongFrameCrossesLoopsWithoutLosingCallbacks) {
    Build(3, LoopType::Restart).SetUpdate(true);  // real time: game frames are capped at 1/3 s
    // A single frame of 5.5 s passes the callback at 1, 3 and 5 s and stops 1.5 s into the third
    // pass, where x is 2. The next 0.5 s reaches the end at 6 s.
    Run(5.5f, 5.5f);
    EXPECT_EQ(midpoints, 3);
    EXPECT_NEAR(x(), 2.0f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceFixture, EachItemStartsFromWhereTheOneBeforeLeftOff) {
    // The rider's landing squash: the sequence ends at 1.5 on every axis whatever the scale was before.
    transform->SetLocalScale({0.4f, 0.4f, 0.4f});
    Sequence s = Tweens::CreateSequence();
    // The items end at 0.2, 0.3 and 0.35 s. Each reads its start value when its turn comes, not
    // when it is appended.
    s.Append(Tweens::Scale(transform, {3, 0.2f, 3}, 0.2f))
        .Append(Tweens::Scale(transform, {0.7f, 2, 0.7f}, 0.1f))
        .Append(Tweens::Scale(transform, 1.5f, 0.05f));
    Run(0.2f);
    EXPECT_NEAR(transform->localScale().y, 0.2f, 1e-4f);
    // Steps of 0.05 s are needed to land on the 0.35 s end; the frames after it must leave the
    // final scale alone.
    Run(0.3f, 0.05f);
    EXPECT_EQ(transform->localScale(), glm::vec3(1.5f));
    EXPECT_FALSE(s.IsActive());
}

// Join starts beside the item appended last, here at 0 s, and Insert takes an absolute time. The
// inserted move spans 0.5 s to 1.5 s, so at 0.5 s it has not moved yet.
TEST_F(SequenceFixture, JoinAndInsertRunBesideAppendedItems) {
    GameObject* other = world.CreateGameObject("other");
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveY(transform, 2, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Insert(0.5f, Tweens::LocalMoveX(other->transform(), 4, 1.0f).SetEase(Ease::Linear));
    Run(0.5f);
    EXPECT_NEAR(transform->localPosition().y, 1.0f, 1e-3f);
    EXPECT_NEAR(other->transform()->localPosition().x, 0.0f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(other->transform()->localPosition().x, 4.0f, 1e-3f);
    EXPECT_FALSE(s.IsActive());  // 1 s of moves and 0.5 s of rest
}

// The two delays add up: 1.0 s for the sequence and 0.5 s for the item hold x until 1.5 s, and
// half a second later the move is half done.
TEST_F(SequenceFixture, DelayAndItemDelaysShiftTheTimeline) {
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(transform, 1, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f)).SetDelay(1.0f);
    Run(1.5f);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
}

TEST_F(SequenceFixture, EndlessRealTimeLoopKeepsMovingAtTimeScaleZero) {
    // The tutorial's press hint: the hand slides to the centre, jumps back to the corner, and again.
    const glm::vec3 corner{-5, 0, 0};
    transform->SetLocalPosition(corner);
    int slides = 0;
    Sequence s = Tweens::CreateSequence();
    // The nested tween's own OnComplete fires on each pass, and putting the transform back at the
    // corner there gives the next slide its start.
    s.Append(Tweens::LocalMove(transform, {0, 0, 0}, 1.0f).OnComplete([&] {
         ++slides;
         transform->SetLocalPosition(corner);
     }))
        .SetLoops(-1)
        .SetUpdate(true);
    Time::SetTimeScale(0);
    Run(2.5f);
    EXPECT_EQ(slides, 2);
    EXPECT_NEAR(transform->localPosition().x, -5.0f * 0.25f, 1e-3f);  // halfway, out-quad
    EXPECT_TRUE(s.IsPlaying());
    s.Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, KillByTargetEndsSequencesHoldingItsTweens) {
    GameObject* other = world.CreateGameObject("other");
    Sequence s = Build(1, LoopType::Restart);
    Sequence unrelated = Tweens::CreateSequence();
    unrelated.Append(Tweens::Scale(other->transform(), 2.0f, 1.0f));
    Run(0.5f);
    // The sequence counts as one kill although two of its moves target this transform.
    EXPECT_EQ(Tweens::Kill(transform), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    Run(2.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
}

// Completing from 0.5 s still passes the callback at 1 s, so what is left is played through rather
// than only the end values being set.
TEST_F(SequenceFixture, KillWithCompleteRunsWhatIsLeft) {
    Sequence s = Build(1, LoopType::Restart);
    Run(0.5f);
    s.Kill(true);
    EXPECT_EQ(midpoints, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(x(), 3.0f, 1e-3f);
}

// Losing the target of a single item ends the whole sequence, though the other target is still
// alive, and neither OnComplete nor OnKill is called.
TEST_F(SequenceFixture, SequenceEndsSilentlyWhenATargetIsDestroyed) {
    GameObject* other = world.CreateGameObject("other");
    Sequence s = Build(1, LoopType::Restart);
    s.Join(Tweens::Scale(other->transform(), 2.0f, 0.5f));
    bool killed = false;
    s.OnKill([&] { killed = true; });
    Run(0.5f);
    world.DestroyImmediate(other);
    Run(2.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(killed);
}

TEST_F(SequenceFixture, NestedTweensAreControlledThroughTheirSequence) {
    Tween inner = Tweens::LocalMoveX(transform, 1, 1.0f);
    Sequence s = Tweens::CreateSequence();
    s.Append(inner);
    // Once appended, a tween no longer obeys its own handle: this kill is ignored, while pausing
    // or killing the sequence reaches it.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    s.Pause();
    EXPECT_FALSE(inner.IsPlaying());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceFixture, MisplacedItemsAreLoggedAndDropped) {
    LogCapture log;
    Tween running = Tweens::LocalMoveX(transform, 1, 1.0f);
    // The frame makes the tween start; before that it would still count as fresh and be accepted.
    Frame(0.1f);
    Sequence late = Tweens::CreateSequence();
    late.Append(running);
    EXPECT_TRUE(log.HasError("only fresh tweens"));

    Sequence playing = Build(1, LoopType::Restart);
    Frame(0.1f);
    playing.AppendInterval(1.0f);
    EXPECT_TRUE(log.HasError("once it plays"));

    Sequence outer = Tweens::CreateSequence();
    outer.Append(Tweens::CreateSequence());
    EXPECT_TRUE(log.HasError("not sequences"));
    // Being refused by a sequence does not harm the tween, which goes on playing by itself.
    EXPECT_TRUE(running.IsPlaying());
}
