#pragma once
// Button: fires onClick when a press that started on it is released over it.

#include <string>
#include <vector>

#include "engine/ui/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Behaviour<Button, Selectable> {
  public:
    EventList<> onClick;
    // Keys that click the button while a click could reach it ("Return", "Escape"); of the buttons that take
    // a key, the topmost one gets it (UiSystem::HandleKeys).
    std::vector<std::string> shortcuts;

    void OnPointerClick(glm::vec2 canvasPoint) override;
};

}  // namespace engine::ui
