#pragma once
// SoundManager: the game's one entry point for sound. A static service that plays music and effects by key
// from the sound items in the resource store ("SoundControllers/<key>"), and fades, stops and finds the
// sounds that are playing. Main thread only.
//
// A play request loads its sound item asynchronously, so the sound starts on a later frame; until then it is
// invisible to every other operation. A preloaded sound item is not loaded again: its play waits for the next
// frame in a list of its own, and its finished copies are kept and played again, so that a race's sounds
// allocate nothing. Music is not restarted while a sound with its key plays; every effect
// request starts a copy of its own. Each playing sound is a child of the holder object "SoundParent", made
// on first use in the active scene and made again by the next play once that scene is gone.

#include <functional>
#include <string>
#include <string_view>

namespace Sound {

class SoundController;
class SoundParent;

class SoundManager {
  public:
    // Called with the playing copy: when it is created, or when it has finished.
    using SoundCallback = std::function<void(SoundController&)>;
    using LoadCallback = std::function<void(SoundController*)>;

    // Music: nothing happens while a sound with the key is playing.
    static void PlayMusic(std::string_view key);
    static void PlayMusic(std::string_view key, SoundCallback created);
    // Plays a template directly, at once, under its own `key`.
    static void PlayMusic(SoundController& soundTemplate);
    static void PlayMusic(SoundController& soundTemplate, const SoundCallback& onCreated);

    // Effects: every call starts a new copy. `randomPitchRange` shifts the pitch by a random amount in
    // [-range, +range].
    static void PlaySoundEffect(std::string_view key);
    static void PlaySoundEffect(std::string_view key, float pitchRange);
    static void PlaySoundEffect(std::string_view key, float randomPitchRange, SoundCallback onFinished,
                                SoundCallback onCreated);
    static void PlaySoundEffect(SoundController& soundTemplate);

    // Loads the sound item for `key` and calls `onLoad` on a later frame with the chosen template, or null.
    // Does nothing when the holder is gone.
    static void LoadResource(std::string_view key, LoadCallback onLoad);

    // Loads the sound item for `key` now and keeps it for every later play (the game preloads all its sounds
    // before a race). False when nothing is registered for the key or its item cannot be built.
    static bool Preload(std::string_view key);
    // Starts the plays of preloaded sounds requested on an earlier frame (the holder calls it every frame).
    static void StartPendingPlays();
    // Takes a finished copy off the playing list (the copy calls it as it ends).
    static void Forget(SoundController& finished);

    // For every playing sound with the key: fade to `volumeLevelPercent` of its template volume at
    // `fadeSpeed` volume units per second (a level of 0 ends it).
    static void SetVolumeLevel(std::string_view key, float volumeLevelPercent, float fadeSpeed);
    // For every playing sound with the key: fade out at its current fade speed.
    static void StopSound(std::string_view key);
    // For every playing sound with the key: silence at once; it ends on its next frame.
    static void Kill(std::string_view key);
    // The first playing sound with the key, or null.
    static SoundController* GetSound(std::string_view key);

    // The gain over every sound (1 full, 0 muted); the sound toggle sets it. Muted sounds go on playing.
    static float MasterVolume();
    static void SetMasterVolume(float volume);
    // The player's music or effects volume (settings.musicVolume / settings.effectsVolume), 0 to 1; the
    // master volume (the sound switch) comes on top of it.
    static float CategoryVolume(bool music);

    // Sounds that have started and not yet finished.
    static int ActiveCount();
    // Sounds started since the service's first use.
    static long long StartedCount();
    // The holder's component, or null before the first play and once its scene is gone.
    static SoundParent* Holder();

    // Back to the state before first use (tests, and a new World).
    static void Reset();

  private:
    static void Play(std::string_view key, float randomPitchRange, SoundCallback finished,
                     SoundCallback created);
    static void PlayTemplate(SoundController& soundTemplate, std::string key, float randomPitchRange,
                             SoundCallback finished, const SoundCallback& created);
    static bool IsPlaying(std::string_view key);
    // A finished copy kept for `soundTemplate`, reactivated; null when there is none.
    static SoundController* ReuseCopy(SoundController& soundTemplate);
    static bool IsPreloaded(SoundController& soundTemplate);
    // A new copy of the template under the holder, kept for reuse when the template is preloaded.
    static SoundController* MakeCopy(SoundController& soundTemplate);
    static bool HasCopy(SoundController& soundTemplate);
    static void EnsureHolder();
};

}  // namespace Sound
