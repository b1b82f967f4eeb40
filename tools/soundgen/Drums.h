#pragma once
// The drum kit, built from sine sweeps and filtered noise the way the old sound chips did it.

#include <cstdint>
#include <vector>

namespace soundgen {

enum class Drum { Kick, Snare, Hat, OpenHat };

class Drums {
  public:
    // One hit at full velocity; seed varies the noise from hit to hit.
    static std::vector<float> Hit(Drum drum, uint32_t seed);

    static std::vector<float> Kick();
    static std::vector<float> Snare(uint32_t seed);
    static std::vector<float> Hat(float seconds, uint32_t seed);
};

}  // namespace soundgen
