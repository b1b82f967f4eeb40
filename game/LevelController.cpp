#include "game/LevelController.h"

#include <glm/glm.hpp>

#include "animals/MountAnimalController.h"
#include "game/GameManager.h"
#include "game/RandomCreater.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void LevelController::Start() {
    if (GameManager::Instance && GameManager::Instance->IsTutorialState()) return;
    if (!animalRandomCreate) return;
    animalRandomCreate->CreateObject();
    mountAnimalList.clear();
    for (const auto& item : animalRandomCreate->items)
        if (item) mountAnimalList.push_back(item->GetComponent<MountAnimalController>());
}

float LevelController::CalculateLevelProgress(const PlayerMovement* player) const {
    if (!player || !finishPosition || spawnPositions.empty() || !spawnPositions[0]) return 0;
    float total = glm::distance(spawnPositions[0]->position(), finishPosition->position());
    float left = glm::distance(player->transform()->position(), finishPosition->position());
    return total > 0 ? left / total : 0;
}

bool LevelController::CheckFinish(const PlayerMovement* playerMovement) const {
    if (!playerMovement || !finishPosition) return false;
    return finishPosition->position().z - playerMovement->transform()->position().z <= 0;
}

}  // namespace Dustvane::Script
