#include "content/Scenes.h"

#include "engine/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    // The boot scene holds the game's managers and the interface once they exist.
    engine::SceneManager::RegisterBuilder(kBootScene, "Boot", [](engine::Scene&) {});
}

}  // namespace content
