/*
 * Fills a static map from the popups below this object, so Get needs no registry instance.
 */
#include "ui/UGPopup.h"

#include "ui/RegisterById.h"

std::map<std::string, engine::Ref<UGPopupChild>> UGPopup::popupList;
engine::Ref<UGPopupChild> UGPopup::activePopup;

void UGPopup::Awake() {
    _m = this;
}

void UGPopup::Start() {
    std::vector<UGPopupChild*> popups = gameObject()->GetComponentsInChildren<UGPopupChild>();
    // The map is static and outlives this object, so entries left by an earlier registry go first.
    popupList.clear();
    RegisterById(
        popupList, popups, [](const UGPopupChild& p) -> const std::string& { return p.Id; },
        [](UGPopupChild& popup) { popup.ShotDown(); }, [](UGPopupChild&) {}, "UGPopup");
}

UGPopupChild* UGPopup::Get(const std::string& panelId) {
    return FindById(popupList, panelId);
}
