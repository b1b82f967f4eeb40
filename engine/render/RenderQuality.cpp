#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RenderQuality::NoteFrame(double seconds) {
    if (!(seconds > 0) || seconds > kHitchSeconds) return;
    seconds_ += seconds;
    if (++frames_ < kGroupFrames) return;
    const double average = seconds_ / frames_;
    frameMs_ = average * 1000.0;
    frames_ = 0;
    seconds_ = 0;
    if (average > kSlowSeconds) {
        fastGroups_ = 0;
        Lower();
    } else if (average < kFastSeconds) {
        if (++fastGroups_ >= kFastGroups) {
            fastGroups_ = 0;
            Raise();
        }
    } else {
        fastGroups_ = 0;
    }
}

// The shadow's softness goes first (it costs the most per pixel for the least to see), then resolution, and
// the last taps only when the smallest picture is still too slow; quality comes back the other way round.
void RenderQuality::Lower() {
    if (taps_ > 4)
        taps_ = 4;
    else if (scale_ > kMinScale)
        scale_ = std::max(kMinScale, scale_ - kScaleStep);
    else if (taps_ > 1)
        taps_ = 1;
}

void RenderQuality::Raise() {
    if (taps_ < 4)
        taps_ = 4;
    else if (scale_ < 1.0f)
        scale_ = std::min(1.0f, scale_ + kScaleStep);
    else if (taps_ < 16)
        taps_ = 16;
}

glm::ivec2 RenderQuality::SceneSize(glm::ivec2 drawable, float pixelsPerPoint) const {
    const float cap = pixelsPerPoint > kPixelRatioCap ? kPixelRatioCap / pixelsPerPoint : 1.0f;
    const float factor = cap * scale_;
    if (factor >= 1.0f) return drawable;
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.x) * factor))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(drawable.y) * factor)))};
}

}  // namespace engine
