/*
 * Turns a sound file into a shared clip: the extension picks the reader, the whole file is read
 * and decoded, and the samples are moved into the clip. The clip keeps those samples for its whole
 * life, because its OpenAL buffer dies with the device session and has to be filled from them
 * again in the next one.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/BoundedFile.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Audio";

// A slash after the last dot means the dot belongs to a directory, so "a/Horn.OGG" gives "ogg" but
// "pack.v2/horn" gives an empty string, which Load refuses.
std::string LowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
    std::string ext = path.substr(dot + 1);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

using Reader = bool (*)(std::span<const uint8_t>, PcmSound&, std::string&);

// Reads the file whole (within the size a sound may have) and decodes it; a problem is logged with the path
// and gives null, which plays as silence.
std::shared_ptr<AudioClip> LoadWith(Reader read, const std::string& path) {
    std::string error;
    const auto bytes = BoundedFile::Read(path, PcmSound::kMaxFileBytes, error);
    if (!bytes) {
        Log::Error(kTag, path + ": the sound file " + error);
        return nullptr;
    }
    PcmSound sound;
    if (!read(*bytes, sound, error)) {
        Log::Error(kTag, path + ": " + error);
        return nullptr;
    }
    return AudioClip::FromSamples(path, std::move(sound.samples), sound.channels, sound.sampleRate);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string ext = LowerExtension(path);
    if (ext == "wav") return LoadWith(WavReader::Parse, path);
    if (ext == "ogg") return LoadWith(OggReader::Parse, path);
    Log::Error(kTag, path + ": unknown sound format (expected .wav or .ogg)");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

// Members initialize in the header's order, so frames_ and length_ must stay declared after what
// they divide. The minimum of 1 prevents division by zero. 88200 stereo samples at 44100 give
// 44100 frames and 1 second; an incomplete last frame is not counted.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(static_cast<int>(samples_.size() / static_cast<size_t>(channels_))),
      length_(static_cast<float>(frames_) / static_cast<float>(sampleRate_)) {}

AudioClip::~AudioClip() {
    // Does nothing for 0 or for a buffer of an earlier session, whose number may now name another
    // clip's buffer.
    AudioDevice::DeleteBuffer(buffer_, bufferGeneration_);
}

unsigned AudioClip::alBuffer() const {
    if (AudioDevice::isNull()) return 0;
    // A failed upload leaves 0, so the next call tries again.
    if (buffer_ == 0 || bufferGeneration_ != AudioDevice::session()) {
        buffer_ = AudioDevice::CreateBuffer(*this);
        bufferGeneration_ = AudioDevice::session();
    }
    return buffer_;
}

}  // namespace engine
