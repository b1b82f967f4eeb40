/*
 * Runs one playing sound from start to end. Play records the source's volume and pitch and starts
 * it; each Update then either finishes the sound or moves its own volume toward the target and
 * gives the source the mixed result. Stop, Kill and SetVolumeLevel change only volumes and fade
 * speed, so the ending itself comes on a later Update through Finish, which takes the sound off
 * the manager's list before it calls the listener.
 */
#include "sound/SoundController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "sound/SoundManager.h"

namespace Sound {

void SoundController::Play(std::string playKey, Callback onFinished, float randomPitchRange) {
    key = std::move(playKey);
    _startFadeSpeed = _fadeSpeed;
    if (source) {
        _sourceVolume = source->volume();
        _defaultPitch = source->pitch();
        if (randomPitchRange != 0.0f)
            source->SetPitch(_defaultPitch + engine::Random::Range(-randomPitchRange, randomPitchRange));
        source->Play();
        _volume = source->volume();
    }
    _volumeValue = _volume;
    _volumeTarget = _volume;
    _onFinished = std::move(onFinished);
    _isRun = true;
    ApplyVolume();
}

void SoundController::Stop() {
    _volumeTarget = 0.0f;
}

void SoundController::Kill() {
    _volume = 0.0f;
    ApplyVolume();
}

void SoundController::SetVolumeLevel(float volumeLevelPercent, float fadeSpeed) {
    // Measured against the level Play recorded, not the present volume, so repeated calls do not
    // compound: from 0.8, a level of 0.5 gives 0.4 each time.
    _volumeTarget = _volumeValue * volumeLevelPercent;
    _fadeSpeed = fadeSpeed;
}

float SoundController::GetCurrentTime() const {
    return source ? source->time() : 0.0f;
}

void SoundController::Update() {
    if (!_isRun) return;
    if (HasEnded()) {
        Finish();
        return;
    }
    FadeTowardTarget();
    ApplyVolume();
}

bool SoundController::HasEnded() const {
    // A clip that does not loop has played out, something stopped the source, or the sound went silent.
    return !source || !source->isPlaying() || _volume <= 0.0f;
}

void SoundController::Finish() {
    _isRun = false;
    // Moved out first: the listener may play the next sound, and this object must not call it twice.
    Callback onFinished = std::move(_onFinished);
    _onFinished = nullptr;
    SoundManager::Forget(*this);
    if (onFinished) onFinished(*this);
    if (source) source->SetPitch(_defaultPitch);
    if (!_reusable) {
        engine::Destroy(gameObject());
        return;
    }
    if (source) {
        source->Stop();
        // The source still holds the mixed output, and the next Play would take that as the full
        // level: a sound muted at its end would start again at 0.
        source->SetVolume(_sourceVolume);
    }
    _appliedVolume = -1.0f;
    _fadeSpeed = _startFadeSpeed;
    gameObject()->SetActive(false);
}

void SoundController::FadeTowardTarget() {
    if (_volume == _volumeTarget) return;
    // Scaled frame time: fades hold while the game is paused.
    float step = engine::Time::deltaTime() * _fadeSpeed;
    float gap = _volumeTarget - _volume;
    // A gap no larger than the step lands on the target exactly: with a step of 0.2 and a target
    // of 0.2, 0.5 goes to 0.3 and then to 0.2.
    _volume = std::abs(gap) <= step ? _volumeTarget : _volume + std::copysign(step, gap);
}

void SoundController::ApplyVolume() {
    if (!source) return;
    float output = _volume * SoundManager::MasterVolume() * SoundManager::CategoryVolume(isMusic);
    if (output == _appliedVolume) return;
    source->SetVolume(output);
    _appliedVolume = output;
}

}  // namespace Sound
