/*
 * Decodes WAV and Ogg Vorbis files into 16-bit samples held in memory and gives them to the audio
 * device as a buffer on demand. Load picks the decoder by extension; both decoders end in
 * FromSamples, or log the failure and return null. The device buffer is remembered with the
 * session it was made in, so a clip can be used again after the session changes.
 */
#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavReader.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Audio";

std::string LowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    // A slash after the last dot means the dot belongs to a directory: "a.b/clip" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
    std::string ext = path.substr(dot + 1);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(kTag, path + ": cannot open the sound file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WavData wav;
    std::string error;
    if (!WavReader::Parse(bytes, wav, error)) {
        Log::Error(kTag, path + ": " + error);
        return nullptr;
    }
    return AudioClip::FromSamples(path, std::move(wav.samples), wav.channels, wav.sampleRate);
}

std::shared_ptr<AudioClip> LoadOgg(const std::string& path) {
    int channels = 0;
    int sampleRate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &sampleRate, &decoded);
    if (frames < 0 || !decoded) {
        Log::Error(kTag, path + ": not a readable Ogg Vorbis file");
        std::free(decoded);
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        Log::Error(kTag,
                   path + ": " + std::to_string(channels) + " channels (only mono and stereo are supported)");
        std::free(decoded);
        return nullptr;
    }
    // The decoder counts frames per channel, so 1000 stereo frames are 2000 values. Copying them
    // lets the C allocation be freed at once.
    std::vector<int16_t> samples(decoded,
                                 decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return AudioClip::FromSamples(path, std::move(samples), channels, sampleRate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string ext = LowerExtension(path);
    if (ext == "wav") return LoadWav(path);
    if (ext == "ogg") return LoadOgg(path);
    Log::Error(kTag, path + ": unknown sound format (expected .wav or .ogg)");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

// Channels and rate are raised to at least 1, so neither division is by zero. The later
// initialisers read the members, not the moved-from parameter, so samples_, channels_, sampleRate_
// and frames_ must be declared in that order of need. For example, 88200 stereo samples at 44100
// Hz give 44100 frames and a length of 1 second.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(static_cast<int>(samples_.size() / static_cast<size_t>(channels_))),
      length_(static_cast<float>(frames_) / static_cast<float>(sampleRate_)) {}

AudioClip::~AudioClip() {
    AudioDevice::DeleteBuffer(buffer_, bufferGeneration_);
}

unsigned AudioClip::alBuffer() const {
    if (AudioDevice::isNull()) return 0;
    // A buffer from an earlier session is replaced, not reused. If creation yields 0, the next
    // call tries again.
    if (buffer_ == 0 || bufferGeneration_ != AudioDevice::session()) {
        buffer_ = AudioDevice::CreateBuffer(*this);
        bufferGeneration_ = AudioDevice::session();
    }
    return buffer_;
}

}  // namespace engine
