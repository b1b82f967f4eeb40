/*
 * Passes a block hit to GameManager::DieEffect, the same call that ends a missed landing in
 * PlayerMovement.
 */
#include "riders/PlayerMesh.h"

#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void PlayerMesh::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || !go->CompareTag(kBlockTag)) return;
    if (!LevelManager::RaceRunning()) return;
    PlayerMovement* rider = playerMovement.Get();
    // A body can touch several blocks; once the rider is dead, later contacts stop here.
    if (!rider || !rider->Alive() || rider->Finished()) return;
    if (GameManager::Instance) GameManager::Instance->DieEffect(rider);
}

}  // namespace Dustvane::Script
