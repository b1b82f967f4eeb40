/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag becomes a fraction along the track, then a value, and goes through SetValue like a
 * change from code.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    // Applies the current value again under the new range, which may change it and notify
    // listeners.
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

float Slider::Clamp(float v) const {
    // The bounds may be given in reverse, while std::clamp needs them ordered. With a range from
    // 10 to 0, a value of 2 has the normalized value 0.8.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    // Compares the stored result, so pushing further past an end of the range stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    RefreshVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::RefreshVisuals() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0.0f, fill->anchorMin().y});
        fill->SetAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchorMin({t, handle->anchorMin().y});
        handle->SetAnchorMax({t, handle->anchorMax().y});
    }
}

void Slider::OnPointerDown(glm::vec2 canvasPoint) {
    SetFromPointer(canvasPoint);
}

void Slider::OnDrag(glm::vec2 canvasPoint) {
    SetFromPointer(canvasPoint);
}

void Slider::SetFromPointer(glm::vec2 canvasPoint) {
    if (!IsInteractable()) return;
    // The track is the handle's (or the fill's) parent rectangle; without either, the slider's own.
    RectTransform* track = GetComponent<RectTransform>();
    if (RectTransform* h = handleRect.Get(); h && h->parentRect())
        track = h->parentRect();
    else if (RectTransform* f = fillRect.Get(); f && f->parentRect())
        track = f->parentRect();
    if (!track) return;
    auto corners = track->GetCanvasCorners();
    glm::vec2 left = corners[0], axis = corners[3] - corners[0];
    float lengthSq = glm::dot(axis, axis);
    if (lengthSq <= 0.0f) return;
    // Projects the point onto the track's bottom edge, so a rotated track works too: with the edge
    // from x 100 to 300, a point at x 150 gives 0.25.
    SetNormalizedValue(std::clamp(glm::dot(canvasPoint - left, axis) / lengthSq, 0.0f, 1.0f));
}

}  // namespace engine::ui
