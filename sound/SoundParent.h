#pragma once
// SoundParent: the component on the sound service's holder object ("SoundParent"). Every playing sound is a
// child of the holder, and the loads of sound items run as routines on it, so they end with it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sound/SoundController.h"

namespace Sound {

class SoundParent : public engine::Behaviour<SoundParent> {
  public:
    // Variant played last, by key, for keys with several variants.
    using LastPlayedIndex = std::map<std::string, int, std::less<>>;
    using OnLoad = std::function<void(SoundController*)>;
    // Where the resource store holds the sound items: this folder followed by the key.
    static constexpr std::string_view kFolder = "SoundControllers/";

    // Loads the sound item at "SoundControllers/<key>" asynchronously and calls `onLoad` on a later frame
    // with the chosen variant template (its key set), or with null when there is no such item.
    // `lastPlayedIndex` must outlive the load: the sound manager's record, kept for the whole run.
    void LoadPrefab(std::string key, LastPlayedIndex& lastPlayedIndex, OnLoad onLoad);

    // The variant of the loaded sound item `asset` to play next under `key` (its key set), or null (the
    // problem logged). Allocates nothing once `key` is in the record.
    static SoundController* ChooseVariant(std::string_view key, engine::GameObject* asset,
                                          LastPlayedIndex& lastPlayedIndex);

    // Starts the plays of preloaded sounds requested on earlier frames.
    void Update() override;

  private:
    static engine::Routine LoadRoutine(std::string key, LastPlayedIndex* lastPlayedIndex, OnLoad onLoad);
};

}  // namespace Sound
