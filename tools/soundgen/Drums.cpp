/*
 * Synthesises drum hits as buffers of float samples. Hit picks a recipe, and each recipe sizes its
 * buffer from a length in seconds, then multiplies a tone, filtered noise or both by a short
 * attack and a decay. Oscillators, noise and filters are created for each hit and carry state from
 * sample to sample, so samples must be computed in order. The seed reaches only the snare and the
 * hats.
 */
#include "tools/soundgen/Drums.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/SampleRate.h"

namespace soundgen {

namespace {

// Exponential decay that lands on exactly zero at the end, so a hit never ends in a step.
float Decay(float t, float timeConstant, float length) {
    if (t >= length) return 0.0f;
    // What the plain exponential would still hold at the end. Subtracting it and dividing by the
    // rest gives 1 at t = 0 and 0 at t = length.
    const float end = std::exp(-length / timeConstant);
    return (std::exp(-t / timeConstant) - end) / (1.0f - end);
}

// Rises from 0 to 1 over the first millisecond, so a hit starts without a click.
float Attack(float t) {
    return std::fmin(t / 0.001f, 1.0f);
}

}  // namespace

std::vector<float> Drums::Hit(Drum drum, uint32_t seed) {
    switch (drum) {
        case Drum::Kick:
            return Kick();
        case Drum::Snare:
            return Snare(seed);
        case Drum::Hat:
            return Hat(0.05f, seed);
        case Drum::OpenHat:
            return Hat(0.2f, seed);
    }
    return {};
}

std::vector<float> Drums::Kick() {
    const float length = 0.28f;
    std::vector<float> out(static_cast<size_t>(ToSamples(length)));
    Oscillator body(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch drops fast from a knock to a low boom.
        const float frequency = 48.0f + 140.0f * std::exp(-t / 0.03f);
        out[i] = Attack(t) * Decay(t, 0.09f, length) * body.Next(frequency);
    }
    return out;
}

std::vector<float> Drums::Snare(uint32_t seed) {
    const float length = 0.2f;
    std::vector<float> out(static_cast<size_t>(ToSamples(length)));
    Oscillator tone(Wave::Triangle);
    Noise noise(seed);
    Filter filter(0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch slides from 250 Hz towards 190 Hz.
        const float body = 0.5f * Decay(t, 0.03f, length) * tone.Next(190.0f + 60.0f * std::exp(-t / 0.01f));
        const float rattle = filter.Process(noise.Next(), 5000.0f).band * Decay(t, 0.05f, length);
        out[i] = Attack(t) * (body + 0.9f * rattle);
    }
    return out;
}

std::vector<float> Drums::Hat(float seconds, uint32_t seed) {
    std::vector<float> out(static_cast<size_t>(ToSamples(seconds)));
    Noise noise(seed);
    Filter filter(0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The time constant is a third of the length, so both hats keep the same decay shape.
        out[i] = Attack(t) * Decay(t, seconds / 3.0f, seconds) * filter.Process(noise.Next(), 7000.0f).high;
    }
    return out;
}

}  // namespace soundgen
