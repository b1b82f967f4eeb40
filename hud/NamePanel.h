#pragma once
// NamePanel: the first-run name entry. SetPanel shows the profile's current name; LoadScene stores the name
// as typed (an empty one too) and starts the tutorial through the game manager.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

class NamePanel : public engine::Behaviour<NamePanel> {
  public:
    engine::Ref<engine::ui::InputField> nameInputField;

    void SetPanel();
    void LoadScene();

  private:
    // A second tap on the confirm button before the panel has gone would load the tutorial twice.
    bool _confirmed = false;
};
