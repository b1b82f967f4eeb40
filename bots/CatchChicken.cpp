#include "bots/CatchChicken.h"

#include "bots/BotController.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::PlayerMovement;

CatchChicken::CatchChicken(Sources::Bot::BotController* botController) : _botController(botController) {}

bool CatchChicken::Check() {
    Sources::Bot::BotController* owner = _botController.Get();
    PlayerMovement* rider = owner ? owner->playerMovement.Get() : nullptr;
    return rider && rider->isFly;
}

void CatchChicken::Update() {
    Sources::Bot::BotController* owner = _botController.Get();
    PlayerMovement* rider = owner ? owner->playerMovement.Get() : nullptr;
    if (!rider) return;
    // A style that lands late lets the first part of the leap pass: the leap outruns any animal.
    if (rider->LeapShare() < owner->Style().landShare) return;
    rider->CatchAnimal();
}
