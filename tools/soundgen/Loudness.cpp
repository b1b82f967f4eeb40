/*
 * Measures and changes the level of a buffer of samples. The measuring methods return linear
 * amplitudes; Normalise takes such a level from its caller, turns the decibel target into a gain
 * and bends peaks under the ceiling. Normalise and Fade both work in place.
 */
#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {

float Loudness::ToDb(float amplitude) {
    // The floor keeps log10 away from zero, so silence reads as -180 dB.
    return 20.0f * std::log10(std::max(amplitude, 1e-9f));
}

float Loudness::FromDb(float db) {
    return std::pow(10.0f, db / 20.0f);
}

float Loudness::Rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float Loudness::Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float Loudness::LoudestRms(const std::vector<float>& samples, float windowSeconds) {
    const size_t window = std::min(samples.size(), static_cast<size_t>(ToSamples(windowSeconds)));
    if (window == 0) return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    double loudest = sum;
    for (size_t i = window; i < samples.size(); ++i) {
        // Slides the window on by one sample, adding the newest square and dropping the oldest, so
        // the cost does not grow with the window.
        sum += static_cast<double>(samples[i]) * samples[i] -
               static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
}

void Loudness::Normalise(std::vector<float>& samples, float level, float targetDb, float ceilingDb) {
    // Silence cannot be scaled up to a target, and would divide by zero below.
    if (level <= 0.0f) return;
    const float gain = FromDb(targetDb) / level;
    const float ceiling = FromDb(ceilingDb);
    // Below the knee samples pass untouched; above it they bend smoothly toward the ceiling and never reach
    // it.
    const float knee = 0.75f * ceiling;
    for (float& s : samples) {
        const float v = s * gain;
        const float magnitude = std::fabs(v);
        if (magnitude <= knee) {
            s = v;
        } else {
            const float room = ceiling - knee;
            // With a ceiling of 1 the knee is 0.75 and the room 0.25, so a magnitude of 1 becomes
            // about 0.94. The slope is 1 at the knee, so the curve joins without a corner.
            s = std::copysign(knee + room * std::tanh((magnitude - knee) / room), v);
        }
    }
}

void Loudness::Fade(std::vector<float>& samples, float inSeconds, float outSeconds) {
    const auto ramp = [](size_t i, size_t n) {
        return 0.5f -
               0.5f * std::cos(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n));
    };
    const size_t in = std::min(samples.size(), static_cast<size_t>(ToSamples(inSeconds)));
    for (size_t i = 0; i < in; ++i)
        samples[i] *= ramp(i, in);
    const size_t out = std::min(samples.size(), static_cast<size_t>(ToSamples(outSeconds)));
    // Counts back from the last sample, which the ramp sets to zero.
    for (size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *= ramp(i, out);
}

}  // namespace soundgen
