#pragma once
// The sound effects. Each returns raw samples; the catalogue sets their loudness and fades their ends.

#include <vector>

namespace soundgen {

class Effects {
  public:
    // A soft tick for buttons.
    static std::vector<float> Click();
    // A whoosh as the rider leaps; variant 0, 1 or 2.
    static std::vector<float> Throw(int variant);
    // A cluck and a thump as the rider lands on an animal; variant 0, 1 or 2.
    static std::vector<float> Catch(int variant);
    // A tone falling away as the rider drops off the track.
    static std::vector<float> Fall();
    // A short, sad descending jingle.
    static std::vector<float> Lose();
    // A rising fanfare.
    static std::vector<float> Win();
    // A short bright beep for each number of the start's countdown.
    static std::vector<float> Count();
    // The start: the countdown's beep an octave up, held longer.
    static std::vector<float> Go();
    // A hen's alarmed double squawk: the ridden animal has turned wild.
    static std::vector<float> Wild();
};

}  // namespace soundgen
