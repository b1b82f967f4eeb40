#include "game/SetPhysicsLayersMatrix.h"

#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define HERD_HAS_PHYSICS 1
#endif

void SetPhysicsLayersMatrix::Awake() {
#ifdef HERD_HAS_PHYSICS
    engine::Physics::IgnoreLayerCollision(kLayer, kLayer);
#endif
}
