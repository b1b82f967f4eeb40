#pragma once
// Reads Ogg Vorbis files (libvorbisfile) into 16-bit samples, mono or stereo. The stream is decoded from
// memory in one pass: a damaged page or packet ends the read with an error, never the program, and a stream
// whose format changes midway or that would decode past PcmSound's limits is refused.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/PcmSound.h"

namespace engine {

class OggReader {
  public:
    // Parses a whole file's bytes. On failure returns false and says why in `error`.
    static bool Parse(std::span<const uint8_t> bytes, PcmSound& out, std::string& error);
};

}  // namespace engine
