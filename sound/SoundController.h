#pragma once
// SoundController: the player on every sound template and on each playing copy of one. The sound manager
// makes a copy and calls Play; from then on the controller runs its own fades and, when the sound is over,
// reports itself finished and destroys its object, or, for a copy the manager keeps for reuse, deactivates
// it with the source's volume, pitch and fade speed back as the template set them.
//
// Volumes are fractions of full scale. The controller keeps the sound's own volume (the one fades move and
// the end test reads) apart from what the audio source is given, which is that volume times the sound
// service's master volume: muting the game silences every sound without ending any of them.

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Sound {

class SoundController : public engine::Behaviour<SoundController> {
  public:
    using Callback = std::function<void(SoundController&)>;

    // Set in the template: the source that plays the clip.
    engine::Ref<engine::AudioSource> source;
    // The key the sound was played under; the sound manager finds and controls sounds by it.
    std::string key;
    // Set in the template: music follows the player's music volume, everything else the effects volume.
    bool isMusic = false;

    // Starts the sound: the pitch moves by a random offset in [-randomPitchRange, +randomPitchRange] (0 keeps
    // it), and the source's volume becomes the full level that volume levels are measured against.
    // `onFinished` is called once, on the frame the sound ends.
    void Play(std::string key, Callback onFinished, float randomPitchRange);
    // Fades out at the current fade speed; the sound ends once silent.
    void Stop();
    // Silences at once; the sound ends on its next frame.
    void Kill();
    // Fades toward `volumeLevelPercent` × the template's volume (1 full, 0.5 half, 0 silence, which ends the
    // sound) at `fadeSpeed` volume units per second.
    void SetVolumeLevel(float volumeLevelPercent, float fadeSpeed);
    // Playback position in seconds.
    float GetCurrentTime() const;

    bool isRun() const { return _isRun; }
    // The sound's own volume, before the master volume.
    float volume() const { return _volume; }
    float fadeSpeed() const { return _fadeSpeed; }

    // A finished sound deactivates its object instead of destroying it, ready for the next Play.
    void KeepForReuse() { _reusable = true; }
    bool reusable() const { return _reusable; }

    void Update() override;

  private:
    bool HasEnded() const;
    void Finish();
    void FadeTowardTarget();
    void ApplyVolume();

    bool _isRun = false;
    Callback _onFinished;
    float _volume = 0.0f;
    float _volumeValue = 0.0f;
    float _volumeTarget = 0.0f;
    float _fadeSpeed = 1.0f;
    float _defaultPitch = 1.0f;
    float _appliedVolume = -1.0f;
    bool _reusable = false;
    // The source's volume and the fade speed before the play, restored when a reusable copy finishes.
    float _sourceVolume = 1.0f;
    float _startFadeSpeed = 1.0f;  // what the source was last given, so it is only told of changes
};

}  // namespace Sound
