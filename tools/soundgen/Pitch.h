#pragma once
// Note names to MIDI numbers and frequencies, equal temperament with A4 = 440 Hz.

#include <string_view>

namespace soundgen {

class Pitch {
  public:
    // "C4", "F#3", "Bb5" to a MIDI note number (C4 = 60). Throws std::invalid_argument on anything else.
    static int Note(std::string_view name);
    static float Frequency(float midiNote);
    static float Frequency(std::string_view name) { return Frequency(static_cast<float>(Note(name))); }
};

}  // namespace soundgen
