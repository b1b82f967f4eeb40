#pragma once
// Every sound of the game is rendered at one rate: CD rate keeps the bright square leads free of audible
// aliasing.

namespace soundgen {

inline constexpr int kSampleRate = 44100;

// Seconds to a whole number of samples, rounded to the nearest.
inline constexpr long ToSamples(double seconds) {
    return static_cast<long>(seconds * kSampleRate + 0.5);
}

}  // namespace soundgen
