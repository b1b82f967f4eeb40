#pragma once
// White noise from a fixed seed, so every build writes the same files.

#include <cstdint>

namespace soundgen {

class Noise {
  public:
    explicit Noise(uint32_t seed = 1) : state_(seed == 0 ? 1 : seed) {}

    // One sample in [-1, 1].
    float Next();

  private:
    uint32_t state_;
};

}  // namespace soundgen
