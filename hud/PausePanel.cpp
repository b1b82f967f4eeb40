/*
 * Shows the engine's pause state on a sheet. The buttons change that state rather than the sheet,
 * and the listener added in Awake calls Refresh to read it back.
 */
#include "hud/PausePanel.h"

#include "engine/time/Pause.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

void PausePanel::Awake() {
    engine::Pause::SetResumeByPlayer(true);
    engine::Ref<PausePanel> self(this);
    listener_ = engine::Pause::AddListener([self] {
        if (PausePanel* panel = self.Get()) panel->Refresh();
    });
    // Draws the present state at once, without waiting for the next change.
    Refresh();
}

void PausePanel::OnDestroy() {
    engine::Pause::RemoveListener(listener_);
    engine::Pause::SetResumeByPlayer(false);
}

void PausePanel::PauseGame() {
    engine::Pause::Set(engine::PauseReason::Player, true);
}

void PausePanel::ResumeGame() {
    engine::Pause::Resume();
}

void PausePanel::RestartRace() {
    // The pause is lifted first because hooks do not run while it lasts.
    engine::Pause::Resume();
    if (Dustvane::Script::GameManager::Instance) Dustvane::Script::GameManager::Instance->PlayAgain();
}

void PausePanel::Refresh() {
    const bool paused = engine::Pause::paused();
    if (sheet) sheet->SetActive(paused);
    auto* levels = Dustvane::Script::LevelManager::Instance;
    if (restartButton) restartButton->SetActive(paused && levels && levels->isGameStart);
    // Hooks do not run while paused: the switch shows the sound's state now, not at its Start.
    if (paused && soundButton) soundButton->Refresh();
}
