/*
 * Keeps the list of playing sounds and the holder object that parents them, both in one state made
 * on first use. A play by key makes sure of the holder, asks it to load a template and, in the
 * load callback, copies the template, starts the copy and adds it to the list; a play by template
 * skips the load. The copy's finish callback takes it off the list again. Fades, stops and lookups
 * walk that list by key, so they reach only sounds that have started.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "sound/SoundController.h"
#include "sound/SoundParent.h"
#include "sound/SoundToggle.h"

namespace Sound {

namespace {

// The service's state, made on first use.
struct State {
    State() {
        _activeSounds.reserve(16);
        masterVolume = SoundToggle::StoredIsOn() ? 1.0f : 0.0f;
    }

    // Every copy that has started playing and has not yet reported finished, in start order.
    std::vector<engine::Ref<SoundController>> _activeSounds;
    engine::Ref<SoundParent> _soundParent;
    SoundParent::LastPlayedIndex _lastPlayedIndex;
    float masterVolume = 1.0f;
};

std::optional<State> g_state;

// After Reset, the next call builds a fresh state, which reads the stored sound toggle again.
State& state() {
    if (!g_state) g_state.emplace();
    return *g_state;
}

// Sounds destroyed from outside (with the holder's scene) never report finished; they are dropped here so
// that a later play of their key is not mistaken for one that is still running.
void ForgetDestroyedSounds() {
    std::erase_if(state()._activeSounds, [](const engine::Ref<SoundController>& s) { return !s; });
}

// The function passed in must not add to or remove from the list, which would break this loop.
// Stop, Kill and SetVolumeLevel only set values; the removal waits for the sound's own Update.
template <class Fn>
void ForEachActive(std::string_view key, Fn fn) {
    for (const engine::Ref<SoundController>& sound : state()._activeSounds)
        if (sound && sound->key == key) fn(*sound);
}

}  // namespace

void SoundManager::PlayMusic(std::string_view key) {
    PlayMusic(key, nullptr);
}

void SoundManager::PlayMusic(std::string_view key, SoundCallback created) {
    if (IsPlaying(key)) return;
    Play(key, 0.0f, nullptr, std::move(created));
}

void SoundManager::PlayMusic(SoundController& soundTemplate) {
    PlayMusic(soundTemplate, nullptr);
}

void SoundManager::PlayMusic(SoundController& soundTemplate, const SoundCallback& onCreated) {
    if (IsPlaying(soundTemplate.key)) return;
    EnsureHolder();
    PlayTemplate(soundTemplate, soundTemplate.key, 0.0f, nullptr, onCreated);
}

void SoundManager::PlaySoundEffect(std::string_view key) {
    Play(key, 0.0f, nullptr, nullptr);
}

void SoundManager::PlaySoundEffect(std::string_view key, float pitchRange) {
    Play(key, pitchRange, nullptr, nullptr);
}

void SoundManager::PlaySoundEffect(std::string_view key, float randomPitchRange, SoundCallback onFinished,
                                   SoundCallback onCreated) {
    Play(key, randomPitchRange, std::move(onFinished), std::move(onCreated));
}

void SoundManager::PlaySoundEffect(SoundController& soundTemplate) {
    EnsureHolder();
    PlayTemplate(soundTemplate, soundTemplate.key, 0.0f, nullptr, nullptr);
}

void SoundManager::LoadResource(std::string_view key, LoadCallback onLoad) {
    SoundParent* holder = state()._soundParent.Get();
    if (!holder) return;
    holder->LoadPrefab(std::string(key), state()._lastPlayedIndex, std::move(onLoad));
}

void SoundManager::SetVolumeLevel(std::string_view key, float volumeLevelPercent, float fadeSpeed) {
    ForEachActive(key, [&](SoundController& s) { s.SetVolumeLevel(volumeLevelPercent, fadeSpeed); });
}

void SoundManager::StopSound(std::string_view key) {
    ForEachActive(key, [](SoundController& s) { s.Stop(); });
}

void SoundManager::Kill(std::string_view key) {
    ForEachActive(key, [](SoundController& s) { s.Kill(); });
}

SoundController* SoundManager::GetSound(std::string_view key) {
    for (const engine::Ref<SoundController>& sound : state()._activeSounds)
        if (sound && sound->key == key) return sound.Get();
    return nullptr;
}

float SoundManager::MasterVolume() {
    return state().masterVolume;
}

void SoundManager::SetMasterVolume(float volume) {
    // Running sounds pick up the new gain in their next Update, where ApplyVolume multiplies by
    // it.
    state().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

int SoundManager::ActiveCount() {
    ForgetDestroyedSounds();
    return static_cast<int>(state()._activeSounds.size());
}

SoundParent* SoundManager::Holder() {
    return state()._soundParent.Get();
}

void SoundManager::Reset() {
    // Pending loads hold the variant record: they go first.
    if (g_state && g_state->_soundParent) engine::Routines::StopAll(g_state->_soundParent.Get());
    // The holder and the playing copies are not destroyed here, only no longer tracked.
    g_state.reset();
}

void SoundManager::Play(std::string_view key, float randomPitchRange, SoundCallback finished,
                        SoundCallback created) {
    // Must come before LoadResource, which returns without calling back when there is no holder.
    EnsureHolder();
    // The load ends on a later frame, so the lambda owns a copy of the key; the caller's view may
    // be gone by then.
    auto onLoad = [key = std::string(key), randomPitchRange, finished = std::move(finished),
                   created = std::move(created)](SoundController* soundTemplate) mutable {
        if (!soundTemplate) {
            engine::Log::Error("Sound", "Missing sound prefab key " + key);
            return;
        }
        PlayTemplate(*soundTemplate, key, randomPitchRange, std::move(finished), created);
    };
    LoadResource(key, std::move(onLoad));
}

void SoundManager::PlayTemplate(SoundController& soundTemplate, std::string key, float randomPitchRange,
                                SoundCallback finished, const SoundCallback& created) {
    SoundParent* holder = state()._soundParent.Get();
    engine::GameObject* copy =
        engine::Instantiate(*soundTemplate.gameObject(), holder ? holder->transform() : nullptr);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    auto* sound = copy->GetComponent<SoundController>();  // the template is a controller's object

    auto onFinished = [finished = std::move(finished)](SoundController& done) {
        // Taken off the list before the listener runs, so a listener that asks for the same music
        // again is not turned away by IsPlaying. References to destroyed sounds go in the same
        // sweep.
        std::erase_if(state()._activeSounds,
                      [&](const engine::Ref<SoundController>& s) { return !s || s.Get() == &done; });
        if (finished) finished(done);
    };
    sound->Play(std::move(key), std::move(onFinished), randomPitchRange);
    state()._activeSounds.emplace_back(sound);
    // Runs last: Play resets the volume target, so a fade set by this callback holds, and GetSound
    // can already find the copy.
    if (created) created(*sound);
}

bool SoundManager::IsPlaying(std::string_view key) {
    return GetSound(key) != nullptr;
}

// Does nothing while the holder lives. Besides ActiveCount, this is where destroyed sounds are
// dropped without waiting for another sound to finish.
void SoundManager::EnsureHolder() {
    if (state()._soundParent) return;
    ForgetDestroyedSounds();
    engine::GameObject* holder = engine::World::Current().CreateGameObject("SoundParent");
    state()._soundParent = holder->AddComponent<SoundParent>();
}

}  // namespace Sound
