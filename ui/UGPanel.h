#pragma once
// UGPanel: the registry of the full-screen panels (UGPanelChild) below it. Before its first frame it
// registers them, opens the start panel and parks the rest; then any code opens, closes or fetches a panel by
// id. It remembers one active panel: opening another id closes the active one first. The active panel is the
// one opened last and is never cleared, so a panel closed through Close stays the active one.

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UGPanelChild.h"

class UGPanel : public engine::Behaviour<UGPanel> {
  public:
    static UGPanel* Instance;

    engine::Ref<UGPanelChild> activePanel;  // the panel opened last; may be none
    std::string startPanel;                 // the panel shown at start

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Closes the active panel if it has another id, then opens this one. Returns it, or null when no panel
    // has the id (the active panel has been closed all the same).
    static UGPanelChild* Open(const std::string& panelId);
    // Closes the active panel if its id is `panelId` and returns it; null otherwise. With no active panel it
    // logs "Active Panel Not found".
    static UGPanelChild* Close(const std::string& panelId);
    // The registered panel with this id, or null; changes nothing.
    static UGPanelChild* Get(const std::string& panelId);

    // The registered panels by id.
    const std::map<std::string, engine::Ref<UGPanelChild>>& panels() const { return _panelList; }

  private:
    std::map<std::string, engine::Ref<UGPanelChild>> _panelList;
    bool _isLoading = false;  // kept for the layout's sake; nothing reads it
};
