#pragma once
// Button: fires onClick when a press that started on it is released over it.

#include "engine/ui/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Behaviour<Button, Selectable> {
  public:
    EventList<> onClick;

    void OnPointerClick(glm::vec2 canvasPoint) override;
};

}  // namespace engine::ui
