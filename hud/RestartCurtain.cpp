/*
 * Compares the game's pending restart with the last state acted on, so each change starts one
 * fade.
 */
#include "hud/RestartCurtain.h"

#include "game/GameManager.h"

void RestartCurtain::Update() {
    auto* game = Dustvane::Script::GameManager::Instance;
    bool restarting = game && game->restartPending();
    if (restarting == down_ || !fade) return;
    down_ = restarting;
    if (restarting)
        fade->PlayFadeIn();
    else
        fade->PlayFadeOut();
}
