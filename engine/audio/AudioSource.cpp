/*
 * Moves one sound between stopped, playing and paused, on a pooled OpenAL voice when one can be
 * had and on its own clock otherwise. Play joins the device's active list and asks for a voice;
 * AdvancePlayback then runs from the device's update until the sound ends and Stop gives the voice
 * back and leaves the list. While voice_ is nonzero OpenAL holds the position and time_ may be
 * stale, so code that needs the position goes through time().
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"

namespace engine {

// The voice, list slot, state and position are left at their defaults, so two sources never hold
// one voice or slot; the clip itself is shared.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      spatial_(other.spatial_) {}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_ || (gameObject() && gameObject()->isTemplate())) return;
    if (state_ == State::Paused) {
        UnPause();
        return;
    }
    if (state_ == State::Playing) time_ = 0.0f;
    // A position at the very end would finish at once: after SetTime(2) on a 2-second clip, Play
    // starts from 0.
    if (time_ >= clip_->length()) time_ = 0.0f;
    state_ = State::Playing;
    // A restart keeps its slot; a second entry would advance the source twice a frame.
    if (activeSlot_ < 0) AudioDevice::AddActive(this);
    StartVoice();
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0f;
    ReleaseVoice();
    AudioDevice::RemoveActive(this);
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    time_ = time();
    state_ = State::Paused;
    if (voice_) alSourcePause(voice_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (voice_) alSourcePlay(voice_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) alSourcef(voice_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::max(pitch, 0.0f);
    if (voice_) alSourcef(voice_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetSpatial(bool spatial) {
    spatial_ = spatial;
    if (voice_) ApplyPosition();
}

float AudioSource::time() const {
    if (!voice_) return time_;
    ALfloat offset = 0.0f;
    alGetSourcef(voice_, AL_SEC_OFFSET, &offset);
    return offset;
}

void AudioSource::SetTime(float seconds) {
    float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
    if (voice_) alSourcef(voice_, AL_SEC_OFFSET, time_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::AdvancePlayback(float realDt) {
    if (state_ != State::Playing) return;
    if (voice_) {
        ALint alState = AL_STOPPED;
        alGetSourcei(voice_, AL_SOURCE_STATE, &alState);
        if (alState == AL_STOPPED) {
            Stop();  // the clip has played to its end
            return;
        }
        if (spatial_) ApplyPosition();
        return;
    }
    float length = clip_ ? clip_->length() : 0.0f;
    // With a 1-second looping clip at pitch 2, a 0.1 s frame takes 0.9 to 1.1, which wraps to 0.1
    // so the overshoot is kept.
    time_ += realDt * pitch_;
    if (time_ < length) return;
    if (loop_ && length > 0.0f)
        time_ = std::fmod(time_, length);
    else
        Stop();
}

void AudioSource::DropVoice() {
    if (!voice_) return;
    // Read before voice_ is cleared, since time() asks OpenAL only while there is a voice.
    time_ = time();
    voice_ = 0;  // the device deletes every voice as it closes
}

void AudioSource::StartVoice() {
    if (!voice_) voice_ = AudioDevice::AcquireVoice();
    if (!voice_) return;  // null device, or out of voices: the source keeps its own clock
    unsigned buffer = clip_->alBuffer();
    if (!buffer) {
        // The source stays Playing without a voice, so its own clock takes over.
        ReleaseVoice();
        return;
    }
    // A restart reuses a voice that may still be playing, and OpenAL refuses a new buffer on a
    // playing source.
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
    ApplySettings();
    alSourcef(voice_, AL_SEC_OFFSET, time_);
    alSourcePlay(voice_);
}

void AudioSource::ReleaseVoice() {
    if (!voice_) return;
    AudioDevice::ReleaseVoice(voice_);
    voice_ = 0;
}

void AudioSource::ApplySettings() const {
    alSourcef(voice_, AL_GAIN, volume_);
    alSourcef(voice_, AL_PITCH, pitch_);
    alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    ApplyPosition();
}

void AudioSource::ApplyPosition() const {
    if (!spatial_ || !transform()) {
        // Relative to the listener at its own position: plain 2D playback.
        alSourcei(voice_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return;
    }
    glm::vec3 p = transform()->position();
    alSourcei(voice_, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(voice_, AL_POSITION, p.x, p.y, -p.z);  // OpenAL's -z is the world's +z
}

}  // namespace engine
