#include "content/AnimalTemplates.h"

#include "animals/AnimalRaycaster.h"
#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "animals/RayDirection.h"
#include "content/AnimalLegPose.h"
#include "content/Templates.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"

namespace content {
namespace {

using engine::ModelBuilder;
using Vexhollow::IDirection;
namespace Shapes = engine::MeshShapes;

const glm::vec3 kCream = kBirdPlumage;
const glm::vec3 kWing{0.92f, 0.88f, 0.78f};
const glm::vec3 kRed{0.88f, 0.18f, 0.16f};
const glm::vec3 kOrange{0.98f, 0.6f, 0.15f};
const glm::vec3 kBlack{0.08f, 0.08f, 0.1f};

// The squash of a landing ends at scale 1.5, so the bird is modelled two thirds of its size and its template
// stands at scale 1.5: about 1.5 units tall in the world.
constexpr float kTemplateScale = 1.5f;
constexpr float kSideProbeOffset = 0.5f;  // beside the chest, about the body's half width

engine::MeshPtr BodyMesh() {
    static engine::MeshPtr mesh = [] {
        ModelBuilder b;
        b.Add(*Shapes::Sphere(0.42f, 12, 8), ModelBuilder::Pose({0, 0.62f, 0}, {}, {1.0f, 0.9f, 1.2f}),
              kCream);
        b.Add(*Shapes::Sphere(0.22f, 10, 6), ModelBuilder::Pose({0, 0.98f, 0.36f}), kCream);
        b.Add(*Shapes::Box({0.05f, 0.14f, 0.2f}), ModelBuilder::Pose({0, 1.22f, 0.36f}), kRed);
        b.Add(*Shapes::Box({0.05f, 0.09f, 0.1f}), ModelBuilder::Pose({0, 1.18f, 0.48f}), kRed);
        b.Add(*Shapes::Cone(0.06f, 0.18f, 8), ModelBuilder::Pose({0, 0.97f, 0.62f}, {90, 0, 0}), kOrange);
        b.Add(*Shapes::Sphere(0.05f, 6, 4), ModelBuilder::Pose({0, 0.86f, 0.55f}, {}, {0.8f, 1.3f, 0.8f}),
              kRed);
        for (float side : {-1.0f, 1.0f}) {
            b.Add(*Shapes::Sphere(0.035f, 6, 4), ModelBuilder::Pose({side * 0.12f, 1.03f, 0.53f}), kBlack);
            b.Add(*Shapes::Sphere(0.22f, 8, 6),
                  ModelBuilder::Pose({side * 0.36f, 0.66f, -0.02f}, {0, 0, side * 15}, {0.35f, 0.8f, 1.1f}),
                  kWing);
        }
        b.Add(*Shapes::Sphere(0.2f, 8, 6),
              ModelBuilder::Pose({0, 0.78f, -0.5f}, {-30, 0, 0}, {0.55f, 1.1f, 0.7f}), kCream);
        return b.Build("Chicken body");
    }();
    return mesh;
}

engine::MeshPtr LegMesh() {
    static engine::MeshPtr mesh = [] {
        ModelBuilder b;
        // Pivot at the hip: the leg hangs down from its origin.
        b.Add(*Shapes::Cylinder(0.035f, 0.3f, 6), ModelBuilder::Pose({0, -0.15f, 0}), kOrange);
        b.Add(*Shapes::Box({0.12f, 0.03f, 0.16f}), ModelBuilder::Pose({0, -0.3f, 0.05f}), kOrange);
        return b.Build("Chicken leg");
    }();
    return mesh;
}

engine::MaterialPtr BirdMaterial() {
    static engine::MaterialPtr material = engine::Material::Make("Chicken");
    return material;
}

engine::GameObject* Child(engine::GameObject* parent, const char* name,
                          const glm::vec3& local = glm::vec3(0)) {
    engine::GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

void AddProbe(engine::GameObject* prober, const char* name, IDirection side, float x, float yaw) {
    engine::GameObject* probe = Child(prober, name, {x, 0, 0});
    probe->transform()->SetLocalEulerAngles({0, yaw, 0});
    probe->AddComponent<Vexhollow::RayDirection>(side);
}

engine::GameObject* BuildChicken() {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate("Chicken");
    root->SetLayer(kActorLayer);
    root->transform()->SetLocalScale(glm::vec3(kTemplateScale));

    auto* mover = root->AddComponent<engine::CharacterMover>();
    mover->SetRadius(0.3f);
    mover->SetHeight(1.0f);
    mover->SetCenter({0, 0.5f, 0});
    mover->SetStepOffset(0.2f);
    root->AddComponent<ManualRotate>();
    auto* animator = root->AddComponent<engine::Animator>();
    auto* animal = root->AddComponent<Dustvane::Script::MountAnimalController>();

    animal->placeLocation = Child(root, "Seat", {0, 0.95f, -0.05f})->transform();
    animal->target = Child(root, "Target", {0, 0, 2})->transform();

    // Mesh / idle / Geometry / geo / pCube1: the body renderer the highlight swaps, below the shaken body.
    engine::GameObject* mesh = Child(root, "Mesh");
    animal->mountObjectTransform = mesh->transform();
    engine::GameObject* idle = Child(mesh, "idle");
    engine::GameObject* geometry = Child(idle, "Geometry");
    engine::GameObject* geo = Child(geometry, "geo");
    Child(geo, "pCube1")->AddComponent<engine::MeshRenderer>(BodyMesh(), BirdMaterial());
    auto* pose = mesh->AddComponent<AnimalLegPose>();
    animal->legPose = pose;
    pose->animator = animator;
    pose->body = idle->transform();
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* leg = Child(mesh, side < 0 ? "LegL" : "LegR", {side * 0.14f, 0.32f, 0.02f});
        leg->AddComponent<engine::MeshRenderer>(LegMesh(), BirdMaterial());
        (side < 0 ? pose->leftLeg : pose->rightLeg) = leg->transform();
    }

    engine::GameObject* dust = Child(root, "DustTrail", {0, 0.05f, -0.4f});
    auto* puffs = dust->AddComponent<engine::DustPuffs>();
    puffs->SetCapacity(10);
    puffs->rate = 7;
    puffs->lifetime = 0.6f;
    puffs->startSize = 0.2f;
    puffs->endSize = 0.6f;
    puffs->Play();

    // The probes look straight ahead from chest height: one from each side of the body and one from its
    // middle. With side probes angled outward, fewer bots came through the obstacle rows (docs/tuning.md). A
    // free animal swerves from the rails too: one that ran into a rail slid along it for the rest of the
    // race, and the field piled up at the edges while the lanes where the riders leap emptied.
    engine::GameObject* prober = Child(root, "Prober", {0, 0.5f, 0.35f});
    prober->AddComponent<Vexhollow::AnimalRaycaster>()->targets = {kBlockTag, kRailTag};
    AddProbe(prober, "Right", IDirection::right, kSideProbeOffset, 0);
    AddProbe(prober, "Left", IDirection::left, -kSideProbeOffset, 0);
    AddProbe(prober, "Middle", IDirection::middle, 0, 0);
    return root;
}

}  // namespace

void RegisterAnimalTemplates() {
    engine::Resources::RegisterTemplate(kAnimalTemplate, BuildChicken);
}

}  // namespace content
