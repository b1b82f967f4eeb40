#pragma once
// The one random generator of the game. Every draw goes through it so that a seed replays a race exactly.

#include <cstdint>
#include <random>
#include <string>

namespace engine {

class Random {
  public:
    // Reseeds the generator; the same seed gives the same sequence of draws.
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    // Integer draw from [a, b): b is never returned. Returns a when b <= a.
    static int Range(int a, int b);
    // Float draw from [a, b]: both ends can be returned.
    static float Range(float a, float b);
    // Float draw from [0, 1].
    static float Value();
    // A version-4 GUID in its 36-character text form, drawn from the generator.
    static std::string NewGuid();

    static std::mt19937_64& Generator();
};

}  // namespace engine
