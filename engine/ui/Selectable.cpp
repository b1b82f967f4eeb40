/*
 * Decides whether a control may respond, and shows its pointer state as a tint on the target
 * graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::Resolve(transform()).interactable;
}

void Selectable::SetState(State state) {
    // Stored before the null check, so state() is current even for a control without a target
    // graphic.
    state_ = state;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (state) {
        case State::Normal:
            g->SetTint(colors.normal);
            break;
        case State::Highlighted:
            g->SetTint(colors.highlighted);
            break;
        case State::Pressed:
            g->SetTint(colors.pressed);
            break;
        case State::Disabled:
            g->SetTint(colors.disabled);
            break;
    }
}

}  // namespace engine::ui
