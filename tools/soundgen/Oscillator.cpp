#include "tools/soundgen/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {

namespace {

// PolyBLEP: rounds off the step of a hard edge over one sample either side, which removes most of the
// aliasing that makes naive square and saw waves sound harsh and gritty.
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Wrap(float phase) {
    return phase - std::floor(phase);
}

}  // namespace

Oscillator::Oscillator(Wave wave, float duty, uint32_t noiseSeed)
    : wave_(wave), duty_(duty), noise_(noiseSeed) {}

float Oscillator::Pulse(float increment) const {
    float value = phase_ < duty_ ? 1.0f : -1.0f;
    value += Blep(phase_, increment);
    value -= Blep(Wrap(phase_ + 1.0f - duty_), increment);
    // Centre the wave so narrow pulses carry no DC offset, then scale its taller side back into [-1, 1].
    const float centre = 2.0f * duty_ - 1.0f;
    return (value - centre) / (1.0f + std::fabs(centre));
}

float Oscillator::Saw(float increment) const {
    return 2.0f * phase_ - 1.0f - Blep(phase_, increment);
}

float Oscillator::Next(float frequencyHz) {
    const float increment = std::fmin(frequencyHz / kSampleRate, 0.5f);
    float value = 0.0f;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0f * std::numbers::pi_v<float> * phase_);
            break;
        case Wave::Saw:
            value = Saw(increment);
            break;
        case Wave::Pulse:
            value = Pulse(increment);
            break;
        case Wave::Triangle:
            // A triangle's harmonics fall fast enough that the plain shape does not alias audibly. Shifted a
            // quarter cycle so that it starts at zero, rising, like the sine.
            value = 1.0f - 4.0f * std::fabs(Wrap(phase_ + 0.25f) - 0.5f);
            break;
        case Wave::Noise:
            value = noise_.Next();
            break;
    }
    phase_ = Wrap(phase_ + increment);
    return value;
}

}  // namespace soundgen
