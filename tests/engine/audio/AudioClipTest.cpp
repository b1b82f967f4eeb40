// Reading WAV files, loading clips from disk, and what a bad sound file does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/WavTestFiles.h"

using namespace engine;
using namespace wavtest;

namespace {

// Feeds WavReader::Parse byte buffers assembled in memory and AudioClip::Load files written to a
// temporary directory. The helpers at the top turn chunk ids and bodies into a complete RIFF file,
// so a case spells out just the bytes it is about. Good input is judged by the decoded channels,
// rate and samples. Bad input must give false and a telling error text from the reader, and a null
// clip plus a logged error naming the path from the loader.
std::vector<uint8_t> WithChunks(std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> list) {
    std::vector<uint8_t> chunks;
    for (auto& [id, body] : list)
        PutChunk(chunks, id, body);
    return Riff(chunks);
}

// Appends the extension to the 16 basic bytes, giving a 40-byte body. The size field says 22
// because 2 bytes of valid bits, 4 of channel mask and a 16-byte GUID follow it. The real sample
// format is the first two bytes of that GUID, since the format tag itself says no more than
// "extensible".
std::vector<uint8_t> Extensible(uint16_t subFormat) {
    std::vector<uint8_t> b = FmtBody(0xFFFE, 1, 8000, 16);
    PutU16(b, 22);  // extension size
    PutU16(b, 16);  // valid bits
    PutU32(b, 4);   // channel mask
    PutU16(b, subFormat);
    b.resize(b.size() + 14, 0);  // rest of the sub-format GUID
    return b;
}

}  // namespace

TEST(WavReader, ReadsPcmLayouts) {
    PcmSound wav;
    std::string error;

    ASSERT_TRUE(WavReader::Parse(Mono16(4, 8000), wav, error)) << error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 8000);
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{0, 1, 2, 3}));

    // 8-bit samples are unsigned around 128; stereo frames interleave left and right. An odd-sized chunk
    // before the data is padded to an even size.
    auto stereo8 =
        WithChunks({{"fmt ", FmtBody(1, 2, 22050, 8)}, {"LIST", {1, 2, 3}}, {"data", {0, 128, 255, 128}}});
    ASSERT_TRUE(WavReader::Parse(stereo8, wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{-32768, 0, 32512, 0}));

    auto extensible = WithChunks({{"fmt ", Extensible(1)}, {"data", {0x34, 0x12}}});
    ASSERT_TRUE(WavReader::Parse(extensible, wav, error)) << error;
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{0x1234}));
}

TEST(WavReader, RejectsWhatItCannotPlay) {
    std::vector<uint8_t> truncated;
    {
        std::vector<uint8_t> chunks;
        PutChunk(chunks, "fmt ", FmtBody(1, 1, 8000, 16));
        PutChunk(chunks, "data", {0, 0, 0, 0}, 400);
        truncated = Riff(chunks);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"other RIFF", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
        {"float samples", WithChunks({{"fmt ", FmtBody(3, 1, 8000, 32)}, {"data", {0, 0, 0, 0}}}), "not PCM"},
        {"extensible float", WithChunks({{"fmt ", Extensible(3)}, {"data", {0, 0}}}), "not PCM"},
        {"24-bit", WithChunks({{"fmt ", FmtBody(1, 1, 8000, 24)}, {"data", {0, 0, 0}}}), "24-bit"},
        {"surround", WithChunks({{"fmt ", FmtBody(1, 6, 8000, 16)}, {"data", {}}}), "6 channels"},
        {"ultrasonic rate", WithChunks({{"fmt ", FmtBody(1, 1, 400000, 16)}, {"data", {0, 0}}}),
         "sample rate"},
        {"no data", WithChunks({{"fmt ", FmtBody(1, 1, 8000, 16)}}), "no data chunk"},
        {"no fmt", WithChunks({{"data", {0, 0}}}), "data chunk before the fmt chunk"},
        {"cut short", truncated, "cut short"},
    };
    for (const Case& c : cases) {
        PcmSound wav;
        std::string error;
        EXPECT_FALSE(WavReader::Parse(c.bytes, wav, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A data chunk of more samples than a sound may have is refused, not decoded (8-bit: one byte a sample).
TEST(WavReader, RefusesASoundPastTheLengthCap) {
    std::vector<uint8_t> chunks;
    PutChunk(chunks, "fmt ", FmtBody(1, 1, 8000, 8));
    PutChunk(chunks, "data", std::vector<uint8_t>(PcmSound::kMaxSamples + 2, 128));
    PcmSound wav;
    std::string error;
    EXPECT_FALSE(WavReader::Parse(Riff(chunks), wav, error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
    EXPECT_TRUE(wav.samples.empty());
}

// Gives each test its own directory and removes it with its contents afterwards. The process id
// and the test name are both part of the directory name, so tests running in parallel processes
// don't delete each other's files.
struct ClipFiles : ::testing::Test {
    ClipFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("herd_audio_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    ~ClipFiles() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(ClipFiles, LoadsWavWithItsLength) {
    // The upper-case extension is deliberate: the loader has to recognise it as WAV. 4000 frames
    // at 8000 Hz last 0.5 s.
    WriteFile(Path("half.WAV"), Mono16(4000, 8000));
    auto clip = AudioClip::Load(Path("half.WAV"));
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frames(), 4000);
    EXPECT_EQ(clip->frequency(), 8000);
}

TEST_F(ClipFiles, LoadsOgg) {
    std::filesystem::copy_file(std::string(HERD_SOURCE_DIR) + "/fuzz/corpus/ogg/stereo.ogg",
                               Path("tone.ogg"));
    auto clip = AudioClip::Load(Path("tone.ogg"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 2205);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

// Whatever is where a sound should be, the game goes on in silence and the log names the file: a damaged
// Ogg (the 544-byte one crashed the game at start), a FIFO (reading it would wait for ever), an endless
// device, a folder.
TEST_F(ClipFiles, BadFilesAreLoggedWithTheirPathAndGiveNull) {
    WriteFile(Path("noise.ogg"), std::vector<uint8_t>(256, 0x5A));
    WriteFile(Path("text.wav"), {'h', 'e', 'l', 'l', 'o'});
    WriteFile(Path("sound.mp3"), Mono16(10, 8000));
    std::filesystem::copy_file(std::string(HERD_SOURCE_DIR) + "/fuzz/corpus/ogg/damaged-544.ogg",
                               Path("damaged.ogg"));
    ASSERT_EQ(::mkfifo(Path("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero.ogg"));
    std::filesystem::create_directory(Path("folder.wav"));
    for (const char* name : {"noise.ogg", "text.wav", "sound.mp3", "missing.wav", "missing.ogg",
                             "damaged.ogg", "pipe.wav", "zero.ogg", "folder.wav"}) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::Load(Path(name))) << name;
        EXPECT_TRUE(log.HasError(Path(name))) << log.Text();
    }
}
