/*
 * Checks the WAV encoder at three levels: the bytes of a whole encoded file, the conversion of
 * single samples, and the file written to disk. The small readers decode fields at fixed offsets
 * independently of the writer, so the header is compared with literal values. The disk test then
 * only needs to compare the file with Encode's result, and to see that a failed write throws an
 * error naming the path.
 */
#include "tests/support/TempFolder.h"
#include "tools/soundgen/WavWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace soundgen {
namespace {

// Little-endian: the bytes 0x22 0x56 0 0 give 34 + 86 * 256 = 22050. The top byte is widened to
// unsigned before the shift, since 128 or more shifted by 24 would not fit a signed int. There is
// no bounds check here, so callers make sure of the size first.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

TEST(WavWriter, WritesAMono16BitPcmHeaderThenLittleEndianSamples) {
    const std::vector<uint8_t> wav = WavWriter::Encode({0.0f, 1.0f, -1.0f}, 22050);
    // A 44-byte header and three samples of two bytes. It is an assertion because the reads below
    // go up to byte 49.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 50 - 8 = 42.
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u);  // PCM
    EXPECT_EQ(U16(wav, 22), 1u);  // mono
    EXPECT_EQ(U32(wav, 24), 22050u);
    EXPECT_EQ(U32(wav, 28), 44100u);  // bytes per second
    EXPECT_EQ(U16(wav, 32), 2u);      // bytes per frame
    EXPECT_EQ(U16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 6u);
    EXPECT_EQ(static_cast<int16_t>(U16(wav, 44)), 0);
    EXPECT_EQ(static_cast<int16_t>(U16(wav, 46)), 32767);
    // Full scale is symmetric: -1 gives -32767, so -32768 is not used.
    EXPECT_EQ(static_cast<int16_t>(U16(wav, 48)), -32767);
}

TEST(WavWriter, RoundsAndClampsSamplesToSixteenBits) {
    struct Case {
        float sample;
        int16_t pcm;
    };
    // The scale is 32767: 0.5 gives 16383.5, which rounds to 16384 where truncation would give
    // 16383, and 1e-5 gives about 0.33, which rounds to 0. Samples beyond full scale are held at
    // the limit and do not wrap round.
    const Case cases[] = {
        {0.0f, 0}, {0.5f, 16384}, {-0.5f, -16384}, {1e-5f, 0}, {1.0f, 32767}, {1.5f, 32767}, {-7.0f, -32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WavWriter::ToPcm(c.sample), c.pcm) << "sample " << c.sample;
}

TEST(WavWriter, WritesTheEncodedBytesToDiskAndNamesAPathItCannotWrite) {
    // The process id keeps test processes running at the same time from writing the same file.
    const std::filesystem::path path = test_support::ProcessTempFolder().path() /
                                       ("herd_wavwriter_test_" + std::to_string(::getpid()) + ".wav");
    const std::vector<float> samples = {0.25f, -0.25f, 0.75f};
    WavWriter::Write(path, samples, 44100);
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, WavWriter::Encode(samples, 44100));
    std::filesystem::remove(path);

    // The parent folder is not created, so opening the file must fail.
    const std::filesystem::path missing =
        test_support::ProcessTempFolder().path() / "herd_no_such_dir" / "x.wav";
    try {
        WavWriter::Write(missing, samples, 44100);
        FAIL() << "writing into a missing folder should throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("herd_no_such_dir"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace soundgen
