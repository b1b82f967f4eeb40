// The sequencer and its tape: patterns, the loop grid, and loops that join without a seam.

#include "tools/soundgen/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {
namespace {

TEST(Tape, ALoopWrapsWritesPastEitherEndAndAOneShotGrows) {
    Tape loop = Tape::Loop(4);
    loop.Add(5, 1.0f);
    loop.Add(-1, 2.0f);
    loop.Mix({10.0f, 20.0f}, 3);
    EXPECT_EQ(loop.Samples(), (std::vector<float>{20.0f, 1.0f, 0.0f, 12.0f}));

    Tape once = Tape::OneShot(2);
    once.Add(-1, 9.0f);
    once.Mix({1.0f, 2.0f}, 3);
    EXPECT_EQ(once.Samples(), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 2.0f}));
}

TEST(Pattern, ReadsNotesHoldsRestsAndDrumHits) {
    const Pattern notes = Pattern::Notes("C4 - - . | E4 .");
    EXPECT_EQ(notes.Steps(), 6);
    ASSERT_EQ(notes.Events().size(), 2u);
    EXPECT_EQ(notes.Events()[0].step, 0);
    EXPECT_EQ(notes.Events()[0].length, 3);
    EXPECT_EQ(notes.Events()[0].note, 60.0f);
    EXPECT_EQ(notes.Events()[1].step, 4);
    EXPECT_EQ(notes.Events()[1].length, 1);

    const Pattern hits = Pattern::Hits("x . o .");
    EXPECT_EQ(hits.Steps(), 4);
    ASSERT_EQ(hits.Events().size(), 2u);
    EXPECT_EQ(hits.Events()[1].step, 2);
    EXPECT_LT(hits.Events()[1].velocity, hits.Events()[0].velocity);
}

TEST(Pattern, RejectsBadTokensAndPatternsThatDoNotFitTheLoop) {
    EXPECT_THROW(Pattern::Notes("- C4"), std::invalid_argument);
    EXPECT_THROW(Pattern::Notes("C4 . - E4"), std::invalid_argument);
    EXPECT_THROW(Pattern::Notes("C4 Q4"), std::invalid_argument);
    EXPECT_THROW(Pattern::Hits("x . y"), std::invalid_argument);
    Sequencer song(120.0f, 1);
    EXPECT_THROW(song.AddDrums(Drum::Kick, "x . .", 1, 1.0f), std::invalid_argument);
    EXPECT_THROW(song.AddNotes(Instrument{}, "C4 . . . . . . . . . . . . . . . . .", 1, 1.0f),
                 std::invalid_argument);
    EXPECT_NO_THROW(song.AddDrums(Drum::Kick, "x . . .", 1, 1.0f));
    EXPECT_NO_THROW(song.AddNotes(Instrument{}, "C4 . E4 . G4 . C5 .", 2, 1.0f));
}

TEST(Sequencer, TheLoopIsAWholeNumberOfEqualSteps) {
    const Sequencer song(128.0f, 8);
    EXPECT_EQ(song.StepSamples(), ToSamples(60.0 / 128.0 / 4.0));
    EXPECT_EQ(song.Length(), 8 * 16 * song.StepSamples());
    EXPECT_EQ(song.Render().Length(), song.Length());
}

// A one-bar song whose last note rings on past the bar line, as a loop's last note often does.
Sequencer RingingSong(int bars) {
    Instrument pad;
    pad.envelope = {0.01f, 0.2f, 0.6f, 0.2f};
    Sequencer song(150.0f, bars);
    song.AddNotes(pad, "C5 . E5 . G5 . . . . . . . . . . C6", 1, 0.5f, 1.0f);
    song.AddDrums(Drum::Kick, "x . . . . . . . . . . . . . . .", 1, 0.5f);
    return song;
}

TEST(Sequencer, ATailRingingPastTheLoopEndSoundsAtItsStart) {
    const Tape loop = RingingSong(1).Render();
    const Tape once = RingingSong(1).RenderOnce();
    ASSERT_GT(once.Length(), loop.Length());
    // What rings past the end is folded onto the start, sample for sample.
    const long spill = once.Length() - loop.Length();
    for (long i = 0; i < spill; i += 97) {
        EXPECT_NEAR(loop.Samples()[i], once.Samples()[i] + once.Samples()[loop.Length() + i], 1e-6f) << i;
    }
}

// Played twice in a row, a seamless one-bar loop is the same sound as the two-bar song: no seam at the join.
TEST(Sequencer, ALoopPlayedTwiceIsTheSongPlayedForTwoBars) {
    const Tape one = RingingSong(1).Render();
    const Tape two = RingingSong(2).Render();
    ASSERT_EQ(two.Length(), 2 * one.Length());
    float worst = 0.0f;
    for (long i = 0; i < two.Length(); ++i) {
        worst = std::fmax(worst, std::fabs(two.Samples()[i] - one.Samples()[i % one.Length()]));
    }
    EXPECT_LT(worst, 1e-6f);
}

}  // namespace
}  // namespace soundgen
