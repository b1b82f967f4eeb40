/*
 * Renders a note sample by sample: the envelope's level drives both the loudness and the filter
 * cutoff, while PitchAt bends the note with glide and vibrato before it is turned into a
 * frequency.
 */
#include "tools/soundgen/Instrument.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Pitch.h"
#include "tools/soundgen/SampleRate.h"

namespace soundgen {

float Instrument::PitchAt(float midiNote, float t) const {
    float note = midiNote;
    if (glideSeconds > 0.0f && t < glideSeconds) {
        // Squaring eases the slide onto the pitch: with glideSemitones 2, the note is 0.5
        // semitones off halfway through the glide.
        const float left = 1.0f - t / glideSeconds;
        note += glideSemitones * left * left;
    }
    if (vibratoSemitones > 0.0f && t > vibratoDelay) {
        const float fadeIn = std::fmin((t - vibratoDelay) / 0.15f, 1.0f);
        note += fadeIn * vibratoSemitones * std::sin(2.0f * std::numbers::pi_v<float> * vibratoHz * t);
    }
    return note;
}

std::vector<float> Instrument::Render(float midiNote, float gateSeconds) const {
    std::vector<float> out(static_cast<size_t>(ToSamples(envelope.Length(gateSeconds))));
    Oscillator main(wave, duty, seed);
    Oscillator twin(wave, duty, seed + 1);
    Filter filter(resonance);
    const float twinRatio = std::pow(2.0f, twinCents / 1200.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float level = envelope.Level(t, gateSeconds);
        const float frequency = Pitch::Frequency(PitchAt(midiNote, t));
        float value = main.Next(frequency);
        // Halving the sum keeps the pair in the range of a single oscillator.
        if (twinCents != 0.0f) value = 0.5f * (value + twin.Next(frequency * twinRatio));
        value = filter.LowPass(value, cutoffHz + cutoffOpenHz * level);
        out[i] = gain * level * value;
    }
    return out;
}

}  // namespace soundgen
