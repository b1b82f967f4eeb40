/*
 * Sets up a headless race scene and runs it frame by frame for the rider and animal tests. The
 * constructor launches the App, makes sure there is a physics world, registers the templates and
 * ties the game manager to the level manager and one settings object. The helpers then create
 * ground, obstacles, animals and riders under the shared `level` object, and riders are also
 * entered in the level manager's list. Nothing moves until a test calls Frames.
 */
#include "tests/riders/RaceSceneFixture.h"

#include "content/InterfaceFlowPorts.h"
#include "content/RiderTemplates.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

using namespace Dustvane::Script;

RaceSceneFixture::RaceSceneFixture(const std::string& script) : HeadlessGame("riders_test") {
    Launch({.seed = 11, .script = script});
    // Asked only after Launch, because the App may have brought a physics world of its own.
    if (!engine::PhysicsWorld::TryCurrent()) ownPhysics = std::make_unique<engine::PhysicsWorld>();
    engine::Input::Reset();
    auto& world = engine::World::Current();
    world.CreateScene(1, "Race");
    engine::Resources::Reset();
    // Has to come before UseTestSettings, which already loads two of these templates.
    content::RegisterRiderContent();

    engine::GameObject* managers = world.CreateGameObject("Managers");
    levels = managers->AddComponent<LevelManager>();
    game = managers->AddComponent<GameManager>();
    game->flowPorts = managers->AddComponent<content::InterfaceFlowPorts>();
    game->levelManager = levels;
    game->settings = std::make_shared<GameSettings>();
    // A plain pointer into the object that game->settings owns; tests change values through it.
    settings = game->settings.get();
    UseTestSettings(*settings);
    game->SetIsTutorialState(false);
    level = world.CreateGameObject("Level");
}

// The App goes before the physics world its objects live in.
RaceSceneFixture::~RaceSceneFixture() {
    Shutdown();
    ownPhysics.reset();
}

void RaceSceneFixture::UseTestSettings(GameSettings& s) {
    s.animalSpeed = 10;
    s.speedFactor = 1.5f;
    s.detectionTag = "Animal";
    s.rotationDamping = 10;
    s.scaleByTime = false;
    s.multiplier = 1;
    s.wildTimeOut = 6;
    s.wildRepeatTimeOut = 2;
    s.wildJumpPower = 1.4f;
    s.wildRotationDegree = 30;
    s.animalDefaultDetectDistance = 5;
    s.playerJumpDuration = 1;
    s.playerJumpHeight = 1;
    s.jumpDistance = 30;
    s.animalCatch = engine::Material::Make("Catch", glm::vec3(1), {1, 0.8f, 0.2f}, 0.6f);
    s.mountDetector = engine::Resources::LoadTemplate(content::kMountDetectorTemplate);
    s.dustParticle = engine::Resources::LoadTemplate(content::kDeathDustTemplate);
}

void RaceSceneFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        app->Frame();
        // Skipped when the App has its own world, which would otherwise be stepped twice in a
        // frame.
        if (ownPhysics) ownPhysics->Step(engine::Time::fixedDeltaTime());
    }
}

engine::GameObject* RaceSceneFixture::Ground() {
    engine::GameObject* g = engine::World::Current().CreateGameObject("Ground", level->transform());
    // The centre lies half the height below 0, which puts the top at 0; along z the box runs from
    // 150 - 200 = -50 to 350.
    g->transform()->SetPosition({0, -0.5f, 150});
    g->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 400});
    return g;
}

engine::GameObject* RaceSceneFixture::Obstacle(const glm::vec3& center, const glm::vec3& size,
                                               const std::string& tag) {
    engine::GameObject* o = engine::World::Current().CreateGameObject("Obstacle", level->transform());
    o->SetTag(tag);
    o->SetLayer(6);
    // The position is the box's centre, not its foot: a wall 4 high stands on the ground when its
    // centre is at y = 2.
    o->transform()->SetPosition(center);
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
}

MountAnimalController* RaceSceneFixture::Animal(const glm::vec3& feet) {
    engine::GameObject* t = engine::Resources::LoadTemplate("Animals/Chicken");
    engine::GameObject* copy = engine::Instantiate(*t, level->transform());
    copy->transform()->SetPosition(feet);
    return copy->GetComponent<MountAnimalController>();
}

PlayerMovement* RaceSceneFixture::Rider(bool bot, const glm::vec3& spawn) {
    engine::GameObject* t =
        engine::Resources::LoadTemplate(bot ? content::kBotRiderTemplate : content::kSelfRiderTemplate);
    auto* rider = engine::Instantiate(*t, level->transform())->GetComponent<PlayerMovement>();
    engine::GameObject* point = engine::World::Current().CreateGameObject("Spawn", level->transform());
    point->transform()->SetPosition(spawn);
    rider->Init(point->transform());
    // The level manager finds the race's riders in this list. Of several riders made with `bot`
    // false, the last becomes selfPlayer.
    levels->playerMovements.push_back(rider);
    if (!bot) levels->selfPlayer = rider;
    return rider;
}
