#include "ui/UGFixPanel.h"

#include "ui/RegisterById.h"

UGFixPanel* UGFixPanel::instance = nullptr;

void UGFixPanel::Awake() {
    instance = this;
}

void UGFixPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Backgrounds are overlays too, so the ones below this registry are registered here as well. Nothing is shown
// or hidden yet: the elements keep their layout state until the first panel has opened.
void UGFixPanel::Start() {
    fixPanels.clear();
    RegisterById(
        fixPanels, gameObject()->GetComponentsInChildren<UGFix>(),
        [](const UGFix& f) -> const std::string& { return f.fixPanelId; }, [](UGFix&) {}, [](UGFix&) {},
        "UGFixPanel");
}

void UGFixPanel::FixOpen(const std::string& activePanelId) {
    if (!instance) return;
    for (auto& [id, fix] : instance->fixPanels)
        if (UGFix* f = fix.Get()) f->ShotDown(activePanelId);
}

UGFix* UGFixPanel::Get(const std::string& id) {
    return instance ? FindById(instance->fixPanels, id) : nullptr;
}
