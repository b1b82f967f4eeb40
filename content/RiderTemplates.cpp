#include "content/RiderTemplates.h"

#include "animals/MountAnimalController.h"
#include "bots/BotController.h"
#include "content/AnimalTemplates.h"
#include "content/CameraRig.h"
#include "content/HudInterface.h"
#include "content/IndicatorTemplates.h"
#include "content/RiderDustBurst.h"
#include "content/RiderPose.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "riders/CustomCameraFollow.h"
#include "riders/DragSteering.h"
#include "riders/MountDetector.h"
#include "riders/PlayerController.h"
#include "riders/PlayerMesh.h"
#include "riders/PlayerMovement.h"

namespace content {
namespace {

using engine::ModelBuilder;
using namespace Dustvane::Script;
namespace Shapes = engine::MeshShapes;

const glm::vec3 kBlue{0.18f, 0.42f, 0.95f};
const glm::vec3 kRed{0.9f, 0.22f, 0.2f};
const glm::vec3 kSkin{0.96f, 0.78f, 0.62f};
const glm::vec3 kBoots{0.3f, 0.2f, 0.14f};
const glm::vec3 kVisor{0.12f, 0.12f, 0.16f};
const glm::vec3 kTargetGold{1.0f, 0.6f, 0.04f};  // the player's own target: the colour of the highlight
const glm::vec3 kSearchAsh{0.62f, 0.6f, 0.55f};  // the same ring with nothing to land on: dimmed
constexpr float kDetectorFollowSpeed = 1000;     // a share of 1 per frame: no trailing

engine::MeshPtr TorsoMesh(const glm::vec3& colour) {
    ModelBuilder b;
    b.Add(*Shapes::Capsule(0.2f, 0.6f, 10, 3), ModelBuilder::Pose({0, 0.3f, 0}), colour);
    b.Add(*Shapes::Sphere(0.17f, 10, 6), ModelBuilder::Pose({0, 0.74f, 0}), kSkin);
    b.Add(*Shapes::Sphere(0.2f, 10, 6), ModelBuilder::Pose({0, 0.8f, -0.02f}, {}, {1, 0.85f, 1.05f}), colour);
    b.Add(*Shapes::Box({0.26f, 0.07f, 0.06f}), ModelBuilder::Pose({0, 0.75f, 0.15f}), kVisor);
    return b.Build("Rider torso");
}

engine::MeshPtr LimbMesh(const glm::vec3& colour, const glm::vec3& end, float length) {
    ModelBuilder b;  // pivot at the joint: the limb hangs down from its origin
    b.Add(*Shapes::Capsule(0.06f, length, 6, 2), ModelBuilder::Pose({0, -length * 0.5f, 0}), colour);
    b.Add(*Shapes::Sphere(0.075f, 6, 4), ModelBuilder::Pose({0, -length, 0}), end);
    return b.Build("Rider limb");
}

engine::GameObject* Child(engine::GameObject* parent, const char* name,
                          const glm::vec3& local = glm::vec3(0)) {
    engine::GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

// The figure: a torso with a helmet of the rider's colour, two arms and two legs that the pose moves.
void BuildFigure(engine::GameObject* root, engine::Animator* animator, const glm::vec3& colour) {
    static engine::MaterialPtr material = engine::Material::Make("Rider");
    engine::GameObject* body = Child(root, "Body");
    body->AddComponent<engine::MeshRenderer>(TorsoMesh(colour), material);
    auto* pose = root->AddComponent<RiderPose>();
    pose->animator = animator;
    engine::MeshPtr arm = LimbMesh(colour, kSkin, 0.32f);
    engine::MeshPtr leg = LimbMesh(colour, kBoots, 0.36f);
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* a = Child(body, side < 0 ? "ArmL" : "ArmR", {side * 0.24f, 0.5f, 0});
        a->AddComponent<engine::MeshRenderer>(arm, material);
        engine::GameObject* l = Child(body, side < 0 ? "LegL" : "LegR", {side * 0.12f, 0.08f, 0});
        l->AddComponent<engine::MeshRenderer>(leg, material);
        (side < 0 ? pose->leftArm : pose->rightArm) = a->transform();
        (side < 0 ? pose->leftLeg : pose->rightLeg) = l->transform();
    }
}

// A bot (red, with a bot brain), the self player (blue, with the pointer controls) or the self player on
// autopilot (blue, with the controls and a bot brain that steers in their place).
engine::GameObject* BuildRider(bool bot, bool autopilot = false) {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate(bot ? "Bot" : autopilot ? "SelfAutopilot" : "Self");
    root->SetLayer(kActorLayer);
    auto* animator = root->AddComponent<engine::Animator>();
    auto* rider = root->AddComponent<PlayerMovement>();
    rider->isBot = bot;
    rider->animator = animator;
    if (engine::GameObject* bird = engine::Resources::LoadTemplate(kAnimalTemplate))
        rider->mountTemplate = bird->GetComponent<MountAnimalController>();
    rider->dustParticle = engine::Resources::LoadTemplate(kLandingDustTemplate);
    rider->nameHubPanel = engine::Resources::LoadTemplate(kNameHubTemplate);
    BuildFigure(root, animator, bot ? kRed : kBlue);

    // The body trigger: a capsule around the figure reaching a little past the bird's breast, so a rider
    // whose bird runs into an obstacle touches it; touching a "Block" kills.
    engine::GameObject* hitBox = Child(root, "HitBox");
    hitBox->SetLayer(kActorLayer);
    auto* capsule = hitBox->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.55f);
    capsule->SetHeight(1.2f);
    capsule->SetCenter({0, 0.45f, 0.35f});
    capsule->SetTrigger(true);
    hitBox->AddComponent<PlayerMesh>()->playerMovement = rider;

    engine::GameObject* crash = Child(root, "AnimalCrashDetector", {0, -0.5f, 0.6f});
    crash->SetActive(false);
    rider->animalCrashDetector = crash;
    // A little ahead of the rider: the detector trails the leap, so its volume lies under the rider's path.
    rider->mountDetectorPoint = Child(root, "MountDetectorPoint", {0, 0, 1.5f});

    if (!bot) {
        auto* controller = root->AddComponent<PlayerController>();
        if (engine::GameObject* warning = engine::Resources::LoadTemplate(kWarningTemplate))
            controller->indicatorTemplate = warning->GetComponent<Vexhollow::Camera::CustomCameraFollow>();
        root->AddComponent<DragSteering>();
    }
    if (bot || autopilot) root->AddComponent<Sources::Bot::BotController>();
    return root;
}

// A target ring flat on the ground, hidden until its rider flies: a coloured rim around a paler centre and a
// dot at its middle.
engine::GameObject* TargetMarker(engine::GameObject* detector, const char* name, const glm::vec3& colour,
                                 float radius, float glow) {
    ModelBuilder b;
    b.Add(*Shapes::Cylinder(radius, 0.04f, 28), ModelBuilder::Pose({}), colour);
    b.Add(*Shapes::Cylinder(radius * 0.78f, 0.045f, 28), ModelBuilder::Pose({}),
          colour * 0.35f + glm::vec3(0.65f));
    b.Add(*Shapes::Cylinder(radius * 0.16f, 0.05f, 12), ModelBuilder::Pose({}), colour);
    engine::GameObject* ring = Child(detector, name, {0, 0.06f, 0});
    ring->AddComponent<engine::MeshRenderer>(b.Build(name),
                                             engine::Material::Make(name, glm::vec3(1), colour, glow))
        ->castShadows = false;
    ring->SetActive(false);
    return ring;
}

engine::GameObject* BuildMountDetector() {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate("MountDetector");
    // Layer 0, so the trigger meets the animals on the actor layer.
    auto* volume = root->AddComponent<engine::BoxCollider>();
    volume->SetSize({4.5f, 2.5f, 5.0f});
    volume->SetCenter({0, 1.25f, 0});
    volume->SetTrigger(true);
    // The volume keeps up with the detector point on every frame, so the marker on the ground shows the very
    // spot a press tests, even at leap speed.
    auto* follow = root->AddComponent<Vexhollow::Camera::CustomCameraFollow>();
    follow->Speed = kDetectorFollowSpeed;
    follow->isSetYReset = true;
    auto* detector = root->AddComponent<MountDetector>();
    detector->detectTag = "Animal";
    // The player's marker: the lit gold ring around the animal a press lands on, or, while there is none, the
    // same ring dimmed to ash on the spot the volume tests.
    detector->projector = TargetMarker(root, "Marker", kTargetGold, 1.6f, 0.2f);
    detector->targetMaterial = detector->projector->GetComponent<engine::MeshRenderer>()->material();
    detector->searchMaterial = engine::Material::Make("MarkerSearching", kSearchAsh, kSearchAsh, 0.0f);
    // A bot's: small and faint, in its own colour, on its own target only.
    detector->botProjector = TargetMarker(root, "BotMarker", kRed * 0.8f, 0.8f, 0.05f);
    return root;
}

engine::GameObject* BuildDust(const char* name, int puffs, float destroyAfter, float size) {
    engine::GameObject* root = engine::World::Current().CreateTemplate(name);
    auto* dust = root->AddComponent<engine::DustPuffs>();
    dust->SetCapacity(puffs + 4);
    dust->startSize = size * 0.35f;
    dust->endSize = size;
    dust->speed = size * 1.2f;
    dust->spread = size * 0.4f;
    auto* burst = root->AddComponent<RiderDustBurst>();
    burst->puffs = puffs;
    burst->destroyAfter = destroyAfter;
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterRiderTemplates() {
    engine::Resources::RegisterTemplate(kSelfRiderTemplate, [] { return BuildRider(false); });
    engine::Resources::RegisterTemplate(kBotRiderTemplate, [] { return BuildRider(true); });
    engine::Resources::RegisterTemplate(kAutopilotRiderTemplate, [] { return BuildRider(false, true); });
    engine::Resources::RegisterTemplate(kMountDetectorTemplate, BuildMountDetector);
    engine::Resources::RegisterTemplate(kDeathDustTemplate,
                                        [] { return BuildDust("DustBurst", 16, 2.0f, 2.2f); });
    engine::Resources::RegisterTemplate(kLandingDustTemplate,
                                        [] { return BuildDust("LandingDust", 9, 0, 1.3f); });
}

void RegisterRiderContent() {
    RegisterAnimalTemplates();
    RegisterIndicatorTemplates();
    RegisterCameraTemplates();
    RegisterNameHubTemplate();
    RegisterRiderTemplates();
}

}  // namespace content
