/*
 * Forwards static calls by id to the panel that does the animating. Start fills the map that Open
 * and Get search, so until then they find no panel. Open and Close act on activePanel, which is
 * not written here: UGPanelChild::Open sets it when a panel opens, the start panel included.
 */
#include "ui/UGPanel.h"

#include "engine/log/Log.h"
#include "ui/RegisterById.h"

namespace {
constexpr const char* kTag = "UGPanel";

UGPanel* Registry() {
    if (!UGPanel::Instance)
        engine::Log::Error(kTag, "no panel registry in the interface; the call is dropped");
    return UGPanel::Instance;
}
}  // namespace

UGPanel* UGPanel::Instance = nullptr;

void UGPanel::Awake() {
    Instance = this;
}

void UGPanel::OnDestroy() {
    // A newer registry may have taken Instance in its own Awake; destroying the older one must
    // then leave it set.
    if (Instance == this) Instance = nullptr;
}

void UGPanel::Start() {
    std::vector<UGPanelChild*> panels = gameObject()->GetComponentsInChildren<UGPanelChild>();
    _panelList.clear();
    RegisterById(
        _panelList, panels, [](const UGPanelChild& p) -> const std::string& { return p.Id; },
        [](UGPanelChild&) {},
        [this](UGPanelChild& panel) {
            if (panel.Id == startPanel)
                panel.Open(0);
            else
                panel.ShotDown();
        },
        kTag);
    (void)_isLoading;
}

UGPanelChild* UGPanel::Open(const std::string& panelId) {
    UGPanel* registry = Registry();
    if (!registry) return nullptr;
    // Asking for the active id again skips the closing and only restarts the opening: with "Game"
    // active, Open("Game") closes nothing, while Open("Finish") closes "Game" first.
    if (UGPanelChild* active = registry->activePanel.Get(); active && active->Id != panelId) active->Close();
    UGPanelChild* panel = FindById(registry->_panelList, panelId);
    if (!panel) return nullptr;
    panel->Open(0);
    return panel;
}

UGPanelChild* UGPanel::Close(const std::string& panelId) {
    UGPanel* registry = Registry();
    if (!registry) return nullptr;
    UGPanelChild* active = registry->activePanel.Get();
    if (!active) {
        engine::Log::Error(kTag, "Active Panel Not found");
        return nullptr;
    }
    if (active->Id != panelId) return nullptr;
    active->Close();
    return active;
}

UGPanelChild* UGPanel::Get(const std::string& panelId) {
    UGPanel* registry = Registry();
    return registry ? FindById(registry->_panelList, panelId) : nullptr;
}
