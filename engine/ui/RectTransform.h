#pragma once
// RectTransform: places an interface element inside its parent's rectangle. The anchors are fractions of the
// parent rectangle; the pivot is a fraction of this one; the anchored position is the pivot's offset from the
// anchor reference point and lives in the Transform's local position (x, y), so a tween of either moves the
// same value; sizeDelta is how much larger than the anchors' span this rectangle is. Local scale and a
// rotation about z come from the Transform. Everything is in canvas units and computed on demand: no GL, no
// window needed.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Behaviour<RectTransform> {
  public:
    enum class Axis { Horizontal, Vertical };

    // Where a rectangle ends up: its rect relative to its own pivot, and the map from that space to the
    // canvas.
    struct Placement {
        Rect rect;
        glm::mat3 toCanvas{1.0f};
    };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 a) { UiChanges::SetSize(anchorMin_, a); }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 a) { UiChanges::SetSize(anchorMax_, a); }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        UiChanges::SetSize(anchorMin_, min);
        UiChanges::SetSize(anchorMax_, max);
    }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 p) { UiChanges::SetSize(pivot_, p); }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 s) { UiChanges::SetSize(sizeDelta_, s); }
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);
    // Stretches to the parent's rectangle (anchors 0..1, no size delta, centred).
    void StretchToParent();
    // Changes sizeDelta so the rectangle is `size` along `axis` with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In a right-to-left language this element's place mirrors within its parent: its anchors, pivot and
    // offset flip left for right (a row's caption goes to the right, its buttons to the left). Off by
    // default: what stands for a direction on screen (steering arrows, the top corners' buttons) stays where
    // it is.
    bool mirrorsInRightToLeft() const { return mirrors_; }
    void SetMirrorsInRightToLeft(bool on) { UiChanges::SetSize(mirrors_, on); }
    // The interface reads right to left (UiSystem sets it from the language shown).
    static bool rightToLeft() { return rightToLeft_; }
    static void SetRightToLeft(bool on) { UiChanges::SetSize(rightToLeft_, on); }

    // This rectangle relative to its own pivot: x = -pivot.x * width.
    Rect rect() const { return placement().rect; }
    Placement placement() const;
    // Places this rectangle inside a parent placed at `parent`.
    Placement PlaceIn(const Placement& parent) const;
    // Where a canvas without a parent sits: over the whole screen (or its safe area, Canvas::rootRect).
    Placement PlaceOnScreen() const;
    // Corners in canvas units: bottom left, top left, top right, bottom right.
    std::array<glm::vec2, 4> GetCanvasCorners() const;
    // The axis-aligned bounds of the corners in canvas units.
    Rect canvasRect() const;
    // The pivot in canvas units; setting it solves for the anchored position.
    glm::vec2 canvasPosition() const;
    void SetCanvasPosition(glm::vec2 p);
    // Whether a canvas point falls inside this rectangle (rotation and scale included).
    bool ContainsCanvasPoint(glm::vec2 p) const;

    RectTransform* parentRect() const;
    // The root canvas above this element (itself included), or null.
    Canvas* rootCanvas() const;

    void OnEnable() override { UiChanges::ComponentChanged(*this); }
    void OnDisable() override { UiChanges::ComponentChanged(*this); }
    void OnDestroy() override { UiChanges::ComponentChanged(*this); }

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    bool mirrors_ = false;
    static inline bool rightToLeft_ = false;
};

}  // namespace engine::ui
