#pragma once
// Tween: the handle of one running tween, as returned by the Tweens factories. Keep it across frames freely:
// once the tween has ended every call on it does nothing.

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

namespace detail {
void SetEase(TweenId id, Ease ease);
}

class Tween : public TweenHandle<Tween> {
  public:
    using TweenHandle::TweenHandle;

    // The curve of each loop; kDefaultEase (out-quad) until set. Shakes ignore it.
    Tween& SetEase(Ease ease) {
        detail::SetEase(id_, ease);
        return *this;
    }
};

}  // namespace engine
