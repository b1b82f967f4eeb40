#pragma once
// UGPopup: the registry of the popups (UGPopupChild) below it. Before its first frame it parks every popup
// and registers it; any code then fetches a popup by id. No popup is shown at start.

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/UGPopupChild.h"

class UGPopup : public engine::Behaviour<UGPopup> {
  public:
    static std::map<std::string, engine::Ref<UGPopupChild>> popupList;
    static engine::Ref<UGPopupChild> activePopup;  // the popup opened last; kept after it closes

    void Awake() override;
    void Start() override;

    // The registered popup with this id, or null.
    static UGPopupChild* Get(const std::string& panelId);

  private:
    UGPopup* _m = nullptr;
};
