#include "riders/PlayerController.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/LevelManager.h"
#include "riders/CustomCameraFollow.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

using Vexhollow::Camera::CustomCameraFollow;

namespace {
constexpr const char* kTag = "PlayerController";
}

void PlayerController::Awake() {
    playerMovement = GetComponent<PlayerMovement>();
}

void PlayerController::Start() {
    CreateWarningIndicator();
    PointCameraAtPlayer();
}

void PlayerController::CreateWarningIndicator() {
    PlayerMovement* rider = playerMovement.Get();
    if (!rider || !indicatorTemplate) {
        engine::Log::Error(kTag,
                           gameObject()->name() + ": field \"indicatorTemplate\" is empty; no wild warning");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*indicatorTemplate->gameObject(), rider->BaseParent());
    if (auto* follow = copy->GetComponent<CustomCameraFollow>()) follow->ToFollow = gameObject();
    rider->indicatorWarning = copy;
}

void PlayerController::PointCameraAtPlayer() {
    engine::Camera* camera = engine::Camera::main();
    CustomCameraFollow* follow = camera ? camera->GetComponent<CustomCameraFollow>() : nullptr;
    if (!follow) {
        engine::Log::Error(kTag, "the main camera has no follow component; the camera stays where it is");
        return;
    }
    follow->ToFollow = gameObject();
    // A new race's rider may stand far from where the last one ended: the camera is on it from the start.
    follow->SnapToTarget();
}

void PlayerController::Update() {
    if (!LevelManager::RaceRunning()) return;
    // A tap on a button of the interface is not a leap or a landing.
    if (engine::ui::UiSystem::IsGestureOnUI()) return;
    // On autopilot the brain leaps and lands; the pointer stands aside (the warning and camera stay).
    if (playerMovement && playerMovement->IsSteeredByBrain()) return;
    if (!isFirst) {
        if (engine::Input::pointerPressed()) isFirst = true;
        return;
    }
    HandlePointer();
}

void PlayerController::HandlePointer() {
    PlayerMovement* rider = playerMovement.Get();
    // Out or across the line, the rider's race is over: the pointer does nothing more.
    if (!rider || !rider->Alive() || rider->Finished()) return;
    if (rider->mountAnimal && engine::Input::pointerReleased()) rider->ThrowCharacter(0);
    if (engine::Input::pointerPressed()) {
        if (rider->isFistDown)
            rider->CatchAnimal();
        else
            rider->isFistDown = true;
    }
    if (rider->isFly && engine::Input::pointerHeld()) rider->CatchAnimal();
}

}  // namespace Dustvane::Script
