// The building blocks of every sound: pitch names, oscillators, envelopes and the filter.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Pitch.h"
#include "tools/soundgen/SampleRate.h"

namespace soundgen {
namespace {

TEST(Pitch, ReadsNoteNamesAsMidiNumbers) {
    struct Case {
        const char* name;
        int note;
    };
    // The number is 12 * (octave + 1) plus the semitone above C: F#3 is 48 + 6 = 54 and Bb5 is 72
    // + 10 = 82. B9 gives 131, past MIDI's top note of 127, and is still accepted.
    const Case cases[] = {{"A4", 69}, {"C4", 60}, {"F#3", 54}, {"Bb5", 82}, {"C0", 12}, {"B9", 131}};
    for (const Case& c : cases)
        EXPECT_EQ(Pitch::Note(c.name), c.note) << c.name;
    EXPECT_FLOAT_EQ(Pitch::Frequency("A4"), 440.0f);
    // Nine semitones below A4: 440 * 2^(-9/12).
    EXPECT_NEAR(Pitch::Frequency("C4"), 261.63f, 0.01f);
}

TEST(Pitch, RejectsWhatIsNotANoteName) {
    // In turn: nothing at all, no octave, a letter past G, lower case, a sharp without an octave,
    // a second digit, an unknown accidental and no letter.
    for (const char* bad : {"", "A", "H4", "a4", "C#", "C44", "Cx4", "#4"}) {
        EXPECT_THROW(Pitch::Note(bad), std::invalid_argument) << "'" << bad << "'";
    }
}

// One second of a wave at 441 Hz: bounded, centred, and crossing zero twice a cycle.
TEST(Oscillator, EveryPeriodicWaveIsBoundedCentredAndAtItsPitch) {
    struct Case {
        const char* name;
        Wave wave;
        float duty;
    };
    const Case cases[] = {{"sine", Wave::Sine, 0.5f},        {"triangle", Wave::Triangle, 0.5f},
                          {"saw", Wave::Saw, 0.5f},          {"square", Wave::Pulse, 0.5f},
                          {"pulse 25%", Wave::Pulse, 0.25f}, {"pulse 12.5%", Wave::Pulse, 0.125f}};
    for (const Case& c : cases) {
        Oscillator osc(c.wave, c.duty);
        double sum = 0.0;
        float peak = 0.0f;
        int upCrossings = 0;
        float previous = 0.0f;
        for (int i = 0; i < kSampleRate; ++i) {
            const float v = osc.Next(441.0f);
            sum += v;
            peak = std::fmax(peak, std::fabs(v));
            // Only upward crossings count, one per cycle, hence 441 in a second. Testing below
            // zero and then at or above it counts a sample of exactly zero once.
            if (i > 0 && previous < 0.0f && v >= 0.0f) ++upCrossings;
            previous = v;
        }
        EXPECT_LT(std::fabs(sum / kSampleRate), 0.01) << c.name << " carries a DC offset";
        // The bound leaves room for some overshoot above 1, while the next check makes sure the
        // wave reaches nearly full scale.
        EXPECT_LT(peak, 1.3f) << c.name;
        EXPECT_GT(peak, 0.9f) << c.name;
        // One either way, because a crossing may fall right at the start or end of the second.
        EXPECT_NEAR(upCrossings, 441, 1) << c.name;
    }
}

TEST(Oscillator, NoiseIsTheSameForTheSameSeedAndDiffersBetweenSeeds) {
    Oscillator a(Wave::Noise, 0.5f, 5);
    Oscillator b(Wave::Noise, 0.5f, 5);
    Oscillator c(Wave::Noise, 0.5f, 6);
    int same = 0;
    for (int i = 0; i < 1000; ++i) {
        const float va = a.Next(0.0f);
        EXPECT_EQ(va, b.Next(0.0f));
        // Adds one for each match. All three oscillators advance once per turn, so the same
        // positions in their sequences are compared; a handful of chance matches is allowed.
        same += va == c.Next(0.0f);
    }
    EXPECT_LT(same, 5);
}

// A step anywhere in the envelope is a click: it must start, turn to release and end without one.
TEST(Envelope, RisesFromSilenceAndLandsOnSilenceWithoutASteps) {
    // The checks below expect the level to peak at 0.01 s, settle near 0.4 while the gate is open,
    // and reach zero at Length(gate).
    const Envelope env{0.01f, 0.1f, 0.4f, 0.05f};
    const float gate = 0.3f;
    EXPECT_EQ(env.Level(0.0f, gate), 0.0f);
    EXPECT_NEAR(env.Level(0.01f, gate), 1.0f, 1e-3f);
    EXPECT_NEAR(env.Level(0.29f, gate), 0.4f, 0.05f);
    const float dt = 1.0f / kSampleRate;
    float largestStep = 0.0f;
    // Runs 0.01 s past the end so that the landing on silence is measured too. Each step compares
    // levels one sample apart, which is the jump a listener would hear.
    for (float t = 0.0f; t < env.Length(gate) + 0.01f; t += dt) {
        largestStep = std::fmax(largestStep, std::fabs(env.Level(t + dt, gate) - env.Level(t, gate)));
    }
    EXPECT_LT(largestStep, 0.01f);
    EXPECT_EQ(env.Level(env.Length(gate), gate), 0.0f);
    EXPECT_EQ(env.Level(env.Length(gate) + 1.0f, gate), 0.0f);
}

TEST(Filter, LowPassKeepsTheLowsAndCutsTheHighs) {
    const auto amplitudeThrough = [](float hz) {
        // A new filter for each frequency, so no state carries over from the previous tone.
        Filter filter;
        float peak = 0.0f;
        for (int i = 0; i < kSampleRate / 4; ++i) {
            const float in =
                std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kSampleRate);
            const float out = filter.LowPass(in, 1000.0f);
            // The first half of the run is left out of the peak, giving the filter time to settle
            // from its start.
            if (i > kSampleRate / 8) peak = std::fmax(peak, std::fabs(out));
        }
        return peak;
    };
    EXPECT_NEAR(amplitudeThrough(100.0f), 1.0f, 0.02f);
    // At the cutoff itself the amplitude is about 0.707, or -3 dB.
    EXPECT_NEAR(amplitudeThrough(1000.0f), 0.7f, 0.05f);
    // Ten times the cutoff: a first-order filter would still pass about 0.1, so this bound demands
    // a steeper slope.
    EXPECT_LT(amplitudeThrough(10000.0f), 0.02f);
}

}  // namespace
}  // namespace soundgen
