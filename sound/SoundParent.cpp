/*
 * Loads sound item templates in routines and picks which of their variants plays next. A load
 * waits for the template, passes it through the variant choice and hands the result, possibly
 * null, to the callback. The caller's record of last indices is read and updated only after that
 * wait. Separately, each frame update has the sound manager start its pending plays.
 */
#include "sound/SoundParent.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "sound/SoundItem.h"
#include "sound/SoundManager.h"

namespace Sound {

void SoundParent::LoadPrefab(std::string key, LastPlayedIndex& lastPlayedIndex, OnLoad onLoad) {
    engine::StartRoutine(this, LoadRoutine(std::move(key), &lastPlayedIndex, std::move(onLoad)));
}

// Key and callback are taken by value so the coroutine owns them across the wait.
engine::Routine SoundParent::LoadRoutine(std::string key, LastPlayedIndex* lastPlayedIndex, OnLoad onLoad) {
    // A new request every play: the store caches the template, the service keeps nothing of its own.
    auto request = engine::Resources::LoadTemplateAsync(std::string(kFolder) + key);
    co_await engine::WaitUntil{request};
    SoundController* chosen = ChooseVariant(key, request->asset(), *lastPlayedIndex);
    if (onLoad) onLoad(chosen);
}

void SoundParent::Update() {
    SoundManager::StartPendingPlays();
}

SoundController* SoundParent::ChooseVariant(std::string_view key, engine::GameObject* asset,
                                            LastPlayedIndex& lastPlayedIndex) {
    // A null asset returns null without a log entry here, unlike the failures below.
    if (!asset) return nullptr;
    auto* item = asset->GetComponent<SoundItem>();
    const auto path = [key] { return std::string(kFolder) + std::string(key); };
    if (!item) {
        engine::Log::Error("Sound", path() + ": the template has no SoundItem");
        return nullptr;
    }
    const int count = static_cast<int>(item->items.size());
    if (count == 0) {
        engine::Log::Error("Sound", path() + ": SoundItem.items is empty");
        return nullptr;
    }

    int index = 0;
    if (count > 1) {
        // The record is per key and lives for the run: consecutive plays seldom repeat a variant.
        auto last = lastPlayedIndex.find(key);
        // With 3 variants and 2 recorded this calls PickVariant(3, 2); an unrecorded key passes
        // -1.
        index = SoundItem::PickVariant(count, last == lastPlayedIndex.end() ? -1 : last->second);
        if (last != lastPlayedIndex.end())
            last->second = index;
        else
            lastPlayedIndex.emplace(std::string(key), index);
    }
    // The index is already recorded, so an unset slot still counts as last played.
    SoundController* chosen = item->items[index].Get();
    if (!chosen) {
        engine::Log::Error("Sound", path() + ": SoundItem.items[" + std::to_string(index) + "] is not set");
        return nullptr;
    }
    chosen->key = key;
    return chosen;
}

}  // namespace Sound
