#pragma once
// Slider: a value in [minValue, maxValue] shown by a fill and a handle along its width (left to right), set
// by code or by pressing and dragging along it. With wholeNumbers the value rounds to integers.

#include "engine/ui/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Behaviour<Slider, Selectable> {
  public:
    // The fill grows from the left edge of its parent to the value; the handle sits at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    EventList<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamps into the range (and rounds with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override { RefreshVisuals(); }
    void RefreshVisuals() override;
    void OnPointerDown(glm::vec2 canvasPoint) override;
    void OnDrag(glm::vec2 canvasPoint) override;

  private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 canvasPoint);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine::ui
