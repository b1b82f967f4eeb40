/*
 * Works out the canvas scale and converts points both ways, flipping y about the drawable's
 * height.
 */
#include "engine/input/CanvasMetrics.h"

#include <algorithm>

namespace engine {

// A 2532 × 1170 drawable at 3 pixels per point: the height gives 0.61, the floor 0.9, the width
// 2.34, so the scale is 0.9 and the canvas about 2813 × 1300.
float CanvasMetrics::ScaleFor(float w, float h, float pixelsPerPoint) {
    const float floor = kMinPointsPerUnit * (pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f);
    return std::min(w / kReferenceWidth, std::max(h / kReferenceHeight, floor));
}

CanvasMetrics CanvasMetrics::ForDrawable(int w, int h, float pixelsPerPoint) {
    CanvasMetrics m;
    // At least 1, so the scale is never zero when divided by.
    m.drawableWidth = std::max(w, 1);
    m.drawableHeight = std::max(h, 1);
    auto fw = static_cast<float>(m.drawableWidth);
    auto fh = static_cast<float>(m.drawableHeight);
    m.scale = ScaleFor(fw, fh, pixelsPerPoint);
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
