/*
 * Keeps the backgrounds below this object in a map by id and passes panel changes on to them
 * through a static instance. Leave only hides, while Open both shows and hides. Without an
 * instance both do nothing and Get returns null.
 */
#include "ui/UGBackgroundPanel.h"

#include "ui/RegisterById.h"

UGBackgroundPanel* UGBackgroundPanel::instance = nullptr;

void UGBackgroundPanel::Awake() {
    instance = this;
}

void UGBackgroundPanel::OnDestroy() {
    // A newer instance may have taken the place already and must keep it.
    if (instance == this) instance = nullptr;
}

void UGBackgroundPanel::Start() {
    transform()->SetAsFirstSibling();
    fixPanels.clear();
    RegisterById(
        fixPanels, gameObject()->GetComponentsInChildren<UGBackgroundFix>(),
        [](const UGBackgroundFix& f) -> const std::string& { return f.fixPanelId; }, [](UGBackgroundFix&) {},
        [](UGBackgroundFix&) {}, "UGBackgroundPanel");
}

void UGBackgroundPanel::Open(const std::string& activePanelId) {
    if (!instance) return;
    for (auto& [id, background] : instance->fixPanels)
        if (UGBackgroundFix* b = background.Get()) b->ShotDown(activePanelId);
}

void UGBackgroundPanel::Leave(const std::string& openingPanelId) {
    if (!instance) return;
    // IsSeen also catches a backdrop that is visible from its layout although no Open has marked
    // it active.
    for (auto& [id, background] : instance->fixPanels)
        if (UGBackgroundFix* b = background.Get(); b && b->IsSeen() && !b->ShownOn(openingPanelId))
            b->Close();
}

UGBackgroundFix* UGBackgroundPanel::Get(const std::string& id) {
    return instance ? FindById(instance->fixPanels, id) : nullptr;
}
