#pragma once
// CatchChicken: while the bot flies, land on the animal that its mount detector has selected, on every think
// tick until it sits on an animal again (in a style with a landShare, only once that share of the leap has
// passed). Never locked, so the machine chooses again on every tick.

#include "bots/IState.h"
#include "engine/core/Ref.h"

namespace Sources::Bot {
class BotController;
}

class CatchChicken : public Bot::IState {
  public:
    explicit CatchChicken(Sources::Bot::BotController* botController);

    bool Lock() const override { return false; }
    void Start() override {}
    void Refresh() override {}
    void Update() override;
    bool Check() override;
    void Stop() override {}

  private:
    engine::Ref<Sources::Bot::BotController> _botController;
};
