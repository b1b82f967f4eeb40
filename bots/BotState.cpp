/*
 * Looks the bot and its rider up through the held reference on every call, so callers must test
 * for null each time.
 */
#include "bots/BotState.h"

#include "bots/BotController.h"
#include "riders/PlayerMovement.h"

BotState::BotState(Sources::Bot::BotController* botController) : _botController(botController) {}

Sources::Bot::BotController* BotState::Owner() const {
    return _botController.Get();
}

Dustvane::Script::PlayerMovement* BotState::Rider() const {
    Sources::Bot::BotController* owner = Owner();
    return owner ? owner->playerMovement.Get() : nullptr;
}
