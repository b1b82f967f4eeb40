#pragma once
// A small scene for the sound tests: a World with one active scene, the null audio device, and sound items
// registered in the resource store the way content/ registers the game's. Frames are stepped in the App's
// order with a fixed frame time of 1/60 s.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "sound/SoundController.h"
#include "sound/SoundItem.h"
#include "sound/SoundManager.h"

namespace soundtest {

constexpr float kDt = 1.0f / 60.0f;

// `seconds` of silence at 1 kHz.
inline std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    return engine::AudioClip::FromSamples(
        "clip", std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0), 1, 1000);
}

struct Variant {
    float seconds = 1.0f;  // 0: no clip at all
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
};

class SoundScene : public ::testing::Test {
  protected:
    SoundScene() {
        engine::Time::Reset();
        engine::Routines::Reset();
        engine::Resources::Reset();
        engine::Prefs::DeleteAll();
        engine::Random::Seed(7);
        Sound::SoundManager::Reset();
        scene = &world.CreateScene(0, "test");
        world.SetActiveScene(scene);
        engine::AudioDevice::Open(true);
    }
    ~SoundScene() override {
        engine::AudioDevice::Close();
        Sound::SoundManager::Reset();
        engine::Routines::Reset();
        engine::Resources::Reset();
        engine::Prefs::DeleteAll();
    }

    // A template with its SoundController and AudioSource, as one variant of a sound item.
    engine::GameObject* MakeVariant(engine::Transform* parent, const std::string& name, const Variant& v) {
        engine::GameObject* go = parent ? world.CreateGameObject(name, parent) : world.CreateTemplate(name);
        auto* source = go->AddComponent<engine::AudioSource>();
        if (v.seconds > 0) source->SetClip(Clip(v.seconds));
        source->SetLoop(v.loop);
        source->SetVolume(v.volume);
        source->SetPitch(v.pitch);
        go->AddComponent<Sound::SoundController>()->source = source;
        return go;
    }

    // Registers "SoundControllers/<key>" with one variant object per entry.
    void RegisterItem(const std::string& key, std::vector<Variant> variants) {
        engine::Resources::RegisterTemplate("SoundControllers/" + key, [this, key, variants] {
            engine::GameObject* root = world.CreateTemplate(key);
            auto* item = root->AddComponent<Sound::SoundItem>();
            for (size_t i = 0; i < variants.size(); ++i) {
                engine::GameObject* v =
                    MakeVariant(root->transform(), key + "_" + std::to_string(i), variants[i]);
                item->items.emplace_back(v->GetComponent<Sound::SoundController>());
            }
            return root;
        });
    }
    void RegisterMusic(const std::string& key, float volume = 1.0f) {
        RegisterItem(key, {{.seconds = 2.0f, .loop = true, .volume = volume}});
    }
    void RegisterEffect(const std::string& key, float seconds = 0.5f, int variants = 1) {
        RegisterItem(key, std::vector<Variant>(static_cast<size_t>(variants), {.seconds = seconds}));
    }

    // One frame in the App's order, optionally stopping before the end-of-frame destroys.
    void Frame(bool flushDestroys = true) {
        engine::Time::BeginFrame(kDt);
        world.RunStarts();
        world.RunUpdates();
        engine::Resources::Update();
        engine::Routines::ResumeDue();
        world.RunLateUpdates();
        engine::AudioDevice::Update(engine::Time::unscaledDeltaTime());
        if (flushDestroys) world.FlushDestroys();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Enough frames for any pending load to complete and its sound to start.
    void Settle() { Frames(2); }

    // Playing copies under the holder, whatever the service's list says.
    std::vector<Sound::SoundController*> Playing() {
        std::vector<Sound::SoundController*> out;
        for (auto* c : world.FindObjectsOfType<Sound::SoundController>())
            if (!c->gameObject()->isTemplate() && c->isRun()) out.push_back(c);
        return out;
    }
    int PlayingCount(const std::string& key) {
        int n = 0;
        for (auto* c : Playing())
            n += c->key == key;
        return n;
    }

    engine::World world;
    engine::Scene* scene = nullptr;
};

}  // namespace soundtest
