/*
 * Composes the two loops as text patterns and layers them on a Sequencer, each with its Instrument
 * or Drum, before Render turns the song into a Tape. One chord list per song feeds both Arpeggio
 * and Bassline, so those two parts change together. The leads are written out by hand and have to
 * be matched to the chords by whoever edits them.
 */
#include "tools/soundgen/Music.h"

#include <string>
#include <vector>

#include "tools/soundgen/Instrument.h"
#include "tools/soundgen/Sequencer.h"

namespace soundgen {

namespace {

// A chord as four note names, low to high.
using Chord = std::vector<std::string>;

// Each copy ends in a bar mark, so a different bar can be appended directly.
std::string Repeat(const std::string& bar, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += bar + " | ";
    return out;
}

// Sixteenths cycling up through each chord, one chord a bar: the shimmering arpeggio of chip music.
std::string Arpeggio(const std::vector<Chord>& chords) {
    std::string out;
    for (const Chord& chord : chords) {
        // The index wraps after four steps, so each chord needs four names; C4 E4 G4 C5 starts
        // again from C4 and never runs back down.
        for (int step = 0; step < Sequencer::kStepsPerBar; ++step)
            out += chord[static_cast<size_t>(step) % 4] + " ";
        out += "| ";
    }
    return out;
}

// Eighth notes, one bar per chord: 'R' is the chord's root, 'O' the root an octave up, '.' a rest.
std::string Bassline(const std::vector<Chord>& chords, const std::string& shape) {
    std::string out;
    for (const Chord& chord : chords) {
        for (const char c : shape) {
            // Any other character adds no token, which would pull the rest of the line forward by
            // a step.
            if (c == 'R') out += chord[0] + " ";
            // Relies on the fourth name being the root again, an octave up.
            if (c == 'O') out += chord[3] + " ";
            if (c == '.') out += ". ";
        }
        out += "| ";
    }
    return out;
}

Instrument PluckLead() {
    Instrument lead;
    lead.wave = Wave::Pulse;
    lead.duty = 0.25f;
    lead.envelope = {0.003f, 0.12f, 0.3f, 0.07f};
    lead.cutoffHz = 2200.0f;
    lead.cutoffOpenHz = 6000.0f;
    lead.twinCents = 7.0f;
    lead.vibratoHz = 5.5f;
    lead.vibratoSemitones = 0.12f;
    lead.vibratoDelay = 0.18f;
    return lead;
}

Instrument ArpVoice() {
    Instrument arp;
    arp.wave = Wave::Pulse;
    arp.duty = 0.125f;
    arp.envelope = {0.002f, 0.05f, 0.1f, 0.03f};
    arp.cutoffHz = 1800.0f;
    arp.cutoffOpenHz = 3500.0f;
    return arp;
}

Instrument TriangleBass() {
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.envelope = {0.004f, 0.15f, 0.5f, 0.04f};
    bass.cutoffHz = 3000.0f;
    return bass;
}

}  // namespace

Tape Music::Openning() {
    const std::vector<Chord> chords = {
        {"C4", "E4", "G4", "C5"}, {"G3", "B3", "D4", "G4"}, {"A3", "C4", "E4", "A4"},
        {"F3", "A3", "C4", "F4"}, {"C4", "E4", "G4", "C5"}, {"G3", "B3", "D4", "G4"},
        {"F3", "A3", "C4", "F4"}, {"G3", "B3", "D4", "G4"},
    };
    Sequencer song(128.0f, 8);
    // Parts passed with 2 have eight tokens to the bar, and those passed with 1 have sixteen.
    song.AddNotes(
        PluckLead(),
        "E5 . G5 E5 C6 - G5 . | D5 . G5 D5 B5 - G5 . | C5 . E5 C5 A5 - E5 . | F5 E5 F5 G5 A5 - C6 . | "
        "E5 . G5 E5 C6 - G5 . | D5 . G5 D5 B5 - D6 . | C6 . A5 F5 A5 - C6 . | B5 - G5 D5 G5 A5 B5 .",
        2, 0.63f, 0.75f);
    song.AddNotes(ArpVoice(), Arpeggio(chords), 1, 0.28f, 0.6f);
    // Over the first chord this shape reads C4 . C5 C4 . C4 C5 C4.
    song.AddNotes(TriangleBass(), Bassline(chords, "R.OR.ROR"), 2, 0.6f, 0.6f);
    song.AddDrums(Drum::Kick, "x . . . . . . . x . x . . . . .", 1, 0.8f);
    song.AddDrums(Drum::Snare, ". . . . x . . . . . . . x . . .", 1, 0.35f);
    song.AddDrums(Drum::Hat, "o . x . o . x . o . x . o . x o", 1, 0.22f);
    return song.Render();
}

Tape Music::InGame() {
    const std::vector<Chord> chords = {
        {"A3", "C4", "E4", "A4"}, {"F3", "A3", "C4", "F4"},  {"C4", "E4", "G4", "C5"},
        {"G3", "B3", "D4", "G4"}, {"A3", "C4", "E4", "A4"},  {"F3", "A3", "C4", "F4"},
        {"G3", "B3", "D4", "G4"}, {"E3", "G#3", "B3", "E4"},
    };
    // Keeps the menu lead's twin, vibrato and 6000 Hz cutoff opening; the square wave and higher
    // sustain make it fuller.
    Instrument lead = PluckLead();
    lead.duty = 0.5f;
    lead.envelope = {0.003f, 0.09f, 0.45f, 0.05f};
    lead.cutoffHz = 1800.0f;
    Instrument bass;
    bass.wave = Wave::Pulse;
    bass.envelope = {0.003f, 0.08f, 0.4f, 0.03f};
    bass.cutoffHz = 500.0f;
    bass.cutoffOpenHz = 1800.0f;

    Sequencer song(152.0f, 8);
    song.AddNotes(
        lead,
        "A5 . E5 A5 C6 . B5 A5 | A5 . F5 A5 C6 . A5 G5 | G5 . E5 G5 C6 . D6 E6 | D6 . B5 G5 D6 - B5 . | "
        "A5 . E5 A5 C6 . B5 A5 | F5 . A5 C6 F6 . E6 C6 | D6 . B5 D6 G5 . B5 D6 | E6 . B5 G#5 E5 . G#5 B5",
        2, 0.34f, 0.7f);
    song.AddNotes(ArpVoice(), Arpeggio(chords), 1, 0.25f, 0.5f);
    std::vector<Chord> low;
    for (Chord chord : chords) {
        // The octave is the last character of the name, so "A3" becomes "A2". This needs a single
        // digit above 0. Entries 0 and 3 are enough, as Bassline reads no others, and the loop
        // works on a copy, so chords stays as it was.
        chord[0][chord[0].size() - 1] -= 1;  // the bass plays its root an octave below the chord
        chord[3][chord[3].size() - 1] -= 1;
        low.push_back(chord);
    }
    song.AddNotes(bass, Bassline(low, "RORORORO"), 2, 0.5f, 0.55f);
    song.AddDrums(Drum::Kick, "x . . . x . . . x . . . x . . .", 1, 0.85f);
    // Written out for all eight bars so that the last can end on two soft extra hits that lead
    // back to the start.
    song.AddDrums(Drum::Snare,
                  Repeat(". . . . x . . . . . . . x . . .", 7) + ". . . . x . . . . . . . x . o o", 1, 0.4f);
    song.AddDrums(Drum::Hat, "o o x o o o x o o o x o o o x o", 1, 0.2f);
    // Falls on the same step as the closed hat's last accent in the bar.
    song.AddDrums(Drum::OpenHat, ". . . . . . . . . . . . . . x .", 1, 0.12f);
    return song.Render();
}

}  // namespace soundgen
