#pragma once
// A state-variable filter (the trapezoidal form): low-pass, band-pass and high-pass from one state, stable
// while its cutoff sweeps from sample to sample.

namespace soundgen {

class Filter {
  public:
    struct Output {
        float low;
        float band;
        float high;
    };

    // resonance: 0.7 is flat, higher rings at the cutoff.
    explicit Filter(float resonance = 0.7f) : resonance_(resonance) {}

    // Filters one sample with the cutoff at cutoffHz (clamped below the Nyquist rate).
    Output Process(float input, float cutoffHz);
    float LowPass(float input, float cutoffHz) { return Process(input, cutoffHz).low; }

  private:
    float resonance_;
    float s1_ = 0.0f;
    float s2_ = 0.0f;
};

}  // namespace soundgen
