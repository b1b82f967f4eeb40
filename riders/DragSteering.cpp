#include "riders/DragSteering.h"

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void DragSteering::Awake() {
    if (!rider) rider = GetComponent<PlayerMovement>();
}

void DragSteering::Update() {
    if (!LevelManager::RaceRunning()) return;
    if (!engine::Input::pointerHeld() || engine::ui::UiSystem::IsGestureOnUI()) return;
    PlayerMovement* r = rider.Get();
    if (r && r->IsSteeredByBrain()) return;  // on autopilot the brain turns the animal
    MountAnimalController* animal = r ? r->mountAnimal.Get() : nullptr;
    ManualRotate* steering = animal ? animal->animalRotate.Get() : nullptr;
    if (steering) steering->RotateA(engine::Input::pointerDelta());
}

}  // namespace Dustvane::Script
