#pragma once
// CanvasMetrics: how the interface canvas maps onto the window. The canvas has a reference resolution of
// 1080 × 1920 and is scaled uniformly by s = min(drawableW / 1080, max(drawableH / 1920, 0.3 × pixels per
// point)); it then spans (drawableW / s, drawableH / s) canvas units with its origin at the bottom left. The
// floor keeps a wide, low screen (a phone turned sideways) from shrinking the interface below 0.3 points a
// unit: a 150-unit button stays 45 points (CSS pixels) and 48-unit text 14, the canvas growing less tall
// instead. Input and the interface toolkit (ui::Canvas) both use this one rule.

#include <glm/vec2.hpp>

namespace engine {

struct CanvasMetrics {
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    // The least points (CSS pixels) per canvas unit when the height would shrink the interface further.
    static constexpr float kMinPointsPerUnit = 0.3f;

    // Pixels per canvas unit for a drawable of w × h pixels with `pixelsPerPoint` pixels per point.
    static float ScaleFor(float w, float h, float pixelsPerPoint);
    // For a drawable of w × h pixels (sizes below 1 count as 1).
    static CanvasMetrics ForDrawable(int w, int h, float pixelsPerPoint = 1.0f);

    // Pixel (x right, y down from the top) to canvas units (y up from the bottom).
    glm::vec2 ToCanvas(float pixelX, float pixelY) const;
    // Canvas units to pixels (y down from the top).
    glm::vec2 ToPixels(glm::vec2 canvas) const;

    float scale = 1.0f;               // pixels per canvas unit
    float width = kReferenceWidth;    // canvas units
    float height = kReferenceHeight;  // canvas units
    int drawableWidth = 1080;         // pixels
    int drawableHeight = 1920;        // pixels
};

}  // namespace engine
