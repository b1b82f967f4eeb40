/*
 * Turns the entries of a JSON manifest into sound templates: a root object per key with one child
 * for each file that loads. RegisterSoundTemplates only hands over a builder per key; the manifest
 * and clips are read when a builder runs. BuildSoundTemplate then checks the entry through
 * ReadEntry and adds the children through AddVariant. Faults in the required parts end in null,
 * while a faulty optional field is logged and falls back to a default.
 */
#include "content/SoundTemplates.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "sound/SoundController.h"
#include "sound/SoundItem.h"
#include "sound/SoundManager.h"
#include "sound/SoundParent.h"

namespace content {

namespace {

constexpr const char* kTag = "Sound";
constexpr const char* kManifest = "sounds/manifest";
constexpr const char* kManifestFile = "sounds/manifest.json";

void LogField(std::string_view key, std::string_view field, std::string_view problem) {
    engine::Log::Error(kTag, std::string(kManifestFile) + ": sounds." + std::string(key) + "." +
                                 std::string(field) + " " + std::string(problem));
}

// The initial values are what an absent or malformed optional field leaves behind, except music,
// which ReadEntry first sets from loop.
struct Entry {
    std::vector<std::string> files;
    bool loop = false;
    bool music = false;
    float volume = 1.0f;
};

// A sound is a file of the sounds folder, as every asset is of the assets: no absolute path, no way up.
bool InSoundsFolder(const std::string& file) {
    const std::filesystem::path path(file);
    // Joining a rooted path to the sounds folder could replace the folder, and has_root_path also
    // catches a Windows path with only a drive or only a leading slash, which is_absolute does
    // not.
    if (file.empty() || path.is_absolute() || path.has_root_path()) return false;
    // Whole path parts are compared, so "a/../b.wav" is refused while "a..b.wav" passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// Reads one key's entry of the manifest; false (logged) when it is missing or malformed.
bool ReadEntry(std::string_view key, Entry& entry) {
    auto manifest = engine::Resources::LoadJson(kManifest);  // logs a missing or broken file itself
    if (!manifest) return false;
    const auto sounds = manifest->find("sounds");
    if (sounds == manifest->end() || !sounds->is_object()) {
        engine::Log::Error(kTag, std::string(kManifestFile) + ": sounds is missing");
        return false;
    }
    const auto found = sounds->find(std::string(key));
    if (found == sounds->end() || !found->is_object()) {
        LogField(key, "", "is missing");
        return false;
    }
    const auto& sound = *found;
    const auto files = sound.find("files");
    if (files == sound.end() || !files->is_array() || files->empty()) {
        LogField(key, "files", "is missing or empty");
        return false;
    }
    // One bad name rejects the whole entry, unlike a well-named file that fails to load later,
    // which costs only its own variant. On false the entry may be partly filled, so the caller
    // must drop it.
    for (const auto& file : *files) {
        if (!file.is_string()) {
            LogField(key, "files", "holds a value that is not a file name");
            return false;
        }
        if (!InSoundsFolder(file.get<std::string>())) {
            LogField(key, "files",
                     "names \"" + file.get<std::string>() + "\", which is not a file in the sounds folder");
            return false;
        }
        entry.files.push_back(file.get<std::string>());
    }
    const auto loop = sound.find("loop");
    if (loop != sound.end()) {
        if (!loop->is_boolean())
            LogField(key, "loop", "is not true or false; the sound will not loop");
        else
            entry.loop = loop->get<bool>();
    }
    // Has to stand after loop is read and before music is: loop true alone gives music true, and
    // an explicit "music": false then overrides it.
    entry.music = entry.loop;  // a manifest without "music" counts its looping tracks as music
    const auto music = sound.find("music");
    if (music != sound.end()) {
        if (!music->is_boolean())
            LogField(key, "music", "is not true or false; a looping sound counts as music");
        else
            entry.music = music->get<bool>();
    }
    const auto volume = sound.find("volume");
    if (volume != sound.end()) {
        // The type test comes first because get<float> throws on a value such as a string. Both
        // ends are allowed: 0 is kept, 1.5 is logged and leaves 1.
        if (!volume->is_number() || volume->get<float>() < 0.0f || volume->get<float>() > 1.0f)
            LogField(key, "volume", "is not a number in [0, 1]; using 1");
        else
            entry.volume = volume->get<float>();
    }
    return true;
}

// One variant: the object a copy is made of when the sound plays.
void AddVariant(engine::GameObject& root, Sound::SoundItem& item, const Entry& entry, const std::string& file,
                std::shared_ptr<engine::AudioClip> clip) {
    // The object is named after the file without folder or extension: "a/hit.wav" gives "hit".
    std::string name = std::filesystem::path(file).stem().string();
    engine::GameObject* variant =
        engine::World::Current().CreateGameObject(std::move(name), root.transform());
    auto* source = variant->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(entry.loop);
    source->SetVolume(entry.volume);
    auto* controller = variant->AddComponent<Sound::SoundController>();
    controller->source = source;
    controller->isMusic = entry.music;
    // Variants are listed in manifest order, and this list being empty is how the builder knows
    // that nothing loaded.
    item.items.emplace_back(controller);
}

}  // namespace

engine::GameObject* BuildSoundTemplate(std::string_view key) {
    Entry entry;
    // Checked before any object is created, so a rejected entry leaves nothing to clean up.
    if (!ReadEntry(key, entry)) return nullptr;

    engine::GameObject* root = engine::World::Current().CreateTemplate(std::string(key));
    auto* item = root->AddComponent<Sound::SoundItem>();
    const std::filesystem::path folder = engine::Resources::assetsRoot() / "sounds";
    for (const std::string& file : entry.files) {
        // A file that does not load is logged by the clip loader with its path; the other variants stay.
        auto clip = engine::AudioClip::Load((folder / file).string());
        if (clip) AddVariant(*root, *item, entry, file, std::move(clip));
    }
    if (item->items.empty()) {
        LogField(key, "files", "has no file that loads");
        // The root already exists in the world by now, so it is removed before reporting failure
        // with null.
        engine::World::Current().DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

void RegisterSoundTemplates() {
    for (std::string_view key : kSoundKeys) {
        // The key is joined straight onto kFolder with no separator added. The builder keeps only
        // a view of the key, so the text behind kSoundKeys must outlive it.
        engine::Resources::RegisterTemplate(std::string(Sound::SoundParent::kFolder) + std::string(key),
                                            [key] { return BuildSoundTemplate(key); });
    }
}

void PreloadSoundTemplates() {
    // Takes the bare key, without the folder prefix used for registration.
    for (std::string_view key : kSoundKeys)
        Sound::SoundManager::Preload(key);
}

}  // namespace content
