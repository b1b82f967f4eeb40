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
    UGMaster::AnimationBegin();
    UGFixPanel::FixOpen(Id);
    UGBackgroundPanel::Open(Id);
}
