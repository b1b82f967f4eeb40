#pragma once
// Small value types shared by the interface toolkit: rectangles in canvas units, the per-frame pointer and
// text input the App feeds to UiSystem::Update, and the nine-way alignment used by text and layouts.

#include <string>

#include <glm/glm.hpp>

namespace engine::ui {

// An axis-aligned rectangle; y grows upward (canvas units, origin at the bottom left of the canvas).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The primary pointer this frame, in canvas units (origin bottom left).
struct PointerState {
    glm::vec2 position{0.0f};
    bool pressed = false;   // went down this frame
    bool held = false;      // is down (also on the frame it went down)
    bool released = false;  // went up this frame
    // Whether there is a pointer to hover at all (a headless run without an input script has none): without
    // one, nothing is hit-tested until a press comes.
    bool present = true;
};

// Text typed this frame (UTF-8) and the editing keys that arrived with it.
struct TextInputState {
    std::string text;
    bool backspace = false;  // pressed this frame
    bool enter = false;
    // The editing keys: pressed this frame, and held now (a held key repeats after a moment).
    struct Keys {
        bool backspace = false, del = false, left = false, right = false, home = false, end = false;
    };
    Keys pressed, held;
    bool selectAll = false;  // Ctrl+A this frame
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 = bottom, 0.5 = middle, 1 = top, from the anchor's row (a whole number: the division is meant).
inline float VerticalFactor(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;  // NOLINT(bugprone-integer-division)
}

}  // namespace engine::ui
