#pragma once
// Toggle: an on/off switch; a click flips it. Its check graphic shows while it is on.

#include "engine/ui/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Behaviour<Toggle, Selectable> {
  public:
    // The check mark, shown while on.
    Ref<Graphic> graphic;
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { RefreshVisuals(); }
    void RefreshVisuals() override;
    void OnPointerClick(glm::vec2 canvasPoint) override;

  private:
    bool isOn_ = true;
};

}  // namespace engine::ui
