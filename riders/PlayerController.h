#pragma once
// PlayerController: the self player's pointer (mouse button 0 or the first touch) turned into leaps and
// landings: release to leap, press or hold in the air to land. The first press of the race only arms the
// controls. It also makes the wild-animal warning indicator and points the camera at the player. Steering by
// dragging goes to the animal's steering through DragSteering, not through here. A rider steered by a brain
// (the autopilot) ignores the pointer; the warning and the camera work as ever.

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Vexhollow::Camera {
class CustomCameraFollow;
}

namespace Dustvane::Script {

class PlayerMovement;

class PlayerController : public engine::Behaviour<PlayerController> {
  public:
    engine::Ref<PlayerMovement> playerMovement;  // the rider on the same object
    bool isFirst = false;                        // false until the arming press of the race
    engine::Ref<Vexhollow::Camera::CustomCameraFollow> indicatorTemplate;  // the warning indicator

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void CreateWarningIndicator();
    void PointCameraAtPlayer();
    void HandlePointer();
};

}  // namespace Dustvane::Script
