#pragma once
// AudioDevice: the audio service over OpenAL Soft. The App opens it at start, updates it once a frame and
// closes it at quit. Headless runs, and machines where no device opens, use the null device: no OpenAL at
// all, and each playing source keeps its own clock (real dt × pitch), so game logic sees the same playback as
// with sound.
//
// With a real device, OpenAL sources ("voices") are pooled: a source takes one when it starts playing and
// gives it back when it stops, so steady play creates none.

namespace engine {

class AudioSource;
class AudioClip;

class AudioDevice {
  public:
    // Opens the default device, or the null device when `headless` or when none opens (logged once).
    static void Open(bool headless);
    // Once a frame with the real frame time (Time::unscaledDeltaTime()): advances or polls every playing
    // source.
    static void Update(float realDt);
    // Stops or restarts all sound at once (the game's pause): the device stops mixing, so every source
    // resumes where it was.
    static void SetPaused(bool paused);
    static bool paused();
    // Frees every OpenAL object; sources still playing go on on the null device's clock.
    static void Close();

    static bool isOpen();
    // True unless a real OpenAL device is open.
    static bool isNull();

    // Tests: a loopback device that mixes only when told to, so real playback is deterministic. False when
    // the loopback extension is missing.
    static bool OpenLoopback(int frequency = 44100);
    // Mixes `seconds` of sound on the loopback device.
    static void RenderLoopback(float seconds);

    // OpenAL sources created since the device opened (the pool's size).
    static int voiceCount();
    // Sources that are playing or paused.
    static int activeSourceCount();

  private:
    friend class AudioSource;
    friend class AudioClip;

    static unsigned AcquireVoice();
    static void ReleaseVoice(unsigned voice);
    static void AddActive(AudioSource* source);
    static void RemoveActive(AudioSource* source);
    // Buffers belong to one device session; a clip holding one from an older session makes a new one.
    static int session();
    static unsigned CreateBuffer(const AudioClip& clip);
    static void DeleteBuffer(unsigned buffer, int session);
};

}  // namespace engine
