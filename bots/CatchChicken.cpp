#include "bots/CatchChicken.h"

#include "bots/BotController.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::PlayerMovement;

bool CatchChicken::Check() {
    PlayerMovement* rider = Rider();
    return rider && rider->isFly;
}

void CatchChicken::Update() {
    PlayerMovement* rider = Rider();
    if (!rider) return;
    // A style that lands late lets the first part of the leap pass: the leap outruns any animal.
    if (rider->LeapShare() < Owner()->Style().landShare) return;
    rider->CatchAnimal();
}
