/*
 * Lays patterns of notes and drum hits on a grid of sixteenths and mixes them onto a Tape.
 * AddNotes and AddDrums both build a Track, which Add keeps only if its length divides the loop.
 * Rendering repeats each pattern until the loop is full; the same walk fills a loop tape or a
 * one-shot tape.
 */
#include "tools/soundgen/Sequencer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/soundgen/SampleRate.h"

namespace soundgen {

// A beat is four sixteenths: at 120 beats per minute a step is 0.125 s, or 5512.5 samples, rounded
// to 5513. The tempo heard can thus differ slightly from the one asked for.
Sequencer::Sequencer(float beatsPerMinute, int bars)
    : stepSamples_(ToSamples(60.0 / beatsPerMinute / 4.0)), bars_(bars) {}

void Sequencer::AddNotes(const Instrument& instrument, std::string_view pattern, int ticks, float gain,
                         float gate) {
    Add({Pattern::Notes(pattern), ticks, gain, gate, false, Drum::Kick, instrument});
}

void Sequencer::AddDrums(Drum drum, std::string_view pattern, int ticks, float gain) {
    Add({Pattern::Hits(pattern), ticks, gain, 1.0f, true, drum, {}});
}

void Sequencer::Add(Track track) {
    const int length = track.pattern.Steps() * track.ticks;
    // The zero test has to come first, since it guards the modulo. In 2 bars (32 steps), 8 tokens
    // of 2 ticks fit twice, while 12 tokens of 2 ticks make 24 and throw.
    if (length == 0 || Steps() % length != 0) {
        throw std::invalid_argument("a pattern of " + std::to_string(length) +
                                    " sixteenths does not divide a loop of " + std::to_string(Steps()));
    }
    tracks_.push_back(std::move(track));
}

void Sequencer::RenderTrack(const Track& track, size_t index, Tape& tape) const {
    const int patternTicks = track.pattern.Steps() * track.ticks;
    const double stepSeconds = static_cast<double>(stepSamples_) / kSampleRate;
    for (int repeat = 0; repeat < Steps() / patternTicks; ++repeat) {
        for (const Pattern::Event& event : track.pattern.Events()) {
            const long tick =
                static_cast<long>(repeat) * patternTicks + static_cast<long>(event.step) * track.ticks;
            const float gain = track.gain * event.velocity;
            if (track.drum) {
                // A different noise seed per hit keeps repeated hats from sounding like a stuck sample.
                const auto seed = static_cast<uint32_t>(tick * 31 + static_cast<long>(index) + 1);
                tape.Mix(Drums::Hit(track.kit, seed), tick * stepSamples_, gain);
            } else {
                const auto held = static_cast<float>(event.length * track.ticks * stepSeconds * track.gate);
                tape.Mix(track.instrument.Render(event.note, held), tick * stepSamples_, gain);
            }
        }
    }
}

Tape Sequencer::RenderInto(Tape tape) const {
    for (size_t i = 0; i < tracks_.size(); ++i)
        RenderTrack(tracks_[i], i, tape);
    return tape;
}

Tape Sequencer::Render() const {
    return RenderInto(Tape::Loop(Length()));
}

Tape Sequencer::RenderOnce() const {
    return RenderInto(Tape::OneShot());
}

}  // namespace soundgen
