#pragma once
// CatchChicken: while the bot flies, land on the animal that its mount detector has selected, on every think
// tick until it sits on an animal again (in a style with a landShare, only once that share of the leap has
// passed). Never locked, so the machine chooses again on every tick.

#include "bots/BotState.h"

class CatchChicken : public BotState {
  public:
    using BotState::BotState;

    void Update() override;
    bool Check() override;
};
