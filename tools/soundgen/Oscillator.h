#pragma once
// A band-limited oscillator: one sample per call at the frequency asked for, so pitch can sweep smoothly.

#include <cstdint>

#include "tools/soundgen/Noise.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Saw, Pulse, Noise };

class Oscillator {
  public:
    // duty: the high part of a pulse cycle (0.5 is a square); ignored by the other waves.
    explicit Oscillator(Wave wave, float duty = 0.5f, uint32_t noiseSeed = 1);

    // The next sample in [-1, 1] at frequencyHz.
    float Next(float frequencyHz);

  private:
    float Pulse(float increment) const;
    float Saw(float increment) const;

    Wave wave_;
    float duty_;
    float phase_ = 0.0f;  // in cycles, [0, 1)
    Noise noise_;
};

}  // namespace soundgen
