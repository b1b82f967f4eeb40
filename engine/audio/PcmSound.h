#pragma once
// PcmSound: a decoded sound, signed 16-bit samples, and the limits every sound reader holds a file to.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PcmSound {
    std::vector<int16_t> samples;  // interleaved, frames × channels
    int channels = 0;
    int sampleRate = 0;

    // The longest sound a reader decodes: 32 Mi samples (64 MB), over six minutes of 44.1 kHz stereo. A
    // damaged or hostile file that claims more is refused rather than decoded into gigabytes.
    static constexpr size_t kMaxSamples = size_t{1} << 25;
    static constexpr int kMaxSampleRate = 192000;
    // What a sound file may weigh on disk before it is read at all.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
};

}  // namespace engine
