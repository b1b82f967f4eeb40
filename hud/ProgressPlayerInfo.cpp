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
    // Where its rider stands now: the line-up of a race still counting down, not the last race's end.
    LevelManager* levels = LevelManager::Instance;
    if (slider)
        slider->SetValue(playerMovement && levels && levels->activeLevel
                             ? 1.0f - levels->activeLevel->CalculateLevelProgress(playerMovement)
                             : 0.0f);
}

void ProgressPlayerInfo::Update() {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* rider = _player.Get();
    if (!levels || !rider) return;
    // Checked before the race flag: the death that ends a race turns its rider grey too.
    if (!rider->Alive()) {
        if (handleImage) handleImage->SetColor(kDeadColor);
        SetEnabled(false);
        return;
    }
    // Across the line the marker sits on the cup, whatever the run-out past it.
    if (rider->Finished()) {
        if (slider) slider->SetValue(1.0f);
        return;
    }
    if (!levels->isGameStart) return;
    if (slider && levels->activeLevel)
        slider->SetValue(1.0f - levels->activeLevel->CalculateLevelProgress(rider));
}

}  // namespace Dustvane::Script
