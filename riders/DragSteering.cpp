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
    if (!LevelManager::Instance || !LevelManager::Instance->isGameStart) return;
    if (!engine::Input::pointerHeld() || engine::ui::UiSystem::IsGestureOnUI()) return;
    PlayerMovement* r = rider.Get();
    MountAnimalController* animal = r ? r->mountAnimal.Get() : nullptr;
    ManualRotate* steering = animal ? animal->animalRotate.Get() : nullptr;
    if (steering) steering->RotateA(engine::Input::pointerDelta());
}

}  // namespace Dustvane::Script
