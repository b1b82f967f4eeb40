#pragma once
// AudioClip: a sound held in memory as signed 16-bit PCM, loaded from a WAV or OGG file and shared between
// the sources that play it. With a real audio device open, the clip uploads itself into one OpenAL buffer the
// first time it is played; in null mode it is only its samples and length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Loads a .wav (RIFF PCM, 8 or 16 bit, mono or stereo) or .ogg (Vorbis) file, a regular file within
    // PcmSound's limits. A missing or bad file is logged with its path and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip from samples made in code; `samples` holds frames × channels interleaved values.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate);

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }  // frames per second
    int frames() const { return frames_; }
    float length() const { return length_; }  // seconds
    const std::vector<int16_t>& samples() const { return samples_; }

    // The OpenAL buffer, created on first use while a real device is open; 0 in null mode.
    unsigned alBuffer() const;

  private:
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
    int frames_;
    float length_;
    mutable unsigned buffer_ = 0;
    mutable int bufferGeneration_ = 0;  // the device session the buffer belongs to
};

}  // namespace engine
