/*
 * Keeps the list of playing sounds and turns play requests into copies of sound templates. A
 * request by key either queues a variant of a preloaded item for a later frame or starts a load on
 * the holder; both routes end in PlayTemplate, as do plays of a template given directly.
 * PlayTemplate takes an idle copy from the pool or makes one, starts it and puts it on the active
 * list, which the volume, stop and lookup calls search by key. EnsureHolder has to run before a
 * copy is made, since copies become the holder's children.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/time/Time.h"
#include "sound/SoundController.h"
#include "sound/SoundItem.h"
#include "sound/SoundParent.h"
#include "sound/SoundToggle.h"

namespace Sound {

namespace {

// The service's state, made on first use.
// A play of a preloaded sound, waiting for the frame after its request.
struct PendingPlay {
    // A reference, so a play whose template is destroyed while it waits is dropped when its turn
    // comes.
    engine::Ref<SoundController> soundTemplate;
    std::string key;
    float randomPitchRange = 0.0f;
    SoundManager::SoundCallback finished;
    SoundManager::SoundCallback created;
    int64_t requestedFrame = 0;
};

// A copy made for a template, played again once it has finished.
struct PooledCopy {
    engine::Ref<SoundController> soundTemplate;
    engine::Ref<SoundController> copy;
};

// Room is reserved up front, so the lists do not grow until they pass these sizes. The stored
// sound switch sets the starting master volume, and is read again when the first call after Reset
// builds a new State.
struct State {
    State() {
        _activeSounds.reserve(16);
        _pending.reserve(16);
        _starting.reserve(16);
        _pool.reserve(32);
        masterVolume = SoundToggle::StoredIsOn() ? 1.0f : 0.0f;
    }

    // Every copy that has started playing and has not yet reported finished, in start order.
    std::vector<engine::Ref<SoundController>> _activeSounds;
    // Reads as null once the holder's scene is gone, which is what makes EnsureHolder build
    // another.
    engine::Ref<SoundParent> _soundParent;
    SoundParent::LastPlayedIndex _lastPlayedIndex;
    // Preloaded sound items by key.
    std::map<std::string, engine::Ref<SoundItem>, std::less<>> _preloaded;
    std::vector<PendingPlay> _pending;
    std::vector<PendingPlay> _starting;  // the plays being started this frame
    std::vector<PooledCopy> _pool;
    float masterVolume = 1.0f;
    long long started = 0;
};

std::optional<State> g_state;

State& state() {
    if (!g_state) g_state.emplace();
    return *g_state;
}

// Sounds destroyed from outside (with the holder's scene) never report finished; they are dropped here so
// that a later play of their key is not mistaken for one that is still running.
void ForgetDestroyedSounds() {
    std::erase_if(state()._activeSounds, [](const engine::Ref<SoundController>& s) { return !s; });
}

template <class Fn>
void ForEachActive(std::string_view key, Fn fn) {
    // Walks the live list, so fn must not start or finish a sound. The callers here only change
    // volumes and fade speeds; the sounds leave the list later, from their own Update.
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
    // This route skips Play, which otherwise makes the holder, and PlayTemplate needs it as the
    // parent of a new copy.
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

bool SoundManager::Preload(std::string_view key) {
    const std::string path = std::string(SoundParent::kFolder) + std::string(key);
    if (!engine::Resources::HasTemplate(path)) return false;
    engine::GameObject* asset = engine::Resources::LoadTemplate(path);
    auto* item = asset ? asset->GetComponent<SoundItem>() : nullptr;
    if (!item) return false;
    // Registered before any copy is made: MakeCopy asks IsPreloaded whether to pool the copy, and
    // would otherwise leave it to be destroyed after one play.
    state()._preloaded.insert_or_assign(std::string(key), engine::Ref<SoundItem>(item));
    // The variant record holds every preloaded key from now on, so a play never adds to it.
    state()._lastPlayedIndex.try_emplace(std::string(key), -1);
    // One copy of each variant is made now, so that the first play of each is no slower than the next.
    EnsureHolder();
    for (const engine::Ref<SoundController>& variant : item->items)
        if (variant && !HasCopy(*variant)) {
            SoundController* copy = MakeCopy(*variant);
            // ReuseCopy takes only inactive copies, so this one must be switched off to count as
            // idle.
            copy->gameObject()->SetActive(false);
        }
    return true;
}

void SoundManager::StartPendingPlays() {
    State& s = state();
    if (s._pending.empty()) return;
    const int64_t frame = engine::Time::frameCount();
    // A play requested this frame waits for the next one; a callback below may request more.
    std::swap(s._pending, s._starting);
    // The swap lets callbacks append to _pending while this loop walks _starting. A play requested
    // in frame 100 goes back in the queue while the frame is still 100, and starts on the first
    // call in a later frame.
    for (PendingPlay& play : s._starting) {
        if (play.requestedFrame >= frame) {
            s._pending.push_back(std::move(play));
            continue;
        }
        if (play.soundTemplate)
            PlayTemplate(*play.soundTemplate, std::move(play.key), play.randomPitchRange,
                         std::move(play.finished), play.created);
    }
    // Clearing keeps the capacity, and the two lists trade buffers at each swap, so neither
    // allocates again until it outgrows its buffer.
    s._starting.clear();
}

void SoundManager::Forget(SoundController& finished) {
    std::erase_if(state()._activeSounds,
                  [&](const engine::Ref<SoundController>& s) { return !s || s.Get() == &finished; });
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
    // Copies are added as they start, so with several under one key the earliest started is
    // returned.
    for (const engine::Ref<SoundController>& sound : state()._activeSounds)
        if (sound && sound->key == key) return sound.Get();
    return nullptr;
}

float SoundManager::CategoryVolume(bool music) {
    const int percent =
        music ? engine::PlayerSettings::musicVolume() : engine::PlayerSettings::effectsVolume();
    // The cast comes first because whole-number division would turn 80 percent into 0 instead of
    // 0.8.
    return static_cast<float>(percent) / 100.0f;
}

float SoundManager::MasterVolume() {
    return state().masterVolume;
}

void SoundManager::SetMasterVolume(float volume) {
    // Nothing is pushed to the sources here: each running sound reads the value in its next
    // Update.
    state().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

long long SoundManager::StartedCount() {
    return state().started;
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
    g_state.reset();
}

void SoundManager::Play(std::string_view key, float randomPitchRange, SoundCallback finished,
                        SoundCallback created) {
    // Comes before anything is queued, because making a new holder empties the pending list, and
    // LoadResource does nothing without a holder.
    EnsureHolder();
    State& s = state();
    // An entry whose item has been destroyed fails the second test and falls through to a fresh
    // load.
    if (auto item = s._preloaded.find(key); item != s._preloaded.end() && item->second) {
        SoundController* chosen =
            SoundParent::ChooseVariant(key, item->second->gameObject(), s._lastPlayedIndex);
        if (!chosen) return;
        PendingPlay& play = s._pending.emplace_back();
        play.soundTemplate = chosen;
        play.key = key;
        play.randomPitchRange = randomPitchRange;
        play.finished = std::move(finished);
        play.created = std::move(created);
        play.requestedFrame = engine::Time::frameCount();
        return;
    }
    // The load ends on a later frame, so the lambda owns its key instead of keeping the caller's
    // view. It is good for one call, as the finished callback is moved out of it.
    auto onLoad = [key = std::string(key), randomPitchRange, finished = std::move(finished),
                   created = std::move(created)](SoundController* soundTemplate) mutable {
        // On a failed load neither callback runs, so a caller cannot count on hearing back.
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
    SoundController* sound = ReuseCopy(soundTemplate);
    if (!sound) sound = MakeCopy(soundTemplate);
    sound->transform()->SetLocalPosition(glm::vec3(0.0f));
    sound->Play(std::move(key), std::move(finished), randomPitchRange);
    // Listed after Play, which sets the key the list is searched by, and before the created
    // callback, which can therefore find the sound with GetSound or fade it by key.
    state()._activeSounds.emplace_back(sound);
    ++state().started;
    if (created) created(*sound);
}

SoundController* SoundManager::ReuseCopy(SoundController& soundTemplate) {
    for (PooledCopy& pooled : state()._pool) {
        if (pooled.soundTemplate.Get() != &soundTemplate || !pooled.copy) continue;
        SoundController& copy = *pooled.copy;
        // Both tests are needed. Finish clears the running flag before it calls the listener but
        // deactivates the object only at its end, so a sound started by that listener must not
        // take the copy that is still finishing.
        if (copy.isRun() || copy.gameObject()->activeSelf()) continue;
        copy.gameObject()->SetActive(true);
        return &copy;
    }
    return nullptr;
}

// Overlapping plays of one variant each need a copy: with one idle copy, three at once make two
// more, and all three stay in the pool. Copies of templates that are not preloaded stay out of it
// and destroy themselves in Finish.
SoundController* SoundManager::MakeCopy(SoundController& soundTemplate) {
    SoundParent* holder = state()._soundParent.Get();
    engine::GameObject* copy =
        engine::Instantiate(*soundTemplate.gameObject(), holder ? holder->transform() : nullptr);
    auto* sound = copy->GetComponent<SoundController>();  // the template is a controller's object
    // Copies of preloaded sounds are kept for the next play of the same template.
    if (IsPreloaded(soundTemplate)) {
        sound->KeepForReuse();
        state()._pool.push_back(
            {engine::Ref<SoundController>(&soundTemplate), engine::Ref<SoundController>(sound)});
    }
    return sound;
}

bool SoundManager::HasCopy(SoundController& soundTemplate) {
    for (const PooledCopy& pooled : state()._pool)
        if (pooled.copy && pooled.soundTemplate.Get() == &soundTemplate) return true;
    return false;
}

bool SoundManager::IsPreloaded(SoundController& soundTemplate) {
    for (const auto& [key, item] : state()._preloaded)
        if (item)
            for (const engine::Ref<SoundController>& variant : item->items)
                if (variant.Get() == &soundTemplate) return true;
    return false;
}

// A sound that is fading out stays listed until it finishes, so its key still counts as playing.
bool SoundManager::IsPlaying(std::string_view key) {
    return GetSound(key) != nullptr;
}

void SoundManager::EnsureHolder() {
    // A live holder leaves nothing to do. Otherwise the lists are rid of what went with the old
    // one, while the preloaded items and the variant record are left as they are.
    if (state()._soundParent) return;
    ForgetDestroyedSounds();
    // The kept copies went with the old holder, and the plays waiting for it with them.
    std::erase_if(state()._pool, [](const PooledCopy& p) { return !p.copy; });
    state()._pending.clear();
    engine::GameObject* holder = engine::World::Current().CreateGameObject("SoundParent");
    state()._soundParent = holder->AddComponent<SoundParent>();
}

}  // namespace Sound
