#pragma once
// Reads RIFF WAVE files with PCM samples (8-bit unsigned or 16-bit signed, mono or stereo) into 16-bit
// samples. Every chunk is checked against the bytes there are before it is read, and a sound past
// PcmSound's limits is refused.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmSound.h"

namespace engine {

class WavReader {
  public:
    // Parses a whole file's bytes. On failure returns false and says why in `error`.
    static bool Parse(std::span<const uint8_t> bytes, PcmSound& out, std::string& error);
};

}  // namespace engine
