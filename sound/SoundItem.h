#pragma once
// SoundItem: the interchangeable variants of one sound, as the designers listed them. It sits on the root of
// the template that the resource store holds at "SoundControllers/<key>"; each variant is a SoundController
// template under it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sound/SoundController.h"

namespace Sound {

class SoundItem : public engine::Behaviour<SoundItem> {
  public:
    // The variants, in the designers' order; a sound item holds at least one.
    std::vector<engine::Ref<SoundController>> items;

    // Draws at most five times for a variant other than the one returned last, and takes the fifth draw
    // whatever it is. A single variant is always returned. Null when there is none.
    SoundController* Get();

    // Draws a variant index in [0, count) that differs from `last` unless five draws in a row hit it.
    // `last` < 0 means no variant was played yet: one draw is taken as it is.
    static int PickVariant(int count, int last);
    static constexpr int kMaxDraws = 5;

  private:
    engine::Ref<SoundController> _lastPlayedItem;
};

}  // namespace Sound
