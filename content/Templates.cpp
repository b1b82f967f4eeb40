/*
 * Builds the actors' templates in code, from primitive shapes merged into one mesh per model, and
 * registers a builder for each under a resource path. Each builder creates a template root, adds
 * its components and hangs helper children on it, whose transforms or objects the gameplay
 * components keep as references. The rider builder loads the chicken template by path to learn
 * what it can mount, so the chicken has to be registered before a rider is built. The animal, the
 * riders and the detector ring share one layer.
 */
#include "content/Templates.h"

#include "animals/MountAnimalController.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "riders/PlayerMovement.h"

namespace content {
namespace {

using engine::ModelBuilder;
namespace Shapes = engine::MeshShapes;

// Animals and riders sit on layer 2: they pass through each other and the placement probes skip them.
constexpr int kActorLayer = 2;

// Part colours go into the meshes through the ModelBuilder; the materials below are made with a
// name and no colour.
const glm::vec3 kCream{0.98f, 0.95f, 0.86f};
const glm::vec3 kRed{0.86f, 0.2f, 0.18f};
const glm::vec3 kOrange{0.98f, 0.6f, 0.15f};
const glm::vec3 kBlack{0.08f, 0.08f, 0.1f};
const glm::vec3 kBlue{0.2f, 0.45f, 0.95f};
const glm::vec3 kSkin{0.96f, 0.78f, 0.62f};
const glm::vec3 kShirt{0.95f, 0.95f, 0.95f};

// The lambda runs on the first call and the static keeps its result, so later calls return the
// same mesh. The feet are at y = 0 and the bird faces +z. The legs, 0.45 long and centred at 0.22,
// end at 0.445, just inside the body, whose flattened sphere starts at 0.95 - 0.6 * 0.9 = 0.41.
engine::MeshPtr BirdMesh() {
    static engine::MeshPtr mesh = [] {
        ModelBuilder b;
        b.Add(*Shapes::Sphere(0.6f), ModelBuilder::Pose({0, 0.95f, 0}, {}, {1.0f, 0.9f, 1.25f}), kCream);
        b.Add(*Shapes::Sphere(0.32f), ModelBuilder::Pose({0, 1.45f, 0.55f}), kCream);
        b.Add(*Shapes::Box({0.08f, 0.2f, 0.25f}), ModelBuilder::Pose({0, 1.78f, 0.55f}), kRed);
        // A quarter turn about x lays the upright cone along z, which makes it a beak.
        b.Add(*Shapes::Cone(0.09f, 0.25f), ModelBuilder::Pose({0, 1.45f, 0.9f}, {90, 0, 0}), kOrange);
        for (float side : {-1.0f, 1.0f}) {
            b.Add(*Shapes::Sphere(0.05f), ModelBuilder::Pose({side * 0.17f, 1.53f, 0.8f}), kBlack);
            b.Add(*Shapes::Cylinder(0.05f, 0.45f), ModelBuilder::Pose({side * 0.22f, 0.22f, 0}), kOrange);
        }
        b.Add(*Shapes::Sphere(0.3f), ModelBuilder::Pose({0, 1.05f, -0.7f}, {}, {0.6f, 1.0f, 0.8f}), kCream);
        return b.Build("Chicken");
    }();
    return mesh;
}

// The helmet colour is part of the mesh, so this builds a new mesh on each call instead of sharing
// one as BirdMesh does.
engine::MeshPtr RiderMesh(const glm::vec3& helmet) {
    ModelBuilder b;
    b.Add(*Shapes::Capsule(0.22f, 0.8f), ModelBuilder::Pose({0, 0.45f, 0}), kShirt);
    b.Add(*Shapes::Sphere(0.2f), ModelBuilder::Pose({0, 1.0f, 0}), kSkin);
    // The helmet is a little wider than the head and raised, so it covers the crown: its top is at
    // 1.08 + 0.23 * 0.8 = 1.264, the head's at 1.2.
    b.Add(*Shapes::Sphere(0.23f), ModelBuilder::Pose({0, 1.08f, -0.02f}, {}, {1, 0.8f, 1}), helmet);
    for (float side : {-1.0f, 1.0f})
        b.Add(*Shapes::Capsule(0.07f, 0.5f), ModelBuilder::Pose({side * 0.28f, 0.55f, 0.1f}, {60, 0, 0}),
              kShirt);
    return b.Build("Rider");
}

engine::GameObject* Child(engine::GameObject* parent, const char* name, const glm::vec3& local) {
    engine::GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

engine::GameObject* BuildChicken() {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate("Chicken");
    root->SetLayer(kActorLayer);
    root->AddComponent<engine::MeshRenderer>(BirdMesh(), engine::Material::Make("Chicken"));
    root->AddComponent<engine::Animator>();
    // The mover stands on the animal's feet: the object's position is where it touches the ground.
    auto* mover = root->AddComponent<engine::CharacterMover>();
    // The centre is half the height, so the capsule spans y = 0 to 1.5. Changing one without the
    // other would lift the animal off the ground or sink it.
    mover->SetHeight(1.5f);
    mover->SetRadius(0.5f);
    mover->SetCenter({0, 0.75f, 0});
    mover->SetStepOffset(0.25f);
    auto* animal = root->AddComponent<Dustvane::Script::MountAnimalController>();
    // The seat is just below the top of the back, at 0.95 + 0.54 = 1.49, and slightly behind the
    // middle of the body.
    animal->placeLocation = Child(root, "Seat", {0, 1.45f, -0.15f})->transform();
    animal->target = Child(root, "Target", {0, 0, 3})->transform();
    animal->mountObjectTransform = root->transform();
    engine::GameObject* dust = Child(root, "DustTrail", {0, 0.1f, -0.6f});
    dust->AddComponent<engine::DustPuffs>();
    // The trail starts inactive and puffs only once something switches it on.
    dust->SetActive(false);
    return root;
}

// One builder serves both riders: the flag picks the name, the material and the helmet, red for a
// bot and blue for the player, and is passed on to the movement code in isBot.
engine::GameObject* BuildRider(bool bot) {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate(bot ? "Bot" : "Self");
    root->SetLayer(kActorLayer);
    root->AddComponent<engine::MeshRenderer>(RiderMesh(bot ? kRed : kBlue),
                                             engine::Material::Make(bot ? "Bot rider" : "Self rider"));
    root->AddComponent<engine::Animator>();
    auto* rider = root->AddComponent<Dustvane::Script::PlayerMovement>();
    rider->isBot = bot;
    // The rider keeps a pointer to the controller on the chicken template, not to a live animal.
    // Without a chicken template, the rider is still built and mountTemplate is not assigned.
    if (engine::GameObject* chicken = engine::Resources::LoadTemplate("Animals/Chicken"))
        rider->mountTemplate = chicken->GetComponent<Dustvane::Script::MountAnimalController>();
    engine::GameObject* crash = Child(root, "AnimalCrashDetector", {0, -0.5f, 0.6f});
    crash->SetActive(false);
    rider->animalCrashDetector = crash;
    rider->mountDetectorPoint = Child(root, "MountDetectorPoint", {0, 0, 0});
    return root;
}

// Puffs here grow from 0.6 to 2.2, unlike the chicken's trail, which keeps the component's default
// sizes. The root is left inactive.
engine::GameObject* BuildDustBurst() {
    engine::GameObject* root = engine::World::Current().CreateTemplate("DustBurst");
    auto* puffs = root->AddComponent<engine::DustPuffs>();
    puffs->startSize = 0.6f;
    puffs->endSize = 2.2f;
    puffs->speed = 2.5f;
    root->SetActive(false);
    return root;
}

// A flat disc of radius 2.5 and thickness 0.05. It gets no collider, so it is only something to
// see.
engine::GameObject* BuildMountDetector() {
    engine::GameObject* root = engine::World::Current().CreateTemplate("MountDetector");
    root->SetLayer(kActorLayer);
    root->AddComponent<engine::MeshRenderer>(Shapes::Cylinder(2.5f, 0.05f, 24, {1.0f, 0.85f, 0.3f}),
                                             engine::Material::Make("Detector ring"));
    return root;
}

}  // namespace

// BuildRider asks for "Animals/Chicken" by the same text, so that path has to change in both
// places.
void RegisterActorTemplates() {
    engine::Resources::RegisterTemplate("Animals/Chicken", BuildChicken);
    engine::Resources::RegisterTemplate("Riders/Self", [] { return BuildRider(false); });
    engine::Resources::RegisterTemplate("Riders/Bot", [] { return BuildRider(true); });
    engine::Resources::RegisterTemplate("Effects/DustBurst", BuildDustBurst);
    engine::Resources::RegisterTemplate("Riders/MountDetector", BuildMountDetector);
}

}  // namespace content
