#include "content/Scenes.h"

#include "content/BootInterface.h"
#include "content/CameraRig.h"
#include "content/InterfaceFlowPorts.h"
#include "content/Levels.h"
#include "content/RiderTemplates.h"
#include "content/TutorialScene.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "game/GameSettingsLoader.h"
#include "game/LevelManager.h"
#include "game/SetPhysicsLayersMatrix.h"
#include "riders/PlayerMovement.h"

namespace content {
namespace {

using namespace Dustvane::Script;

engine::Ref<PlayerMovement> RiderTemplate(const char* path) {
    engine::GameObject* t = engine::Resources::LoadTemplate(path);
    return t ? t->GetComponent<PlayerMovement>() : nullptr;
}

// The boot scene: the game manager and the level manager, side by side, and the physics layer setup. The
// interface joins them as its parts arrive.
void BuildBoot(const LaunchOptions& launch) {
    auto& world = engine::World::Current();
    BuildBootInterface();
    world.CreateGameObject("PhysicsLayers")->AddComponent<SetPhysicsLayersMatrix>();
    engine::GameObject* managers = world.CreateGameObject("GameManager");
    auto* levels = managers->AddComponent<LevelManager>();
    levels->selfPlayerTemplate = RiderTemplate("Riders/Self");
    levels->botPlayerTemplate = RiderTemplate("Riders/Bot");
    levels->autopilotPlayerTemplate = RiderTemplate(kAutopilotRiderTemplate);
    levels->autopilot = launch.autopilot;
    levels->forcedLevel = launch.forcedLevel;
    levels->playerStyle = launch.playerStyle;
    auto* game = managers->AddComponent<GameManager>();
    game->flowPorts = managers->AddComponent<InterfaceFlowPorts>();
    game->settings = GameSettingsLoader::Load("settings");
    game->levelManager = levels;
}

// The race scene: the sun and the camera rig behind and above the line-up, looking down the track.
void BuildRace(engine::Scene&) {
    auto& world = engine::World::Current();
    engine::GameObject* sun = world.CreateGameObject("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});

    // The camera follows the self player once its controller points it there.
    if (engine::GameObject* camera = engine::Resources::LoadTemplate(kCameraTemplate))
        engine::Instantiate(*camera);
}

}  // namespace

int RegisterScenes(const LaunchOptions& launch) {
    RegisterRiderContent();
    int levels = RegisterLevels();
    engine::SceneManager::RegisterBuilder(kBootScene, "Boot",
                                          [launch](engine::Scene&) { BuildBoot(launch); });
    engine::SceneManager::RegisterBuilder(kRaceScene, "Race", BuildRace);
    engine::SceneManager::RegisterBuilder(kTutorialScene, "Tutorial", BuildTutorialScene);
    return levels;
}

}  // namespace content
