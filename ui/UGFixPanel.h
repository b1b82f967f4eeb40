#pragma once
// UGFixPanel: the registry of the fixed overlays (UGFix) below it. Whenever a panel's opening ends, FixOpen
// tells every overlay the panel's id and each one shows or hides itself.

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UGFix.h"

class UGFixPanel : public engine::Behaviour<UGFixPanel> {
  public:
    static UGFixPanel* instance;
    std::map<std::string, engine::Ref<UGFix>> fixPanels;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Matches every registered overlay to the panel `activePanelId`.
    static void FixOpen(const std::string& activePanelId);
    // The overlay registered under `id`, or null.
    static UGFix* Get(const std::string& id);
};
