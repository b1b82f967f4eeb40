#pragma once
// Selectable: the base of the controls the pointer works (Button, Slider, Toggle, InputField). UiSystem
// routes the pointer to the control under it: OnPointerDown when pressed over it, OnDrag while held after
// that, and OnPointerUp on release, followed by OnPointerClick if the release is over the same control — the
// way a phone button behaves. A control answers only while it and every canvas group above it are
// interactable.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

class Selectable : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    // Tints multiplied onto the target graphic's colour in each state.
    struct ColorBlock {
        glm::vec4 normal{1.0f};
        glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { UiChanges::SetTreeState(interactable_, interactable); }
    // Its own flag, active and enabled, and every canvas group above it interactable.
    bool IsInteractable() const;

    // The graphic the colour transition tints (usually the control's background image).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    // The keys start here when nothing has their focus yet (a form's first field), before the button Return
    // answers.
    bool firstKeyFocus = false;

    State state() const { return state_; }
    // Called by UiSystem each frame with the pointer's relation to this control.
    void SetState(State state);

    // Brings the control's graphics in line with its value; UiSystem calls it each frame, the control too on
    // a change.
    virtual void RefreshVisuals() {}

    virtual void OnPointerDown(glm::vec2 /*canvasPoint*/) {}
    virtual void OnDrag(glm::vec2 /*canvasPoint*/) {}
    virtual void OnPointerUp(glm::vec2 /*canvasPoint*/) {}
    virtual void OnPointerClick(glm::vec2 /*canvasPoint*/) {}

    void OnEnable() override { UiChanges::ComponentChanged(*this); }
    void OnDisable() override { UiChanges::ComponentChanged(*this); }
    void OnDestroy() override { UiChanges::ComponentChanged(*this); }

  private:
    bool interactable_ = true;
    State state_ = State::Normal;
};

}  // namespace engine::ui
