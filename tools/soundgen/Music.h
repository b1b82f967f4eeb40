#pragma once
// The two music loops: "Openning" for the menus, "InGame" for the race.

#include "tools/soundgen/Tape.h"

namespace soundgen {

class Music {
  public:
    // Plucky and bright, C major, 128 bpm, eight bars (15 s).
    static Tape Openning();
    // Faster and driving, A minor, 152 bpm, eight bars (12.6 s).
    static Tape InGame();
};

}  // namespace soundgen
