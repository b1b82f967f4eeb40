#pragma once
// DragSteering: the touch-drag layer. While the race runs and the pointer (mouse or touch) is held, it hands
// the sideways drag of each frame, in canvas units, to the steering of the animal the rider sits on; the
// steering keys and a gamepad's stick add the drag they stand for (SteerInput). It stands aside while a brain
// steers the rider (the autopilot).

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Dustvane::Script {

class PlayerMovement;

class DragSteering : public engine::Behaviour<DragSteering> {
  public:
    engine::Ref<PlayerMovement> rider;  // the self player; the component on the same object when left empty

    void Awake() override;
    void Update() override;
};

}  // namespace Dustvane::Script
