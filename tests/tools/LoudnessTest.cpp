/*
 * Tests level measurement, normalising and fading on signals whose levels can be worked out by
 * hand. A sine's RMS is its amplitude over the square root of two, about 3 dB under its peak,
 * which is where the expected figures come from. Normalise is given the level measured beforehand
 * and changes the buffer in place, so a test that compares shapes copies the buffer first.
 */
#include "tools/soundgen/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {
namespace {

std::vector<float> Sine(float amplitude, float seconds) {
    std::vector<float> out(static_cast<size_t>(ToSamples(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude *
                 std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) / kSampleRate);
    }
    return out;
}

TEST(Loudness, NormaliseBringsASoundToItsTargetLevel) {
    std::vector<float> quiet = Sine(0.01f, 1.0f);
    Loudness::Normalise(quiet, Loudness::Rms(quiet), -20.0f, -1.0f);
    EXPECT_NEAR(Loudness::ToDb(Loudness::Rms(quiet)), -20.0f, 0.05f);
    // A sine at -20 dB RMS peaks at -17 dB, far under the knee: its shape is untouched.
    EXPECT_NEAR(Loudness::ToDb(Loudness::Peak(quiet)), -17.0f, 0.05f);
}

TEST(Loudness, NormaliseRoundsOffPeaksBelowTheCeilingAndKeepsTheirSign) {
    std::vector<float> loud = Sine(0.5f, 0.5f);
    const std::vector<float> before = loud;
    // Amplitude 0.5 is about -9 dB RMS, so reaching -2 dB takes 7 dB of gain. That would lift the
    // peak to about 1.12, over the ceiling of 0.89, so the limiting has to act.
    Loudness::Normalise(loud, Loudness::Rms(loud), -2.0f, -1.0f);
    EXPECT_LT(Loudness::Peak(loud), Loudness::FromDb(-1.0f));
    for (size_t i = 0; i < loud.size(); ++i) {
        ASSERT_FALSE(loud[i] * before[i] < 0.0f) << i;
        if (i > 0 && before[i] > before[i - 1]) {
            ASSERT_GE(loud[i], loud[i - 1]) << "not monotonic at " << i;
        }
    }
}

TEST(Loudness, LoudestRmsMeasuresTheSoundNotTheSilenceAroundIt) {
    std::vector<float> padded(static_cast<size_t>(ToSamples(2.0)), 0.0f);
    const std::vector<float> burst = Sine(0.5f, 0.3f);
    std::copy(burst.begin(), burst.end(), padded.begin() + ToSamples(1.0));
    EXPECT_NEAR(Loudness::LoudestRms(padded, 0.3f), 0.5f / std::sqrt(2.0f), 0.01f);
    // The 0.3 s burst spread over 2 s gives 0.354 * sqrt(0.15), about 0.137.
    EXPECT_LT(Loudness::Rms(padded), 0.15f);
    // Shorter than the window: measured over the whole sound.
    EXPECT_NEAR(Loudness::LoudestRms(Sine(0.5f, 0.1f), 0.3f), 0.5f / std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(Loudness::LoudestRms({}, 0.3f), 0.0f);
}

TEST(Loudness, FadeSilencesBothEndsAndLeavesTheMiddle) {
    std::vector<float> flat(1000, 1.0f);
    // Samples 0 to 49 fade in and 900 to 999 fade out, so 50 and 899 are the outermost at full
    // level.
    Loudness::Fade(flat, 50.0f / kSampleRate, 100.0f / kSampleRate);
    EXPECT_EQ(flat.front(), 0.0f);
    EXPECT_EQ(flat.back(), 0.0f);
    EXPECT_LT(flat[25], 1.0f);
    EXPECT_LT(flat[950], 1.0f);
    EXPECT_EQ(flat[50], 1.0f);
    EXPECT_EQ(flat[899], 1.0f);
}

}  // namespace
}  // namespace soundgen
