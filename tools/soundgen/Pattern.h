#pragma once
// A line of a step sequencer, written as text: one whitespace-separated token per step, '|' between bars for
// the reader's eye. Note lines: a note name ("E5", "F#4") starts a note, '-' holds the one before, '.' rests.
// Drum lines: 'x' hits, 'o' hits softly, '.' rests.

#include <string_view>
#include <vector>

namespace soundgen {

class Pattern {
  public:
    struct Event {
        int step;        // first step
        int length;      // steps held (1 for a drum hit)
        float note;      // MIDI note; 0 for drums
        float velocity;  // 0..1
    };

    // Throws std::invalid_argument naming the bad token.
    static Pattern Notes(std::string_view text);
    static Pattern Hits(std::string_view text);

    int Steps() const { return steps_; }
    const std::vector<Event>& Events() const { return events_; }

  private:
    static std::vector<std::string_view> Tokens(std::string_view text);

    int steps_ = 0;
    std::vector<Event> events_;
};

}  // namespace soundgen
