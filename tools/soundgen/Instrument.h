#pragma once
// A voice: an oscillator (with an optional detuned twin for width), an amplitude envelope, a low-pass filter
// that opens with the envelope, a pitch glide into each note and a delayed vibrato.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Envelope.h"
#include "tools/soundgen/Oscillator.h"

namespace soundgen {

struct Instrument {
    Wave wave = Wave::Pulse;
    float duty = 0.5f;
    Envelope envelope;
    float gain = 1.0f;
    float cutoffHz = 8000.0f;   // filter cutoff at silence
    float cutoffOpenHz = 0.0f;  // added to the cutoff at full envelope level: the pluck's bright start
    float resonance = 0.7f;
    float glideSemitones = 0.0f;  // each note starts this far off its pitch and slides onto it
    float glideSeconds = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float vibratoDelay = 0.2f;  // seconds before the vibrato fades in
    float twinCents = 0.0f;     // a second oscillator this far sharp; 0 for none
    uint32_t seed = 1;          // for the noise wave

    // One note at midiNote (fractional notes allowed), held for gateSeconds, until its release has faded out.
    std::vector<float> Render(float midiNote, float gateSeconds) const;

  private:
    float PitchAt(float midiNote, float t) const;
};

}  // namespace soundgen
