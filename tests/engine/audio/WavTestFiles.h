/*
 * Builds WAV bytes from the inside out: little-endian numbers go into chunk bodies, bodies into
 * chunks, and chunks into a RIFF wrapper. The functions append to or return plain byte vectors, so
 * a test can stop at one of these levels and put in something unusual. Sizes are worked out from
 * the bytes present unless a caller declares another.
 */
#pragma once
// Builds small WAV files in memory for the audio tests.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace wavtest {

// Writes the low byte first and drops bits above the lowest 16. PutU32 relies on that order by
// sending its low half first.
inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// UINT32_MAX means "use the body's real size"; another value makes the chunk claim a length it
// doesn't have. The pad byte after an odd body is not counted in the size, as RIFF requires. The
// id must have at least four characters.
inline void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body,
                     uint32_t declaredSize = UINT32_MAX) {
    out.insert(out.end(), id, id + 4);
    PutU32(out, declaredSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declaredSize);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
}

inline std::vector<uint8_t> FmtBody(uint16_t format, int channels, int rate, int bits) {
    std::vector<uint8_t> b;
    PutU16(b, format);
    PutU16(b, static_cast<uint32_t>(channels));
    PutU32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz in 8-bit stereo gives 44100 and 2.
    PutU32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    PutU16(b, static_cast<uint32_t>(channels * bits / 8));
    PutU16(b, static_cast<uint32_t>(bits));
    return b;
}

inline std::vector<uint8_t> Riff(const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size covers the "WAVE" tag but not the first 8 bytes. Mono16(4, 8000) has 24 bytes
    // of fmt chunk and 16 of data chunk, so it stores 44 in a 52-byte file.
    PutU32(out, static_cast<uint32_t>(chunks.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// A 16-bit mono PCM file of `frames` samples counting up from 0.
inline std::vector<uint8_t> Mono16(int frames, int rate) {
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i)
        PutU16(data, static_cast<uint16_t>(i));
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(1, 1, rate, 16));
    PutChunk(chunks, "data", data);
    return Riff(chunks);
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavtest
