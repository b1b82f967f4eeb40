#pragma once
// Writes mono 16-bit PCM WAV files: the plain RIFF layout every audio loader reads.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

class WavWriter {
  public:
    // The whole file in memory: a 44-byte header, then the samples clamped to [-1, 1] and rounded to 16 bits.
    static std::vector<uint8_t> Encode(const std::vector<float>& samples, int sampleRate);
    // Throws std::runtime_error naming the path if the file cannot be written.
    static void Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

    static int16_t ToPcm(float sample);
};

}  // namespace soundgen
