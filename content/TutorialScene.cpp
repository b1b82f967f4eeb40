#include "content/TutorialScene.h"

#include "animals/MountAnimalController.h"
#include "content/AnimalTemplates.h"
#include "content/CameraRig.h"
#include "content/RiderTemplates.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "game/LevelController.h"
#include "tutorial/MountTutorialController.h"
#include "tutorial/PlayerTutorialController.h"
#include "tutorial/PlayerTutorialMovement.h"
#include "tutorial/TutorialController.h"

namespace content {
namespace {

using engine::GameObject;
using namespace Dustvane::Script;
namespace Shapes = engine::MeshShapes;

constexpr float kTrackWidth = 24.0f;  // the race tracks' width, so the camera frames the same picture
constexpr float kGroundWidth = 160.0f;
constexpr float kGroundStart = -30.0f;
constexpr float kGroundEnd = kTutorialFinishZ + 90.0f;  // ground well past the finish line
constexpr float kGroundThickness = 0.5f;
constexpr float kRailHeight = 1.1f;
const glm::vec3 kMeadow{0.38f, 0.66f, 0.29f};
const glm::vec3 kTrack{0.5f, 0.77f, 0.35f};
const glm::vec3 kWood{0.66f, 0.45f, 0.26f};
const glm::vec3 kHay{0.93f, 0.8f, 0.38f};
const glm::vec3 kLeaves{0.22f, 0.5f, 0.25f};
const glm::vec3 kBark{0.45f, 0.3f, 0.18f};
const glm::vec3 kChalk{0.97f, 0.97f, 0.94f};

// The birds, as (x, z) of their feet. The rider walks a few units before it leaps, and the leap of the
// tutorial reaches 45 units ahead of the release point: the birds stand under the first half of that arc.
constexpr glm::vec2 kBirds[] = {{0, 22}, {-1.2f, 30}, {1.2f, 38}, {0, 46}};
// Hay bales and trees beside the track, as (x, z); mirrored on the other side with a shift.
constexpr glm::vec2 kBales[] = {{17, 8}, {19, 36}, {16, 70}, {21, 104}, {18, 150}};
constexpr glm::vec2 kTrees[] = {{30, -6}, {26, 24}, {34, 52}, {28, 88}, {32, 126}, {27, 170}};

GameObject* Child(GameObject* parent, const char* name, const glm::vec3& local = glm::vec3(0)) {
    GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

engine::MaterialPtr SceneryMaterial() {
    static engine::MaterialPtr material = engine::Material::Make("Tutorial scenery");
    return material;
}

void Draw(GameObject* parent, const char* name, engine::ModelBuilder& parts) {
    Child(parent, name)->AddComponent<engine::MeshRenderer>(parts.Build(name), SceneryMaterial());
}

// The meadow, the lighter track down its middle and the chalk start line.
void BuildGround(GameObject* level) {
    float length = kGroundEnd - kGroundStart;
    glm::vec3 size{kGroundWidth, kGroundThickness, length};
    GameObject* ground = Child(level, "Ground", {0, -kGroundThickness * 0.5f, kGroundStart + length * 0.5f});
    ground->AddComponent<engine::BoxCollider>()->SetSize(size);
    engine::ModelBuilder b;
    b.Add(*Shapes::Box(size), engine::ModelBuilder::Pose({0, 0, 0}), kMeadow);
    b.Add(*Shapes::Box({kTrackWidth, kGroundThickness, length}), engine::ModelBuilder::Pose({0, 0.01f, 0}),
          kTrack);
    b.Add(*Shapes::Box({kTrackWidth, kGroundThickness, 0.5f}),
          engine::ModelBuilder::Pose({0, 0.02f, -kGroundStart - length * 0.5f - 2.0f}), kChalk);
    Draw(ground, "Meadow", b);
}

// Wooden rails along both sides keep the ridden bird on the track; they are fences, not obstacles.
void BuildRails(GameObject* level) {
    GameObject* rails = Child(level, "Rails");
    float length = kGroundEnd - kGroundStart - 10.0f;
    float mid = kGroundStart + 5.0f + length * 0.5f;
    engine::ModelBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (kTrackWidth * 0.5f + 0.3f);
        for (float y : {0.45f, 0.95f})
            b.Add(*Shapes::Box({0.25f, 0.16f, length}), engine::ModelBuilder::Pose({x, y, mid}), kWood);
        for (float z = kGroundStart + 5.0f; z <= kGroundEnd - 5.0f; z += 6.0f)
            b.Add(*Shapes::Box({0.3f, kRailHeight, 0.3f}),
                  engine::ModelBuilder::Pose({x, kRailHeight * 0.5f, z}), kWood);
        GameObject* wall = Child(rails, side < 0 ? "Left" : "Right", {x, kRailHeight * 0.5f, mid});
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.3f, kRailHeight, length});
    }
    Draw(rails, "Fence", b);
}

void BuildScenery(GameObject* level) {
    GameObject* scenery = Child(level, "Scenery");
    engine::ModelBuilder b;
    for (glm::vec2 bale : kBales)
        for (float side : {-1.0f, 1.0f})
            b.Add(*Shapes::Cylinder(0.8f, 2.2f, 14),
                  engine::ModelBuilder::Pose({side * bale.x, 0.8f, bale.y + (side < 0 ? 17.0f : 0.0f)},
                                             {0, 0, 90}),
                  kHay);
    for (glm::vec2 tree : kTrees)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 at{side * tree.x, 0, tree.y + (side < 0 ? 11.0f : 0.0f)};
            b.Add(*Shapes::Cylinder(0.35f, 2.0f), engine::ModelBuilder::Pose(at + glm::vec3(0, 1, 0)), kBark);
            b.Add(*Shapes::Cone(2.2f, 5.0f), engine::ModelBuilder::Pose(at + glm::vec3(0, 4.2f, 0)), kLeaves);
        }
    Draw(scenery, "Bales and trees", b);
}

// An arch over the line, like the races': white posts and a chequered banner high above the riders.
engine::Transform* BuildFinish(GameObject* level) {
    GameObject* finish = Child(level, "Finish", {0, 0, kTutorialFinishZ});
    engine::ModelBuilder b;
    float x = kTrackWidth * 0.5f + 1.5f;
    for (float side : {-1.0f, 1.0f})
        b.Add(*Shapes::Box({0.6f, 6, 0.6f}), engine::ModelBuilder::Pose({side * x, 3, 0}), glm::vec3(0.95f));
    for (int k = 0; k < 8; ++k)
        b.Add(*Shapes::Box({2 * x / 8, 1.2f, 0.3f}),
              engine::ModelBuilder::Pose({-x + (k + 0.5f) * 2 * x / 8, 6, 0}),
              k % 2 ? glm::vec3(0.1f) : glm::vec3(0.97f));
    b.Add(*Shapes::Box({kTrackWidth, kGroundThickness, 0.6f}), engine::ModelBuilder::Pose({0, -0.23f, 0}),
          kChalk);
    Draw(finish, "Arch", b);
    return finish->transform();
}

LevelController* BuildLevel() {
    GameObject* level = engine::World::Current().CreateGameObject("TutorialLevel");
    auto* controller = level->AddComponent<LevelController>();
    BuildGround(level);
    BuildRails(level);
    BuildScenery(level);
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
}

}  // namespace content
