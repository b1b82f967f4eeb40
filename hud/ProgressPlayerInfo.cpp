#include "hud/ProgressPlayerInfo.h"

#include "game/LevelController.h"
#include "game/LevelManager.h"

namespace Dustvane::Script {

void ProgressPlayerInfo::Init(PlayerMovement* playerMovement) {
    _player = playerMovement;
    bool self = playerMovement && !playerMovement->isBot;
    if (handleImage) handleImage->SetColor(self ? kSelfColor : kBotColor);
    if (selfIndicator) selfIndicator->SetActive(self);
    // The self player's marker is drawn above the bots'.
    if (self) transform()->SetAsLastSibling();
    SetEnabled(true);  // a death in an earlier race may have stopped it
}

void ProgressPlayerInfo::Update() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || !levels->isGameStart) return;
    PlayerMovement* rider = _player.Get();
    if (!rider) return;
    if (rider->Alive()) {
        if (slider && levels->activeLevel)
            slider->SetValue(1.0f - levels->activeLevel->CalculateLevelProgress(rider));
        return;
    }
    if (handleImage) handleImage->SetColor(kDeadColor);
    SetEnabled(false);
}

}  // namespace Dustvane::Script
