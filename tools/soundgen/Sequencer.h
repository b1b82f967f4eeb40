#pragma once
// A tiny step sequencer for looping music in 4/4 on a grid of sixteenth notes. Every step is a whole number
// of samples, so the loop is exactly bars x 16 steps long and every bar starts on the same grid on every
// pass.

#include <string_view>
#include <vector>

#include "tools/soundgen/Drums.h"
#include "tools/soundgen/Instrument.h"
#include "tools/soundgen/Pattern.h"
#include "tools/soundgen/Tape.h"

namespace soundgen {

class Sequencer {
  public:
    static constexpr int kStepsPerBar = 16;

    Sequencer(float beatsPerMinute, int bars);

    long StepSamples() const { return stepSamples_; }
    int Steps() const { return bars_ * kStepsPerBar; }
    long Length() const { return Steps() * stepSamples_; }

    // A melodic line; each token lasts ticks sixteenths. A note's release starts after gate x its held
    // length. A pattern shorter than the loop repeats; its length must divide the loop (std::invalid_argument
    // if not).
    void AddNotes(const Instrument& instrument, std::string_view pattern, int ticks, float gain,
                  float gate = 0.8f);
    void AddDrums(Drum drum, std::string_view pattern, int ticks, float gain);

    // The whole loop, tails that ring past the end wrapped onto its start.
    Tape Render() const;
    // The same lines played once, for a jingle: tails ring on past the last step.
    Tape RenderOnce() const;

  private:
    struct Track {
        Pattern pattern;
        int ticks;
        float gain;
        float gate;
        bool drum;
        Drum kit;
        Instrument instrument;
    };

    void Add(Track track);
    void RenderTrack(const Track& track, size_t index, Tape& tape) const;
    Tape RenderInto(Tape tape) const;

    long stepSamples_;
    int bars_;
    std::vector<Track> tracks_;
};

}  // namespace soundgen
