#pragma once
// BotState: what the three bot states share: the bot that owns them (held weakly: the owner owns its states),
// the lock the machine reads, hooks that do nothing until a state needs them, and the rider as the owner sees
// it.

#include "bots/IState.h"
#include "engine/core/Ref.h"

namespace Sources::Bot {
class BotController;
}
namespace Dustvane::Script {
class PlayerMovement;
}

class BotState : public Bot::IState {
  public:
    explicit BotState(Sources::Bot::BotController* botController);

    bool Lock() const override { return _lock; }
    void Start() override {}
    void Refresh() override {}
    void Update() override {}
    void Stop() override {}

  protected:
    // The owning bot; null once it is gone.
    Sources::Bot::BotController* Owner() const;
    // The owner's rider; null without an owner or a rider.
    Dustvane::Script::PlayerMovement* Rider() const;

    engine::Ref<Sources::Bot::BotController> _botController;
    bool _lock = false;  // while true the machine only calls Update
};
