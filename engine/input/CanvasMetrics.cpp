/*
 * Fits the reference canvas to a drawable and converts points both ways, flipping the y axis.
 */
#include "engine/input/CanvasMetrics.h"

#include <algorithm>

namespace engine {

CanvasMetrics CanvasMetrics::ForDrawable(int w, int h) {
    CanvasMetrics m;
    // Sizes of at least 1 keep the scale above zero for the divisions.
    m.drawableWidth = std::max(w, 1);
    m.drawableHeight = std::max(h, 1);
    auto fw = static_cast<float>(m.drawableWidth);
    auto fh = static_cast<float>(m.drawableHeight);
    // For 540 × 1920 this is min(0.5, 1) = 0.5, giving 1080 × 3840 units.
    m.scale = std::min(fw / kReferenceWidth, fh / kReferenceHeight);
    m.width = fw / m.scale;
    m.height = fh / m.scale;
    return m;
}

glm::vec2 CanvasMetrics::ToCanvas(float pixelX, float pixelY) const {
    return {pixelX / scale, (static_cast<float>(drawableHeight) - pixelY) / scale};
}

glm::vec2 CanvasMetrics::ToPixels(glm::vec2 canvas) const {
    return {canvas.x * scale, static_cast<float>(drawableHeight) - canvas.y * scale};
}

}  // namespace engine
