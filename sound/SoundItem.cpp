/*
 * Picks one variant of a sound at random, redrawing a bounded number of times to avoid giving the
 * same one twice in a row.
 */
#include "sound/SoundItem.h"

#include "engine/random/Random.h"

namespace Sound {

int SoundItem::PickVariant(int count, int last) {
    int draw = engine::Random::Range(0, count);
    if (last < 0) return draw;
    for (int draws = 1; draws < kMaxDraws && draw == last; ++draws)
        draw = engine::Random::Range(0, count);
    return draw;
}

SoundController* SoundItem::Get() {
    if (items.empty()) return nullptr;
    if (items.size() == 1) return items.front().Get();
    const int count = static_cast<int>(items.size());
    engine::Ref<SoundController> pick = items[engine::Random::Range(0, count)];
    // With two variants and even draws, a repeat gets through about once in 32 plays.
    for (int draws = 1; draws < kMaxDraws && _lastPlayedItem && pick == _lastPlayedItem; ++draws)
        pick = items[engine::Random::Range(0, count)];
    _lastPlayedItem = pick;
    return pick.Get();
}

}  // namespace Sound
