/*
 * Turns a RIFF WAVE file held in memory into 16-bit samples by walking its chunks. The fmt chunk
 * has to precede the data chunk, since it sets the channels and bit width by which the data is
 * decoded. The first data chunk ends the walk, and other chunks are stepped over. Channels and
 * rate go straight into the output, so a failed parse may leave them changed.
 */
#include "engine/audio/WavReader.h"

#include <cstring>

namespace engine {
namespace {

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
    // fit when shifted by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavReader::Parse(std::span<const uint8_t> bytes, PcmSound& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    int bits = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter tail is ignored. A 5-byte chunk at 12 puts the next
    // one at 12 + 8 + 5 + 1 = 26.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        const uint8_t* body = chunk + 8;
        size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the body, hence the minimum of 16.
            if (size < 16 || size > available) {
                error = "fmt chunk too short";
                return false;
            }
            uint16_t format = ReadU16(body);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
            if (format == kFormatExtensible && size >= 26) format = ReadU16(body + 24);
            if (format != kFormatPcm) {
                error = "sample format " + std::to_string(format) + " is not PCM";
                return false;
            }
            out.channels = ReadU16(body + 2);
            out.sampleRate = static_cast<int>(ReadU32(body + 4));
            bits = ReadU16(body + 14);
            if (out.channels != 1 && out.channels != 2) {
                error = std::to_string(out.channels) + " channels (only mono and stereo are supported)";
                return false;
            }
            if (bits != 8 && bits != 16) {
                error = std::to_string(bits) + "-bit samples (only 8 and 16 bit are supported)";
                return false;
            }
            // A stored rate above the int range has turned negative in the cast and is refused
            // here as well.
            if (out.sampleRate <= 0 || out.sampleRate > PcmSound::kMaxSampleRate) {
                error = "sample rate " + std::to_string(out.sampleRate);
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the fmt chunk";
                return false;
            }
            if (size > available) {
                error = "data chunk is cut short (" + std::to_string(available) + " of " +
                        std::to_string(size) + " bytes)";
                return false;
            }
            size_t bytesPerSample = static_cast<size_t>(bits / 8);
            // A 10-byte chunk of 16-bit stereo gives 5 samples, cut to 4 below. The width is 8 or
            // 16 by now, so the divisor is 1 or 2.
            size_t count = size / bytesPerSample;
            count -= count % static_cast<size_t>(out.channels);  // whole frames only
            if (count > PcmSound::kMaxSamples) {
                error = "longer than " + std::to_string(PcmSound::kMaxSamples) + " samples";
                return false;
            }
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                if (bits == 8)
                    out.samples[i] = static_cast<int16_t>((static_cast<int>(body[i]) - 128) * 256);
                else
                    out.samples[i] = static_cast<int16_t>(ReadU16(body + 2 * i));
            }
            return true;
        }
        // Chunks are padded to an even size.
        pos += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    // Also reached when a skipped chunk claims more bytes than remain, which moves the position
    // past the end.
    error = haveFormat ? "no data chunk" : "no fmt chunk";
    return false;
}

}  // namespace engine
