#pragma once
// Easing curves: each maps a tween's linear progress in [0, 1] to its eased progress. Every curve maps 0 to 0
// and 1 to 1; Back and Elastic overshoot outside [0, 1] on the way.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Every tween starts with this ease until SetEase says otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t` (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t);

}  // namespace engine
