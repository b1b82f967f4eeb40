#pragma once
// Graphic: the base of everything an interface draws (Image, Text). Its colour is the designer's colour and
// the one place a fade changes; controls tint on top of it through a separate multiplier, and a toggle shows
// or hides its check mark through the cross-fade alpha, so neither ever overwrites the colour.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

class UiMesh;

class Graphic : public Component {
  public:
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Whether the pointer can hit this graphic (a label on a button usually does not need to).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { UiChanges::SetTreeState(raycastTarget_, target); }

    // Set by a control's colour transition.
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    float crossFadeAlpha() const { return crossFadeAlpha_; }
    void SetCrossFadeAlpha(float alpha) { crossFadeAlpha_ = alpha; }

    // The colour drawn: colour x tint, alpha x cross-fade x the canvas groups' alpha.
    glm::vec4 DrawColor(float groupAlpha) const {
        glm::vec4 c = color_ * tint_;
        c.a *= crossFadeAlpha_ * groupAlpha;
        return c;
    }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // Adds this graphic's quads; `placement` is where its rectangle is this frame.
    virtual void Populate(UiMesh& mesh, const RectTransform::Placement& placement, float groupAlpha) = 0;

    void OnEnable() override { UiChanges::ComponentChanged(*this); }
    void OnDisable() override { UiChanges::ComponentChanged(*this); }
    void OnDestroy() override { UiChanges::ComponentChanged(*this); }

  private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    float crossFadeAlpha_ = 1.0f;
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
