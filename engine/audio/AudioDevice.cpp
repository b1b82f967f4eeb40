#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Audio";
// More voices than this and a new sound plays silently on its own clock.
constexpr size_t kMaxVoices = 128;

struct DeviceState {
    // Room for more playing sources than a race has, so that a play never grows the list.
    DeviceState() { active.reserve(64); }

    bool open = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int loopbackFrequency = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<int16_t> renderScratch;
    int session = 1;
    std::vector<ALuint> voices;      // every OpenAL source created
    std::vector<ALuint> freeVoices;  // those not in use
    std::vector<ALuint> buffers;     // every buffer of this session
    std::vector<AudioSource*> active;
    bool warnedVoiceLimit = false;
    bool paused = false;
    bool warnedNoPause = false;
};

DeviceState& S() {
    static DeviceState state;
    return state;
}

// Whether the machine lists no sound card at all (/proc/asound/cards says so, or is not there).
bool NoSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::stringstream text;
    text << cards.rdbuf();
    return text.str().find("no soundcards") != std::string::npos;
}

// OpenAL Soft and ALSA write their own lines to stderr when they find no device; the game says it once
// itself. Settings the player made in the environment win.
void QuietenTheAudioLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Without a card ALSA, OSS and sndio (which tries ALSA itself) cannot play, and each would print its own
    // complaint; a sound server (PulseAudio, PipeWire) can still play over the network.
    if (NoSoundCard()) setenv("ALSOFT_DRIVERS", "-alsa,-oss,-sndio,", 0);
}

bool MakeContext(ALCdevice* device, const ALCint* attributes) {
    DeviceState& s = S();
    s.context = alcCreateContext(device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        return false;
    }
    s.device = device;
    return true;
}

void PushListener() {
    AudioListener* listener = AudioListener::main();
    if (!listener || !listener->transform()) return;
    Transform* t = listener->transform();
    glm::vec3 p = t->position();
    glm::vec3 f = t->forward();
    glm::vec3 u = t->up();
    // OpenAL is right-handed with -z ahead; the world is left-handed with +z ahead: mirror z.
    ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace

void AudioDevice::Open(bool headless) {
    DeviceState& s = S();
    if (s.open) return;
    s.open = true;
    if (headless) {
        Log::Info(kTag, "headless run: null audio device, no sound");
        return;
    }
    QuietenTheAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info(kTag, "no audio device could be opened: the game plays silently");
        return;
    }
    if (!MakeContext(device, nullptr)) {
        alcCloseDevice(device);
        Log::Info(kTag, "the audio device has no usable context: the game plays silently");
        return;
    }
    Log::Info(kTag, std::string("audio device: ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
}

bool AudioDevice::OpenLoopback(int frequency) {
    DeviceState& s = S();
    if (s.open) Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !s.renderSamples) return false;
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    if (!MakeContext(device, attributes)) {
        alcCloseDevice(device);
        return false;
    }
    s.open = true;
    s.loopback = true;
    s.loopbackFrequency = frequency;
    s.renderScratch.assign(4096 * 2, 0);
    return true;
}

void AudioDevice::RenderLoopback(float seconds) {
    DeviceState& s = S();
    if (!s.loopback) return;
    int frames = static_cast<int>(seconds * static_cast<float>(s.loopbackFrequency) + 0.5f);
    while (frames > 0) {
        int chunk = std::min(frames, 4096);
        s.renderSamples(s.device, s.renderScratch.data(), chunk);
        frames -= chunk;
    }
}

void AudioDevice::Update(float realDt) {
    DeviceState& s = S();
    if (s.context) PushListener();
    // Backwards, because a source that stops swaps the last active one into its slot.
    for (size_t i = s.active.size(); i-- > 0;)
        s.active[i]->AdvancePlayback(realDt);
}

void AudioDevice::SetPaused(bool paused) {
    DeviceState& s = S();
    if (s.paused == paused) return;
    s.paused = paused;
    // The null device has nothing to stop: its sources' clocks advance only in Update, which the App does not
    // call while the game is paused. A loopback device mixes only when told to.
    if (!s.device || s.loopback) return;
    if (!alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
        if (!s.warnedNoPause) Log::Info(kTag, "the audio device cannot pause: sounds play on while paused");
        s.warnedNoPause = true;
        return;
    }
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
    if (paused && pause) pause(s.device);
    if (!paused && resume) resume(s.device);
}

bool AudioDevice::paused() {
    return S().paused;
}

void AudioDevice::Close() {
    DeviceState& s = S();
    if (!s.open) return;
    // Playing sources keep their state and carry on on their own clocks.
    for (AudioSource* source : s.active)
        source->DropVoice();
    if (s.context) {
        if (!s.voices.empty()) alDeleteSources(static_cast<ALsizei>(s.voices.size()), s.voices.data());
        if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
    }
    s.voices.clear();
    s.freeVoices.clear();
    s.buffers.clear();
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
    s.renderSamples = nullptr;
    s.warnedVoiceLimit = false;
    s.paused = false;
    s.open = false;
    ++s.session;
}

bool AudioDevice::isOpen() {
    return S().open;
}
bool AudioDevice::isNull() {
    return S().context == nullptr;
}
int AudioDevice::voiceCount() {
    return static_cast<int>(S().voices.size());
}
int AudioDevice::activeSourceCount() {
    return static_cast<int>(S().active.size());
}
int AudioDevice::session() {
    return S().session;
}

unsigned AudioDevice::AcquireVoice() {
    DeviceState& s = S();
    if (!s.context) return 0;
    if (!s.freeVoices.empty()) {
        ALuint voice = s.freeVoices.back();
        s.freeVoices.pop_back();
        return voice;
    }
    ALuint voice = 0;
    if (s.voices.size() < kMaxVoices) {
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) voice = 0;
    }
    if (voice == 0) {
        if (!s.warnedVoiceLimit) Log::Info(kTag, "out of OpenAL sources: further sounds play silently");
        s.warnedVoiceLimit = true;
        return 0;
    }
    s.voices.push_back(voice);
    s.freeVoices.reserve(s.voices.size());
    return voice;
}

void AudioDevice::ReleaseVoice(unsigned voice) {
    DeviceState& s = S();
    if (!s.context || voice == 0) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    s.freeVoices.push_back(voice);
}

void AudioDevice::AddActive(AudioSource* source) {
    DeviceState& s = S();
    source->activeSlot_ = static_cast<int>(s.active.size());
    s.active.push_back(source);
}

void AudioDevice::RemoveActive(AudioSource* source) {
    DeviceState& s = S();
    if (source->activeSlot_ < 0) return;
    auto slot = static_cast<size_t>(source->activeSlot_);
    s.active[slot] = s.active.back();
    s.active[slot]->activeSlot_ = static_cast<int>(slot);
    s.active.pop_back();
    source->activeSlot_ = -1;
}

unsigned AudioDevice::CreateBuffer(const AudioClip& clip) {
    DeviceState& s = S();
    if (!s.context || clip.samples().empty()) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error(kTag, clip.name() + ": OpenAL refused the clip's samples");
        return 0;
    }
    s.buffers.push_back(buffer);
    return buffer;
}

void AudioDevice::DeleteBuffer(unsigned buffer, int session) {
    DeviceState& s = S();
    if (!s.context || session != s.session || buffer == 0) return;
    alDeleteBuffers(1, &buffer);
    std::erase(s.buffers, buffer);
}

}  // namespace engine
