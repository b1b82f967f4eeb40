/*
 * Holds an on/off value that a click flips while the control is interactable, and shows it through
 * a graphic's alpha.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // Runs last, so listeners find the value and graphic already updated.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshVisuals();
}

void Toggle::RefreshVisuals() {
    if (Graphic* g = graphic.Get()) g->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(glm::vec2 /*canvasPoint*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
