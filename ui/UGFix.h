#pragma once
// UGFix: an interface element that does not animate and simply follows the panels: shown on the panels it
// lists (or on every panel with isAllPanelOpen), hidden on the others. UGFixPanel tells it the panel whose
// opening has just ended.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

class UGFix : public engine::Behaviour<UGFix> {
  public:
    bool isAllPanelOpen = false;        // shown on every panel
    std::string fixPanelId;             // its own key in its registry
    std::vector<std::string> panelIds;  // the panels it is shown on
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;
    bool isActive = false;  // shown now

    void Awake() override;

    // Whether the element can be seen: shown, or still standing as it was built (a backdrop the splash opens
    // on) before any panel's opening has ended.
    bool IsSeen() const;
    // Whether the element belongs on the panel `panelId`.
    bool ShownOn(const std::string& panelId) const;
    // Matches the element to the panel `panelId`; returns whether it is shown afterwards.
    bool ShotDown(const std::string& panelId);
    // Shown at once (the alpha takes effect at the tween service's next update).
    void Open();
    // Hidden at once.
    void Close();
};
