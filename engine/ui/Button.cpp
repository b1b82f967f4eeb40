/*
 * Passes a click on to the button's listeners, unless the button is not interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(glm::vec2 /*canvasPoint*/) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
