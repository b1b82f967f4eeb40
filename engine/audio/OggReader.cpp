/*
 * Decodes an Ogg Vorbis file held in memory into interleaved 16-bit samples through vorbisfile.
 * Parse opens the stream over a Cursor, which ReadBytes advances as vorbisfile asks for data, then
 * drains ov_read block by block into the output. CheckFormat vets the format before decoding and
 * again whenever the section changes, and Problem turns vorbisfile's codes into error text. The
 * output fills as decoding goes on, so a failure midway leaves a partial sound in it.
 */
#include "engine/audio/OggReader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// The bytes vorbisfile reads from, with its place in them.
struct Cursor {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Follows fread: the result counts whole items, not bytes. With 10 bytes left and a size of 4, at
// most 2 items are copied and the last 2 bytes stay unread. A result of 0 tells vorbisfile that
// the data has ended.
size_t ReadBytes(void* into, size_t size, size_t count, void* source) {
    auto& cursor = *static_cast<Cursor*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (cursor.bytes.size() - cursor.pos) / size);
    if (items == 0) return 0;
    std::memcpy(into, cursor.bytes.data() + cursor.pos, items * size);
    cursor.pos += items * size;
    return items;
}

// Read in one pass, as a stream that cannot seek: vorbisfile then never searches the file for its links.
constexpr ov_callbacks kStream = {ReadBytes, nullptr, nullptr, nullptr};

std::string Problem(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "a Vorbis version this game cannot read";
        case OV_EBADHEADER:
            return "damaged Vorbis headers";
        case OV_EBADLINK:
            return "damaged Vorbis stream";
        case OV_EREAD:
            return "cut short";
        default:
            return "not a readable Ogg Vorbis file (error " + std::to_string(code) + ")";
    }
}

// The open decoder, cleared on every way out.
struct Decoder {
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        if (open) ov_clear(&file);
    }
};

bool CheckFormat(const vorbis_info* info, std::string& error) {
    if (!info) {
        error = "damaged Vorbis stream";
        return false;
    }
    if (info->channels != 1 && info->channels != 2) {
        error = std::to_string(info->channels) + " channels (only mono and stereo are supported)";
        return false;
    }
    // The rate is a long; the upper limit also ensures that Parse's cast to int loses nothing.
    if (info->rate <= 0 || info->rate > PcmSound::kMaxSampleRate) {
        error = "sample rate " + std::to_string(info->rate);
        return false;
    }
    return true;
}

}  // namespace

bool OggReader::Parse(std::span<const uint8_t> bytes, PcmSound& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    // Declared before the decoder and so destroyed after it: vorbisfile keeps this address as its
    // data source.
    Cursor cursor{bytes};
    Decoder decoder;
    const int opened = ov_open_callbacks(&cursor, &decoder.file, nullptr, 0, kStream);
    if (opened != 0) {
        // A failed open has cleared the decoder itself.
        error = Problem(opened);
        return false;
    }
    decoder.open = true;
    const vorbis_info* first = ov_info(&decoder.file, -1);
    if (!CheckFormat(first, error)) return false;
    out.channels = first->channels;
    out.sampleRate = static_cast<int>(first->rate);
    out.samples.clear();

    char block[8192];
    int section = 0;
    // Matches no section, so the first block goes through the format check too.
    int lastSection = -1;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result is in bytes: 4096 of them are
        // 2048 samples.
        const long got = ov_read(&decoder.file, block, sizeof block, 0, 2, 1, &section);
        if (got == 0) break;           // the end of the stream
        if (got == OV_HOLE) continue;  // a lost page: the sound skips, and decoding goes on
        if (got < 0) {
            error = Problem(static_cast<int>(got));
            return false;
        }
        if (section != lastSection) {
            // A chained file: every link must sound as the first one does.
            const vorbis_info* link = ov_info(&decoder.file, -1);
            if (!CheckFormat(link, error)) return false;
            if (link->channels != out.channels || link->rate != out.sampleRate) {
                error = "the format changes midway";
                return false;
            }
            lastSection = section;
        }
        const size_t count = static_cast<size_t>(got) / sizeof(int16_t);
        // Tested before the vector grows, so it never holds more than the limit.
        if (out.samples.size() + count > PcmSound::kMaxSamples) {
            error = "longer than " + std::to_string(PcmSound::kMaxSamples) + " samples";
            return false;
        }
        const size_t at = out.samples.size();
        out.samples.resize(at + count);
        std::memcpy(out.samples.data() + at, block, count * sizeof(int16_t));
    }
    // Keeps whole frames only: 5 stereo samples become 4. CheckFormat has limited the divisor to 1
    // or 2.
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
    return true;
}

}  // namespace engine
