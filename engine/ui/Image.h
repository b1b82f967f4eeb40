#pragma once
// Image: a filled shape over its rectangle — a (rounded) rectangle, or one of the simple icons drawn in code
// — with an optional outline. Shapes are signed distance fields evaluated per pixel, so they are crisp at any
// size.

#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

class Image : public Behaviour<Image, Graphic> {
  public:
    Shape shape() const { return shape_; }
    void SetShape(Shape shape) { shape_ = shape; }
    // Canvas units; clamped to half the shorter side. For a Ring it is the ring's thickness.
    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    // An outline inside the shape's edge, in canvas units (0 = none).
    float outlineWidth() const { return outlineWidth_; }
    const glm::vec4& outlineColor() const { return outlineColor_; }
    void SetOutline(float width, const glm::vec4& color) {
        outlineWidth_ = width;
        outlineColor_ = color;
    }

    void Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) override;

  private:
    Shape shape_ = Shape::RoundedRect;
    float cornerRadius_ = 0.0f;
    float outlineWidth_ = 0.0f;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace engine::ui
