// A WAV sound as a shipped asset may hold it, damaged or made to hurt: every chunk is read within the bytes
// there are, nothing throws, and the result is either a sound the audio device can take (mono or stereo, a
// sample rate in range, whole frames, no longer than the cap) or a reason.

#include "engine/audio/WavReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size: a read past its end is AddressSanitizer's to see.
    const std::vector<uint8_t> bytes(data, data + size);
    engine::PcmSound sound;
    std::string error;
    bool read = false;
    fuzz::NoThrow("reading a WAV file", [&] { read = engine::WavReader::Parse(bytes, sound, error); });
    if (!read) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    FUZZ_CHECK(sound.channels == 1 || sound.channels == 2, "a sound is mono or stereo");
    FUZZ_CHECK(sound.sampleRate > 0 && sound.sampleRate <= engine::PcmSound::kMaxSampleRate,
               "the sample rate is in range");
    FUZZ_CHECK(sound.samples.size() % static_cast<size_t>(sound.channels) == 0, "whole frames only");
    FUZZ_CHECK(sound.samples.size() <= engine::PcmSound::kMaxSamples, "no longer than the cap");
    // One sample a byte at most (8-bit samples; 16-bit ones take two).
    FUZZ_CHECK(sound.samples.size() <= size, "no sample is made up");
    return 0;
}
