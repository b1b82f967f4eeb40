#include "tutorial/TutorialController.h"

#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tutorial/TutorialPanel.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;
using Dustvane::Script::PlayerMovement;

TutorialController* TutorialController::Instance = nullptr;

TutorialState TutorialController::CurrentStatus() {
    return Instance ? Instance->status : TutorialState::None;
}

void TutorialController::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    status = TutorialState::None;
}

void TutorialController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TutorialController::Update() {
    if (Instance != this) return;  // a second copy, gone at the end of this frame
    FillSelfPlayer();
    if (playerTutorialController) return;
    ResetWithoutStepLogic();
}

// The tutorial has no level creation to name the self player: the tutorial rider is it. Only while the
// tutorial runs — between two races the list is briefly empty and a bot must not take the player's place.
void TutorialController::FillSelfPlayer() {
    LevelManager* levels = LevelManager::Instance;
    GameManager* game = GameManager::Instance;
    if (!levels || levels->selfPlayer || !game || !game->IsTutorialState()) return;
    levels->selfPlayer = engine::FindObjectOfType<PlayerMovement>();
}

void TutorialController::ResetWithoutStepLogic() {
    if (TutorialPanel* panel = TutorialPanel::Find(); panel && panel->arrowPanel)
        panel->arrowPanel->gameObject()->SetActive(false);
    status = TutorialState::None;
    engine::Time::SetTimeScale(1);
    playerTutorialController = engine::FindObjectOfType<PlayerTutorialController>();
}
