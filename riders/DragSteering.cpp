#include "riders/DragSteering.h"

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "riders/SteerInput.h"

namespace Dustvane::Script {

void DragSteering::Awake() {
    if (!rider) rider = GetComponent<PlayerMovement>();
}

void DragSteering::Update() {
    // On the race's screen Left and Right are the steering keys, never the interface's.
    engine::ui::UiSystem::LeaveSidewaysKeysToGameplay();
    if (!LevelManager::RaceRunning()) return;
    const bool dragging = engine::Input::pointerHeld() && !engine::ui::UiSystem::IsGestureOnUI();
    if (!dragging && engine::Input::steerAxis() == 0.0f) return;
    PlayerMovement* r = rider.Get();
    if (r && r->IsSteeredByBrain()) return;  // on autopilot the brain turns the animal
    MountAnimalController* animal = r ? r->mountAnimal.Get() : nullptr;
    ManualRotate* steering = animal ? animal->animalRotate.Get() : nullptr;
    if (steering) steering->RotateA(SteerDrag());
}

}  // namespace Dustvane::Script
