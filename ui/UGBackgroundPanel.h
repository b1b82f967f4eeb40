#pragma once
// UGBackgroundPanel: the registry of the backgrounds (UGBackgroundFix) below it. It moves itself behind its
// siblings, so the backgrounds are drawn under the rest of the interface, and switches them whenever a
// panel's opening ends. A background that the opening panel is not shown on goes already when the opening
// starts: a backdrop covers the scene, and a panel must not fade in over a backdrop that hides the scene it
// belongs to (the race's interface over the menu's hills).

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UGBackgroundFix.h"

class UGBackgroundPanel : public engine::Behaviour<UGBackgroundPanel> {
  public:
    static UGBackgroundPanel* instance;
    std::map<std::string, engine::Ref<UGBackgroundFix>> fixPanels;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Matches every registered background to the panel `activePanelId`.
    static void Open(const std::string& activePanelId);
    // Hides at once every shown background that the panel `openingPanelId` is not shown on.
    static void Leave(const std::string& openingPanelId);
    // The background registered under `id`, or null.
    static UGBackgroundFix* Get(const std::string& id);
};
