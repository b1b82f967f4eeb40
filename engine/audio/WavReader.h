#pragma once
// Reads RIFF WAVE files with PCM samples (8-bit unsigned or 16-bit signed, mono or stereo) into 16-bit
// samples.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int sampleRate = 0;
};

class WavReader {
  public:
    // Parses a whole file's bytes. On failure returns false and says why in `error`.
    static bool Parse(std::span<const uint8_t> bytes, WavData& out, std::string& error);
};

}  // namespace engine
