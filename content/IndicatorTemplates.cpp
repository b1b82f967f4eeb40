#include "content/IndicatorTemplates.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/PositionConstraint.h"
#include "engine/resources/Resources.h"
#include "riders/CustomCameraFollow.h"

namespace content {
namespace {

using engine::ModelBuilder;
namespace Shapes = engine::MeshShapes;

// A flat ring that stays on the ground (its height is left free) under the rider it follows.
engine::GameObject* BuildColorIndicator(const char* name, const glm::vec3& colour, const glm::vec3& inner) {
    engine::GameObject* root = engine::World::Current().CreateTemplate(name);
    root->transform()->SetPosition({0, 0.05f, 0});
    ModelBuilder b;
    b.Add(*Shapes::Cylinder(1.1f, 0.03f, 20), ModelBuilder::Pose({}), colour);
    b.Add(*Shapes::Cylinder(0.85f, 0.035f, 20), ModelBuilder::Pose({}), inner);
    root->AddComponent<engine::MeshRenderer>(b.Build(name),
                                             engine::Material::Make(name, glm::vec3(1), colour, 0.25f))
        ->castShadows = false;
    auto* constraint = root->AddComponent<engine::PositionConstraint>();
    constraint->constrainY = false;
    constraint->active = false;  // the rider gives it its source and switches it on
    return root;
}

// A red "!" floating over the rider; hidden until the animal's warning shows it.
engine::GameObject* BuildWarning() {
    engine::GameObject* root = engine::World::Current().CreateTemplate("Warning");
    auto* follow = root->AddComponent<Vexhollow::Camera::CustomCameraFollow>();
    follow->Speed = 25;
    follow->offset = {0, 2.6f, 0};
    const glm::vec3 red{0.95f, 0.15f, 0.1f};
    const glm::vec3 yellow{1.0f, 0.85f, 0.2f};
    ModelBuilder b;
    // Squashed to 0.35 in depth, the ball becomes a badge. The red bar and dot are shifted to z
    // -0.05, towards the side a camera behind the rider sees.
    b.Add(*Shapes::Sphere(0.42f, 12, 8), ModelBuilder::Pose({0, 0.1f, 0}, {}, {1, 1, 0.35f}), yellow);
    b.Add(*Shapes::Box({0.14f, 0.4f, 0.2f}), ModelBuilder::Pose({0, 0.2f, -0.05f}), red);
    b.Add(*Shapes::Box({0.14f, 0.12f, 0.2f}), ModelBuilder::Pose({0, -0.13f, -0.05f}), red);
    root->AddComponent<engine::MeshRenderer>(b.Build("Warning"),
                                             engine::Material::Make("Warning", glm::vec3(1), yellow, 0.35f))
        ->castShadows = false;
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterIndicatorTemplates() {
    engine::Resources::RegisterTemplate("ColorIndicators/Blue", [] {
        const glm::vec3 blue{0.2f, 0.45f, 1.0f};
        return BuildColorIndicator("Blue", blue, blue * 0.55f + glm::vec3(0.45f));
    });
    engine::Resources::RegisterTemplate("ColorIndicators/Red", [] {
        // A deep raspberry, darker inside: told apart from the meadow, the canyon and the snow by its
        // darkness as much as by its hue, so a player who cannot tell red from green still sees it.
        const glm::vec3 raspberry{0.72f, 0.04f, 0.36f};
        return BuildColorIndicator("Red", raspberry, raspberry * 0.45f);
    });
    engine::Resources::RegisterTemplate(kWarningTemplate, BuildWarning);
}

}  // namespace content
