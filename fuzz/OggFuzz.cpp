// An Ogg Vorbis sound as a shipped asset may hold it, damaged or made to hurt: decoding never crashes, never
// leaks, never throws, and ends either with a sound the audio device can take (mono or stereo, a sample rate
// in range, whole frames, no longer than the cap) or with a reason.

#include "engine/audio/OggReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PcmSound sound;
    std::string error;
    bool read = false;
    fuzz::NoThrow("decoding an Ogg file", [&] {
        read = engine::OggReader::Parse({data, size}, sound, error);
    });
    if (!read) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    FUZZ_CHECK(sound.channels == 1 || sound.channels == 2, "a sound is mono or stereo");
    FUZZ_CHECK(sound.sampleRate > 0 && sound.sampleRate <= engine::PcmSound::kMaxSampleRate,
               "the sample rate is in range");
    FUZZ_CHECK(sound.samples.size() % static_cast<size_t>(sound.channels) == 0, "whole frames only");
    FUZZ_CHECK(sound.samples.size() <= engine::PcmSound::kMaxSamples, "no longer than the cap");
    return 0;
}
