/*
 * Names one layer as both halves of the ignored pair.
 */
#include "game/SetPhysicsLayersMatrix.h"

#include "engine/physics/Physics.h"

void SetPhysicsLayersMatrix::Awake() {
    engine::Physics::IgnoreLayerCollision(kLayer, kLayer);
}
