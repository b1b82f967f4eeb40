/*
 * Runs each sample through two chained integrators whose states carry over to the next call, so a
 * signal needs its own Filter and must arrive in order.
 */
#include "tools/soundgen/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {

Filter::Output Filter::Process(float input, float cutoffHz) {
    // The upper limit keeps the tangent below finite; it would blow up at half the sample rate.
    const float cutoff = std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * cutoff / kSampleRate);
    const float k = 1.0f / resonance_;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float v1 = a1 * (s1_ + g * (input - s2_));
    const float v2 = s2_ + g * v1;
    s1_ = 2.0f * v1 - s1_;
    s2_ = 2.0f * v2 - s2_;
    return {v2, v1, input - k * v1 - v2};
}

}  // namespace soundgen
