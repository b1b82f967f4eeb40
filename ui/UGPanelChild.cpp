#include "ui/UGPanelChild.h"

#include "ui/UGBackgroundPanel.h"
#include "ui/UGFixPanel.h"
#include "ui/UGPanel.h"

void UGPanelChild::Open(float closeTime) {
    UGBackgroundPanel::Leave(Id);
    UGMaster::Open(closeTime);
    if (UGPanel::Instance) UGPanel::Instance->activePanel = this;
}

void UGPanelChild::AnimationBegin() {
    // A panel another one replaced while it was still opening (the splash when the race is ready early)
    // neither takes the clicks nor brings its overlays and backgrounds back over the panel that replaced it.
    if (UGPanel::Instance && UGPanel::Instance->activePanel && UGPanel::Instance->activePanel.Get() != this)
        return;
    UGMaster::AnimationBegin();
    UGFixPanel::FixOpen(Id);
    UGBackgroundPanel::Open(Id);
}
