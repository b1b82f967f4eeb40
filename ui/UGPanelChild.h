#pragma once
// UGPanelChild: a full-screen panel ("Game", "Finish", "Tutorial", ...), registered by UGPanel under its Id.
// Opening one makes it the registry's active panel and hides at once the backgrounds it is not shown on; when
// its opening has ended, the fixed overlays and the backgrounds switch to the ones that belong to it.

#include <string>

#include "ui/UGMaster.h"

class UGPanelChild : public engine::Behaviour<UGPanelChild, UGMaster> {
  public:
    std::string backId;  // the panel a designer meant to go back to; no operation reads it

    // Opens this panel and makes it the active one, without closing the panel that was active.
    void Open(float closeTime) override;

  protected:
    void AnimationBegin() override;
};
