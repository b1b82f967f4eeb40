#pragma once
// AudioSource: plays an AudioClip on its object. Non-positional by default (most of the game's sounds are
// 2D); a spatial source is heard from its transform's position relative to the AudioListener.
//
// Playback advances in AudioDevice::Update: on the null device by real dt × pitch, with a real device as
// OpenAL mixes. A clip that does not loop stops at its end (isPlaying turns false); a looping one wraps
// around. Disabling or destroying the source stops it.

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour<AudioSource> {
  public:
    AudioSource() = default;
    // A copy has the settings (clip, volume, pitch, loop, spatial, playOnAwake) and is stopped.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Starts from time() when stopped (0 unless SetTime moved it), resumes when paused, restarts from 0 when
    // already playing. Without a clip nothing plays.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Holds the playback position; Play or UnPause carries on from there.
    void Pause();
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback speed factor; 2 plays twice as fast (and an octave up). Negative values count as 0.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool spatial() const { return spatial_; }
    void SetSpatial(bool spatial);

    // Playback position in seconds from the start of the clip.
    float time() const;
    // Seeks; clamped to [0, clip length].
    void SetTime(float seconds);

    // Play as soon as the source is enabled (when its object is created active, or activated).
    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioDevice;
    enum class State { Stopped, Playing, Paused };

    // AudioDevice::Update, for a source in the device's active list.
    void AdvancePlayback(float realDt);
    // AudioDevice::Close: the voice is gone, the source carries on on its own clock.
    void DropVoice();
    void StartVoice();
    void ReleaseVoice();
    void ApplySettings() const;
    void ApplyPosition() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool spatial_ = false;

    State state_ = State::Stopped;
    float time_ = 0.0f;    // the position while there is no voice (null device, paused, stopped)
    unsigned voice_ = 0;   // pooled OpenAL source while playing or paused on a real device
    int activeSlot_ = -1;  // index in the device's active list
};

}  // namespace engine
