#pragma once
// MountDetector: picks the animal a flying rider will land on. It follows the rider's detector point (through
// its CustomCameraFollow) with a trigger volume; while the rider flies it shows its target marker and selects
// a free animal inside the volume, which glows with the highlight material.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Dustvane::Script {

class MountAnimalController;
class PlayerMovement;

class MountDetector : public engine::Behaviour<MountDetector> {
  public:
    std::string detectTag = "Animal";           // the tag animals give themselves (settings' detectionTag)
    engine::Ref<engine::GameObject> projector;  // the target marker under the flying rider
    engine::Ref<PlayerMovement> player;         // the rider that owns the detector
    engine::Ref<MountAnimalController> selectMount;  // the landing target; none at creation

    bool TryGetMount(MountAnimalController*& result) const;
    MountAnimalController* GetMount() const { return selectMount.Get(); }

    void Update() override;
    // The latest free animal to enter takes the selection.
    void OnTriggerEnter(engine::Collider& other) override;
    // An animal already inside takes the selection only when there is none.
    void OnTriggerStay(engine::Collider& other) override;
    // The selected animal leaving drops the selection.
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool RiderFlies() const;
    MountAnimalController* AnimalOf(engine::Collider& other) const;
    void Select(engine::Collider& other);
};

}  // namespace Dustvane::Script
