/*
 * Builds each effect sample by sample from oscillators and filtered noise. The simple ones fill a
 * buffer from Silence in a single loop; the hen and landing sounds mix several voices onto a
 * one-shot Tape at sample offsets; the two jingles give Instruments and text patterns to a
 * Sequencer. Levels and pitches are worked out from the time in seconds, or from the fraction of
 * the length already played. Oscillators, noise and filters carry state from one sample to the
 * next, so each voice has its own and runs from its first sample in order.
 */
#include "tools/soundgen/Effects.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Filter.h"
#include "tools/soundgen/Instrument.h"
#include "tools/soundgen/Noise.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/SampleRate.h"
#include "tools/soundgen/Sequencer.h"
#include "tools/soundgen/Tape.h"

namespace soundgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Thump and Cluck use just the size of this buffer, as their sample count, and write to the tape
// instead.
std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(ToSamples(seconds)));
}

float Seconds(size_t i) {
    return static_cast<float>(i) / kSampleRate;
}

// A hump from 0 up to 1 at peak (a fraction of the length) and back to 0, smooth at both ends.
float Hump(float x, float peak) {
    if (x <= 0.0f || x >= 1.0f) return 0.0f;
    // Maps the rise onto 0 to 0.5 and the fall onto 0.5 to 1, so the sine tops out at peak. With
    // peak 0.2, x = 0.1 gives phase 0.25 and a level of 0.5; x = 0.6 gives phase 0.75 and 0.5
    // again.
    const float phase = x < peak ? 0.5f * x / peak : 0.5f + 0.5f * (x - peak) / (1.0f - peak);
    return std::pow(std::sin(kPi * phase), 2.0f);
}

// One variant of Throw. The noise band moves between lowHz and highHz, and peak is the fraction of
// the length where it is both highest and loudest.
struct Whoosh {
    float seconds;
    float lowHz;
    float highHz;
    float peak;
    unsigned seed;
};

// The body hitting the animal's back: a short sine drop with a puff of muffled noise.
void Thump(Tape& tape, long at, float startHz, unsigned seed) {
    Oscillator body(Wave::Sine);
    Noise noise(seed);
    Filter muffle(0.7f);
    const std::vector<float> length = Silence(0.22f);
    for (size_t i = 0; i < length.size(); ++i) {
        const float t = Seconds(i);
        // Reaches zero at 0.22 s, the length set above, so the tails end without a step. Change
        // the two together.
        const float fade = 1.0f - t / 0.22f;
        // The pitch drops toward 45 Hz: with startHz 110 it begins at 155 Hz and is near 85 Hz
        // after 0.04 s.
        const float tone = std::exp(-t / 0.06f) * body.Next(45.0f + startHz * std::exp(-t / 0.04f));
        const float puff = std::exp(-t / 0.015f) * muffle.LowPass(noise.Next(), 900.0f);
        // The 2 ms ramp keeps the noise from starting with a click.
        tape.Add(at + static_cast<long>(i), std::fmin(t / 0.002f, 1.0f) * fade * fade * (tone + 0.8f * puff));
    }
}

// A hen's "bok": a nasal pulse that jumps up and falls back, through a resonant band like a beak.
void Cluck(Tape& tape, long at, float pitchHz, float seconds) {
    Oscillator voice(Wave::Pulse, 0.3f);
    Filter beak(2.5f);
    const std::vector<float> length = Silence(seconds);
    for (size_t i = 0; i < length.size(); ++i) {
        const float x = Seconds(i) / seconds;
        // At 900 Hz the voice starts on 900, reaches 1260 a fifth of the way in and ends on 675.
        const float pitch = pitchHz * (1.0f + 0.45f * Hump(x, 0.2f) - 0.25f * x);
        // The band stays put while the voice glides, at 1980 Hz for a 900 Hz cluck, so the tone
        // colour changes as harmonics move through it.
        const float sound = beak.Process(voice.Next(pitch), 2.2f * pitchHz).band;
        tape.Add(at + static_cast<long>(i), 1.1f * Hump(x, 0.15f) * sound);
    }
}

// A bell-like beep: a sine with a touch of its octave, a sharp attack and an even decay.
std::vector<float> Beep(float hz, float seconds) {
    std::vector<float> out = Silence(seconds);
    Oscillator tone(Wave::Sine);
    Oscillator octave(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // The decay scales with the length, so short and long beeps have the same shape. About 6%
        // of the level is left at the end, since exp(-1 / 0.35) is 0.057.
        const float level = std::fmin(t / 0.003f, 1.0f) * std::exp(-t / (0.35f * seconds));
        out[i] = level * (tone.Next(hz) + 0.3f * octave.Next(2.0f * hz));
    }
    return out;
}

}  // namespace

std::vector<float> Effects::Count() {
    return Beep(880.0f, 0.22f);
}

std::vector<float> Effects::Go() {
    return Beep(1760.0f, 0.6f);
}

std::vector<float> Effects::Wild() {
    // Leaves room for both clucks: the second ends at 0.17 + 0.2 = 0.37 s.
    Tape tape = Tape::OneShot(ToSamples(0.42f));
    Cluck(tape, 0, 900.0f, 0.12f);
    Cluck(tape, ToSamples(0.17f), 1150.0f, 0.2f);
    return tape.Samples();
}

std::vector<float> Effects::Click() {
    std::vector<float> out = Silence(0.05f);
    Oscillator tone(Wave::Sine);
    Noise noise(7);
    Filter soften(0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Falls from 1800 Hz toward 900 Hz within a few milliseconds, which the ear takes as a
        // knock more than a note.
        const float body = std::exp(-t / 0.007f) * tone.Next(900.0f + 900.0f * std::exp(-t / 0.004f));
        const float tick = std::exp(-t / 0.0015f) * noise.Next();
        out[i] = std::fmin(t / 0.0005f, 1.0f) * soften.LowPass(body + 0.3f * tick, 5000.0f);
    }
    return out;
}

std::vector<float> Effects::Throw(int variant) {
    static constexpr Whoosh kWhooshes[] = {
        {0.42f, 350.0f, 2600.0f, 0.45f, 11},
        {0.50f, 280.0f, 2000.0f, 0.55f, 23},
        {0.34f, 450.0f, 3200.0f, 0.38f, 37},
    };
    // Variants past 2 wrap round, so 3 plays as 0. The variant must not be negative, because its
    // remainder would be negative too.
    const Whoosh& w = kWhooshes[variant % 3];
    std::vector<float> out = Silence(w.seconds);
    Noise noise(w.seed);
    Filter air(1.4f);
    Filter rumble(0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = Seconds(i) / w.seconds;
        const float shape = Hump(x, w.peak);
        // The band sweeps up as the air rushes past and back down as it trails off.
        const float centre = w.lowHz + (w.highHz - w.lowHz) * shape;
        // One noise sample feeds both filters, so band and rumble sound like the same air.
        const float n = noise.Next();
        // The rumble's cutoff follows at half the band's centre: 1300 Hz when variant 0 peaks at
        // 2600 Hz.
        const float value = air.Process(n, centre).band + 0.5f * rumble.LowPass(n, 0.5f * centre);
        out[i] = shape * value;
    }
    return out;
}

std::vector<float> Effects::Catch(int variant) {
    // thumpDelay is in seconds from the start of the first cluck, so the voice is heard just
    // before the impact.
    struct Landing {
        float cluckHz;
        float thumpHz;
        float thumpDelay;
        bool doubleCluck;
    };
    static constexpr Landing kLandings[] = {
        {620.0f, 110.0f, 0.05f, false},
        {760.0f, 130.0f, 0.04f, false},
        {560.0f, 95.0f, 0.06f, true},
    };
    const Landing& l = kLandings[variant % 3];
    // The latest thump ends at 0.06 + 0.22 = 0.28 s, so all three landings fit.
    Tape tape = Tape::OneShot(ToSamples(0.35f));
    Cluck(tape, 0, l.cluckHz, 0.09f);
    // A ratio of 1.12 is about two semitones: 560 Hz is answered by 627 Hz.
    if (l.doubleCluck) Cluck(tape, ToSamples(0.12f), l.cluckHz * 1.12f, 0.07f);
    // The seed takes the variant before it wraps, so variants 0 and 3 share a landing but get
    // different noise, from seeds 100 and 103.
    Thump(tape, ToSamples(l.thumpDelay), l.thumpHz, 100u + static_cast<unsigned>(variant));
    return tape.Samples();
}

std::vector<float> Effects::Fall() {
    const float seconds = 1.1f;
    std::vector<float> out = Silence(seconds);
    Oscillator whistle(Wave::Triangle);
    Oscillator edge(Wave::Pulse, 0.25f);
    Filter soften(0.7f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float x = t / seconds;
        // An exponential glide sounds like an even fall; the wobble makes it a cartoon drop.
        const float note = 81.0f - 34.0f * x + 0.35f * std::sin(2.0f * kPi * 7.0f * t);
        // MIDI note 69 is 440 Hz, with twelve notes to the octave. The glide starts on 81, which
        // is 880 Hz, and ends near 47, about 123 Hz.
        const float frequency = 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
        const float tone = whistle.Next(frequency) + 0.45f * edge.Next(frequency);
        // Falls faster than a straight line and still reaches zero at the end: halfway through it
        // is 0.5 * 0.75 = 0.375.
        const float level = std::fmin(t / 0.01f, 1.0f) * (1.0f - x) * (1.0f - x * 0.5f);
        out[i] = level * soften.LowPass(tone, 3500.0f);
    }
    return out;
}

std::vector<float> Effects::Lose() {
    Instrument horn;
    horn.wave = Wave::Pulse;
    horn.duty = 0.5f;
    horn.envelope = {0.01f, 0.2f, 0.7f, 0.25f};
    // The cutoff follows the envelope from 1200 Hz up toward 3000 Hz, which gives each note its
    // "wah".
    horn.cutoffHz = 1200.0f;
    horn.cutoffOpenHz = 1800.0f;
    horn.vibratoHz = 5.0f;
    horn.vibratoSemitones = 0.25f;
    horn.vibratoDelay = 0.25f;
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.envelope = {0.01f, 0.3f, 0.6f, 0.3f};

    // Three steps down by semitones, then a long, wobbling low note: the classic "wah, wah, wah, waah".
    Sequencer jingle(100.0f, 2);
    // Holds carry on across the bar mark, so E4 lasts 4 + 6 = 10 steps. The rests fill the second
    // bar and give the release time to fade.
    jingle.AddNotes(horn, "G4 - - . F#4 - - . F4 - - . E4 - - - | - - - - - - . . . . . . . . . .", 1, 0.5f,
                    0.9f);
    // Moves in parallel with the horn, 19 semitones below it on each note.
    jingle.AddNotes(bass, "C3 - - . B2 - - . Bb2 - - . A2 - - - | - - - - - - . . . . . . . . . .", 1, 0.5f,
                    0.9f);
    return jingle.RenderOnce().Samples();
}

std::vector<float> Effects::Win() {
    Instrument brass;
    brass.wave = Wave::Pulse;
    brass.duty = 0.25f;
    brass.envelope = {0.005f, 0.15f, 0.6f, 0.3f};
    brass.cutoffHz = 2500.0f;
    brass.cutoffOpenHz = 5000.0f;
    brass.twinCents = 8.0f;
    brass.vibratoHz = 6.0f;
    brass.vibratoSemitones = 0.15f;
    brass.vibratoDelay = 0.3f;
    // Copied once brass is fully set, so it shares the envelope, twin and vibrato. A setting added
    // to brass below this line would not reach it.
    Instrument harmony = brass;
    harmony.duty = 0.5f;
    harmony.cutoffHz = 1500.0f;
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.envelope = {0.005f, 0.2f, 0.6f, 0.3f};

    // Up the major chord in quick steps, then a held chord on top.
    Sequencer fanfare(150.0f, 2);
    fanfare.AddNotes(brass, "C5 . E5 . G5 . C6 - - . G5 . C6 - - - | - - - - - - - - - - . . . . . .", 1,
                     0.68f, 0.9f);
    // Enters with the first C6 after six steps of rest, then holds E5 under the final C6.
    fanfare.AddNotes(harmony, ". . . . . . E5 - - . D5 . E5 - - - | - - - - - - - - - - . . . . . .", 1, 0.3f,
                     0.9f);
    fanfare.AddNotes(bass, "C3 . . . G3 . . . C4 - - . G3 . C3 - | - - - - - - - - - - . . . . . .", 1, 0.5f,
                     0.9f);
    return fanfare.RenderOnce().Samples();
}

}  // namespace soundgen
