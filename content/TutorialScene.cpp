#include "content/TutorialScene.h"

#include "animals/MountAnimalController.h"
#include "content/AnimalTemplates.h"
#include "content/CameraRig.h"
#include "content/RiderTemplates.h"
#include "content/TutorialHints.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/resources/Resources.h"
#include "game/LevelController.h"
#include "tutorial/MountTutorialController.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/PlayerTutorialMovement.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPanel.h"
#include "ui/UGPanel.h"

namespace content {
namespace {

using engine::GameObject;
using namespace Dustvane::Script;
namespace Shapes = engine::MeshShapes;

constexpr float kGroundWidth = 60.0f;
constexpr float kGroundLength = 200.0f;  // from z = -20, well past the finish
constexpr float kGroundThickness = 0.5f;
const glm::vec3 kGrass{0.45f, 0.75f, 0.35f};
const glm::vec3 kBanner{1.0f, 0.82f, 0.25f};

// The birds, as (x, z) of their feet. The rider walks a few units before it leaps, and the leap of the
// tutorial reaches 45 units ahead of the release point: the birds stand under the first half of that arc.
constexpr glm::vec2 kBirds[] = {{0, 22}, {-1.2f, 30}, {1.2f, 38}, {0, 46}};

GameObject* Child(GameObject* parent, const char* name, const glm::vec3& local = glm::vec3(0)) {
    GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

void BuildGround(GameObject* level) {
    static engine::MaterialPtr material = engine::Material::Make("Tutorial ground");
    glm::vec3 size{kGroundWidth, kGroundThickness, kGroundLength};
    GameObject* ground = Child(level, "Ground", {0, -kGroundThickness * 0.5f, kGroundLength * 0.5f - 20.0f});
    ground->AddComponent<engine::MeshRenderer>(Shapes::Box(size, kGrass), material);
    ground->AddComponent<engine::BoxCollider>()->SetSize(size);
}

engine::Transform* BuildFinish(GameObject* level) {
    static engine::MaterialPtr material = engine::Material::Make("Tutorial finish");
    GameObject* finish = Child(level, "Finish", {0, 0, kTutorialFinishZ});
    for (float side : {-1.0f, 1.0f})
        Child(finish, "Post", {side * 8.0f, 2.5f, 0})
            ->AddComponent<engine::MeshRenderer>(Shapes::Box({0.6f, 5, 0.6f}, kBanner), material);
    Child(finish, "Banner", {0, 5.2f, 0})
        ->AddComponent<engine::MeshRenderer>(Shapes::Box({16.6f, 1.2f, 0.3f}, kBanner), material);
    return finish->transform();
}

LevelController* BuildLevel() {
    GameObject* level = engine::World::Current().CreateGameObject("TutorialLevel");
    auto* controller = level->AddComponent<LevelController>();
    BuildGround(level);
    controller->spawnPositions.push_back(Child(level, "Start")->transform());
    controller->finishPosition = BuildFinish(level);
    return controller;
}

// The self rider on foot, with the walking body and the step logic. Its race input waits for a race, so
// only the tutorial reads the pointer here.
void BuildRider(LevelController* level) {
    GameObject* t = engine::Resources::LoadTemplate(kSelfRiderTemplate);
    if (!t) {
        engine::Log::Error("Tutorial", "no rider template \"Riders/Self\": the tutorial has no rider");
        return;
    }
    GameObject* rider = engine::Instantiate(*t, level->transform());
    rider->SetName("TutorialRider");
    auto* capsule = rider->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.6f);
    capsule->SetCenter({0, 0.8f, 0});
    auto* body = rider->AddComponent<engine::RigidBody>();
    body->SetFreezeRotation(true);
    auto* walking = rider->AddComponent<PlayerTutorialMovement>();
    walking->rigidbody = body;
    walking->collider = capsule;
    walking->characterAnimator = rider->GetComponent<engine::Animator>();
    rider->AddComponent<PlayerTutorialController>();
}

void BuildBirds(LevelController* level) {
    GameObject* t = engine::Resources::LoadTemplate(kAnimalTemplate);
    if (!t) return;
    for (glm::vec2 feet : kBirds) {
        GameObject* bird = engine::Instantiate(*t, level->transform());
        bird->transform()->SetPosition({feet.x, 0, feet.y});
        // Slower than the walking rider (3 u/s), and never "far" on this short track: the birds only creep
        // ahead while the rider walks, and stand still while it waits.
        auto* pace = bird->AddComponent<MountTutorialController>();
        pace->minDistance = 5;
        pace->maxDistance = 80;
        pace->minSpeed = 1.5f;
        pace->maxSpeed = 2.5f;
    }
}

// The panel "Tutorial" lives in the boot scene's interface; its hints are wired here if the layout left
// them out.
void WireHints() {
    if (UGPanelChild* panel = UGPanel::Get(TutorialPanel::kPanelId)) AttachTutorialHints(panel->gameObject());
}

}  // namespace

void BuildTutorialScene(engine::Scene&) {
    auto& world = engine::World::Current();
    GameObject* sun = world.CreateGameObject("Directional Light");
    sun->AddComponent<engine::Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});
    if (GameObject* camera = engine::Resources::LoadTemplate(kCameraTemplate)) engine::Instantiate(*camera);

    world.CreateGameObject("TutorialController")->AddComponent<TutorialController>();
    LevelController* level = BuildLevel();
    BuildRider(level);
    BuildBirds(level);
    WireHints();
}

}  // namespace content
