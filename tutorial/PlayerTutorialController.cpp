#include "tutorial/PlayerTutorialController.h"

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "riders/MountDetector.h"
#include "riders/SteerInput.h"
#include "tutorial/TutorialController.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelController;
using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;
using engine::Input;

namespace {
constexpr const char* kTag = "Tutorial";
constexpr const char* kTutorialKey = "tutorial";
const glm::vec3 kRiddenColliderCentre{0.0f, -0.6f, 0.0f};
}  // namespace

TutorialState PlayerTutorialController::status() const {
    return TutorialController::CurrentStatus();
}

void PlayerTutorialController::SetStatus(TutorialState state) {
    if (TutorialController::Instance) TutorialController::Instance->status = state;
}

void PlayerTutorialController::SetTimeScale(float scale) const {
    engine::Time::SetTimeScale(scale);
}

void PlayerTutorialController::Start() {
    pressTimer = Alarm();
    tutorialPanel = TutorialPanel::Find();
    if (tutorialPanel) tutorialPanel->PlayHandPress(1);
    playerTutorialMovement = GetComponent<PlayerTutorialMovement>();
    playerMovement = GetComponent<PlayerMovement>();
    _levelController = engine::FindObjectOfType<LevelController>();
    if (!_levelController)
        engine::Log::Error(kTag, "the tutorial scene has no level: its finish line is unknown");
    if (playerMovement && _levelController) playerMovement->StartLevel(_levelController->transform());
}

void PlayerTutorialController::Update() {
    GameManager* game = GameManager::Instance;
    if (!game || !game->IsTutorialState()) return;  // the tutorial is over
    HandlePointer();
    if (status() == TutorialState::None && !HoldHasLasted()) return;
    PaceLeap();
    RetryLeapWithoutTarget();
    CheckFinishLine();
}

bool PlayerTutorialController::HoldHasLasted() {
    if (!pressTimer.IsStart() || !pressTimer.Check()) return false;
    SetStatus(TutorialState::Walk);
    return true;
}

MountAnimalController* PlayerTutorialController::Target() const {
    MountAnimalController* target = nullptr;
    if (!playerMovement || !playerMovement->mountDetector) return nullptr;
    return playerMovement->mountDetector->TryGetMount(target) ? target : nullptr;
}

// Pointer handling: a hold, else a release, then a press.
void PlayerTutorialController::HandlePointer() {
    if (Input::pointerHeld())
        OnHeld();
    else if (Input::pointerReleased())
        OnReleased();
    if (Input::pointerPressed() && status() == TutorialState::Jump) OnPressed();
    if (!Input::pointerHeld()) _loggedHold = false;
}

void PlayerTutorialController::OnHeld() {
    switch (status()) {
        case TutorialState::None:
            if (tutorialPanel) tutorialPanel->PlayHandHold();
            if (playerTutorialMovement) playerTutorialMovement->IsMove(true);
            if (!pressTimer.IsStart()) pressTimer.Start(kHoldToWalk);
            break;
        case TutorialState::Walk:
            if (tutorialPanel) tutorialPanel->PlayHandPickUp(1);
            break;
        case TutorialState::Jump:
            if (!_loggedHold) engine::Log::Debug(kTag, "Test !");
            _loggedHold = true;
            break;
        case TutorialState::Ride:
            Steer();
            break;
    }
}

void PlayerTutorialController::OnReleased() {
    switch (status()) {
        case TutorialState::None:
            // An early release: the next hold has to last the full 2 s again.
            if (tutorialPanel) tutorialPanel->PlayHandPress(1);
            if (playerTutorialMovement) playerTutorialMovement->IsMove(false);
            pressTimer.Stop();
            break;
        case TutorialState::Walk:
            if (tutorialPanel) {
                tutorialPanel->StopHandPickUp();
                tutorialPanel->PlayHandPress(1);
            }
            if (playerMovement) playerMovement->ThrowCharacter(kThrowDuration);
            SetTimeScale(kSlowTimeScale);
            SetStatus(TutorialState::Jump);
            break;
        default:
            break;
    }
}

void PlayerTutorialController::OnPressed() {
    MountAnimalController* target = Target();
    if (!target || !playerMovement) return;  // no target: the leap goes on at half speed
    SetTimeScale(1);
    playerMovement->CatchAnimal();
    // The landing can still be refused (the animal was taken); the leap goes on and time slows again.
    if (playerMovement->mountAnimal.Get() != target) return;
    Land(*target);
}

void PlayerTutorialController::Land(MountAnimalController& target) {
    playerMovement->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (playerTutorialMovement) {
        if (playerTutorialMovement->collider)
            playerTutorialMovement->collider->SetCenter(kRiddenColliderCentre);
        playerTutorialMovement->IsMove(false);  // not in None: collider off, rigid body gone
    }
    SetStatus(TutorialState::Ride);
    _retryTimer.Stop();
    if (tutorialPanel) tutorialPanel->PlayHandHold();
    target.isTutorial = true;  // it runs without a race
    if (tutorialPanel) {
        if (tutorialPanel->tutorialText) tutorialPanel->SetHint("tutorial.steer");
        if (tutorialPanel->arrowPanel) tutorialPanel->arrowPanel->gameObject()->SetActive(true);
    }
}

// The race's drag steering waits for a race; in the tutorial the drag steers the ridden animal from here.
void PlayerTutorialController::Steer() {
    engine::ui::UiSystem::LeaveSidewaysKeysToGameplay();
    MountAnimalController* animal = playerMovement ? playerMovement->mountAnimal.Get() : nullptr;
    if (animal && animal->animalRotate) animal->animalRotate->RotateA(Dustvane::Script::SteerDrag());
}

void PlayerTutorialController::PaceLeap() {
    if (status() != TutorialState::Jump || !playerMovement) return;
    MountAnimalController* target = Target();
    if (!target) return;
    SetTimeScale(kSlowTimeScale);
    if (target->transform()->position().z - playerMovement->transform()->position().z < kNearAhead)
        SetTimeScale(0);  // the game stands still until the press
}

// A leap whose arc has ended with nothing caught would leave the rider hanging in the air for good. Once the
// arc is over the rider has kRetryAfterLanding game seconds to land (a bird right below stops that clock with
// the rest of the game); then the walk and leap start over from the start point: hold, then release.
void PlayerTutorialController::RetryLeapWithoutTarget() {
    if (status() != TutorialState::Jump || !playerMovement) return;
    if (playerMovement->jumpSequence.IsActive()) {
        _retryTimer.Stop();
        return;
    }
    if (!_retryTimer.IsStart()) {
        _retryTimer.Start(kRetryAfterLanding);
        return;
    }
    if (!_retryTimer.Check()) return;
    engine::Log::Info(kTag, "the leap came down without a landing; the walk and leap start over");
    SetStatus(TutorialState::None);
    BackOnFoot();
    pressTimer.Stop();
    SetTimeScale(1);
    if (tutorialPanel) tutorialPanel->PlayHandPress(1);
}

// The birds wait near the start, so a new leap from there comes down among them again.
void PlayerTutorialController::BackOnFoot() {
    playerMovement->isFly = false;  // the detector rests until the next leap
    if (playerMovement->animator) playerMovement->animator->SetBool("Throw", false);
    if (playerTutorialMovement) playerTutorialMovement->IsMove(false);  // in None: the body stays
    engine::Transform* start = _levelController && !_levelController->spawnPositions.empty()
                                   ? _levelController->spawnPositions.front().Get()
                                   : nullptr;
    if (start) playerMovement->transform()->SetPosition(start->position());
    if (playerTutorialMovement && playerTutorialMovement->rigidbody)
        playerTutorialMovement->rigidbody->SetVelocity(glm::vec3(0.0f));
}

// The lesson is over: the hand and the arrows go, and the hint praises the ride.
void PlayerTutorialController::Praise() {
    TutorialPanel* hints = tutorialPanel.Get();
    if (!hints) return;
    if (hints->tutorialText) hints->SetHint(kPraise);
    if (hints->hand) hints->hand->gameObject()->SetActive(false);
    if (hints->arrowPanel) hints->arrowPanel->gameObject()->SetActive(false);
}

void PlayerTutorialController::CheckFinishLine() {
    if (status() != TutorialState::Ride || !_levelController || !playerMovement) return;
    if (!_levelController->CheckFinish(playerMovement.Get())) return;
    engine::Prefs::SetInt(kTutorialKey, 1);
    engine::Prefs::Flush();
    GameManager* game = GameManager::Instance;
    game->SetIsTutorialState(false);
    SetTimeScale(kSlowTimeScale);
    Praise();
    engine::StartRoutine(this, game->LoadUIScene(kReloadDelay));
}
