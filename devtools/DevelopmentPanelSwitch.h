#pragma once
// DevelopmentPanelSwitch: opens and closes the tuning panel with a key (F2 unless the scene says otherwise)
// and from the panel's close button. It sits on an object that stays active, above the panel it switches.
// The interface builder places it only in development builds (DevelopmentBuild).

#include <string>

#include "devtools/DevelopmentBuild.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class DevelopmentPanelSwitch : public engine::Behaviour<DevelopmentPanelSwitch> {
  public:
    engine::Ref<engine::GameObject> panel;  // the panel's object, inactive while closed
    std::string key = DevelopmentBuild::kTuningPanelKey;

    void Update() override;

    bool isOpen() const;
    void Open();
    void Close();
    void Toggle() { isOpen() ? Close() : Open(); }
};
