#pragma once
// PlayerMesh: a rider's body trigger. Touching an object tagged "Block" during the race kills the rider,
// unless it is already dead or has finished.

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Dustvane::Script {

class PlayerMovement;

class PlayerMesh : public engine::Behaviour<PlayerMesh> {
  public:
    static constexpr const char* kBlockTag = "Block";

    engine::Ref<PlayerMovement> playerMovement;  // the rider this body belongs to

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Dustvane::Script
