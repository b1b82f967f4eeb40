#pragma once
// The game's sounds as templates in the resource store, one per key at "SoundControllers/<key>": a root with
// the SoundItem, and under it one variant object per sound file, each with its AudioSource and the
// SoundController that drives it. Files, loop flags and volumes come from sounds/manifest.json, which the
// build's sound generator writes beside the sounds in the assets.

#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace content {

// Every key the game plays: music first, then effects.
inline constexpr std::array<std::string_view, 11> kSoundKeys = {
    "Openning", "InGame", "Click", "Throw", "Catch", "Fall", "lose", "win", "Count", "Go", "Wild"};

// Registers a template builder for every key; the game calls it once at start-up. A template is built on its
// first load, so a missing or bad sound file is reported then, with the file and the field.
void RegisterSoundTemplates();
// Loads every registered sound now, so that no sound loads or allocates mid-race (boot and race scenes).
void PreloadSoundTemplates();

// Builds the template for one key from the manifest; null (and the problem logged) when it cannot.
engine::GameObject* BuildSoundTemplate(std::string_view key);

}  // namespace content
