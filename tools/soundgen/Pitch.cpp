/*
 * Parses a note name from left to right: a letter, an optional accidental, then one octave digit.
 * The frequency follows from the distance to note 69, doubling every twelve semitones.
 */
#include "tools/soundgen/Pitch.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

int Letter(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

}  // namespace

int Pitch::Note(std::string_view name) {
    const auto bad = [&] { return std::invalid_argument("not a note name: '" + std::string(name) + "'"); };
    if (name.size() < 2 || name.size() > 3) throw bad();
    int semitone = Letter(name[0]);
    // Tested before the accidental is applied, so "Cb4" passes with a semitone of -1 and gives 59.
    if (semitone < 0) throw bad();
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') throw bad();
    // "F#3" gives 12 * (3 + 1) + 6 = 54.
    return 12 * (name[at] - '0' + 1) + semitone;
}

float Pitch::Frequency(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

}  // namespace soundgen
