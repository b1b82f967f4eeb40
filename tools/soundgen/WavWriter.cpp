/*
 * Builds a complete WAV file in memory, then writes it in one call. Encode emits the header fields
 * in file order through the Put helpers, followed by each sample as ToPcm converts it.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace soundgen {

namespace {

// WAV is little-endian whatever the host is, so bytes are written one by one.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (const char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

int16_t WavWriter::ToPcm(float sample) {
    // Clamping must precede the scaling, or the result might not fit 16 bits: 1.5 becomes 1.0,
    // then 32767. The scale is symmetric, so -1.0 gives -32767.
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

std::vector<uint8_t> WavWriter::Encode(const std::vector<float>& samples, int sampleRate) {
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 36 of header plus the samples. For 100 samples that is
    // 236, in a file of 244 bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, 88200 at 44100 Hz; the next two fields are bytes per frame and bits per
    // sample.
    PutU32(out, static_cast<uint32_t>(sampleRate) * kChannels * kBytesPerSample);
    PutU16(out, kChannels * kBytesPerSample);
    PutU16(out, 8 * kBytesPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const float s : samples)
        PutU16(out, static_cast<uint16_t>(ToPcm(s)));
    return out;
}

void WavWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    const std::vector<uint8_t> bytes = Encode(samples, sampleRate);
    // Binary mode stops Windows from expanding bytes that look like newlines.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace soundgen
