// Reading Ogg Vorbis: the seeds of the Ogg fuzz program are small real files (a mono and a stereo tone, and a
// damaged 544-byte file that used to crash the game at start), read here as the game reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/OggReader.h"

using engine::OggReader;
using engine::PcmSound;

namespace {

std::vector<uint8_t> Seed(const char* name) {
    std::ifstream in(std::string(HERD_SOURCE_DIR) + "/fuzz/corpus/ogg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(OggReader, DecodesMonoAndStereoToTheSample) {
    struct Case {
        const char* file;
        int channels;
        int rate;
        size_t frames;
    };
    for (const Case& c : {Case{"mono.ogg", 1, 8000, 800}, Case{"stereo.ogg", 2, 22050, 2205}}) {
        SCOPED_TRACE(c.file);
        const auto bytes = Seed(c.file);
        ASSERT_FALSE(bytes.empty());
        PcmSound sound;
        std::string error;
        ASSERT_TRUE(OggReader::Parse(bytes, sound, error)) << error;
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.sampleRate, c.rate);
        EXPECT_EQ(sound.samples.size(), c.frames * static_cast<size_t>(c.channels));
        // A tone, not silence: the decoder really ran.
        int peak = 0;
        for (int16_t s : sound.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000);
    }
}

TEST(OggReader, RefusesDamagedFilesWithAReason) {
    const auto mono = Seed("mono.ogg");
    const auto stereo = Seed("stereo.ogg");
    std::vector<uint8_t> chained = mono;
    chained.insert(chained.end(), stereo.begin(), stereo.end());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "empty"},
        {"noise", std::vector<uint8_t>(256, 0x5A), "not an Ogg Vorbis file"},
        {"headers cut short", {mono.begin(), mono.begin() + 100}, ""},
        {"damaged 544 bytes", Seed("damaged-544.ogg"), ""},
        {"mono, then a stereo link", chained, "format changes midway"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcmSound sound;
        std::string error;
        EXPECT_FALSE(OggReader::Parse(c.bytes, sound, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
