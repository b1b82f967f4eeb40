/*
 * Builds two small scenes in code for trying out engine features: one with colliders, a trigger
 * and a walking capsule, the other with the developer tools' components on plain boxes.
 * RegisterDemo maps a demo's name to its builder and scene index, and the builder fills the scene
 * when the scene manager runs it. Both builders finish with the same sun and circling camera.
 * Boxes come from Solid when they should block movement and from Shape when they are only seen.
 */
#include "content/demo/DemoScenes.h"

#include <cmath>

#include "content/demo/DemoOrbitCamera.h"
#include "content/demo/DemoTriggerLamp.h"
#include "content/demo/DemoWalker.h"
#include "devtools/RenameObject.h"
#include "devtools/Rotate.h"
#include "devtools/TestAnimationCurve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/SceneManager.h"

namespace content::demo {
namespace {

using namespace engine;

// RegisterDemo both registers and returns these indices, so they must not clash with those of
// other scenes.
constexpr int kPhysicsDemoScene = 100;
constexpr int kDevtoolsDemoScene = 101;

// The mesh and the collider get the same size, so the box blocks exactly where it is seen. The
// position is the centre: the ground, 1 thick at y = -0.5, has its top at y = 0.
GameObject* Solid(const char* name, const glm::vec3& position, const glm::vec3& size,
                  const glm::vec3& color) {
    GameObject* go = World::Current().CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshRenderer>(MeshShapes::Box(size), Material::Make(name, color));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// The light from above and the camera that circles the demo.
void AddSunAndOrbitCamera(World& world) {
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<Camera>()->isMain = true;
    cam->AddComponent<DemoOrbitCamera>();
}

void BuildPhysicsDemo(Scene&) {
    World& world = World::Current();
    Solid("Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.45f, 0.75f, 0.35f});
    // A ring of crates the walker brushes past, and a low step it climbs.
    const glm::vec3 crateColors[] = {{0.85f, 0.55f, 0.25f}, {0.9f, 0.75f, 0.3f}, {0.7f, 0.45f, 0.2f}};
    for (int i = 0; i < 6; ++i) {
        // The six crates stand 60 degrees apart, even ones at radius 3 and odd ones at 9.5, which
        // leaves a free ring between them. For i = 1 the angle is 1.047 + 0.5 = 1.547 radians, so
        // that crate stands almost on the +x axis.
        float a = static_cast<float>(i) / 6.0f * 6.2831853f + 0.5f;
        float r = i % 2 ? 9.5f : 3.0f;
        Solid("Crate", {std::sin(a) * r, 0.75f, std::cos(a) * r}, {1.5f, 1.5f, 1.5f}, crateColors[i % 3]);
    }
    // The top of the step is at 0.15 + 0.15 = 0.3, below the walker's step offset of 0.4. Raised
    // above that offset, it would stop the walker instead.
    Solid("Step", {0, 0.15f, 6}, {3, 0.3f, 2}, {0.75f, 0.75f, 0.8f});

    // The trigger pad on the walker's path glows while the capsule stands in it.
    GameObject* pad = world.CreateGameObject("TriggerPad");
    pad->transform()->SetPosition({-6, 0.05f, 0});
    pad->AddComponent<MeshRenderer>(MeshShapes::Box({2.5f, 0.1f, 2.5f}),
                                    Material::Make("Pad", {0.35f, 0.4f, 0.9f}));
    auto* trigger = pad->AddComponent<BoxCollider>();
    // The trigger is much taller than the pad's 0.1 mesh, so that it takes in a standing capsule.
    // Moving its centre up by half of its height makes it start at the pad and reach 3 units above
    // it.
    trigger->SetSize({2.5f, 3.0f, 2.5f});
    trigger->SetCenter({0, 1.5f, 0});
    trigger->SetTrigger(true);
    auto* lamp = pad->AddComponent<DemoTriggerLamp>();
    // The lamp changes the same object that carries the trigger. Its idle material repeats the
    // pad's first colour, so the pad looks the same before and after a visit.
    lamp->lamp = pad;
    lamp->idle = Material::Make("PadIdle", {0.35f, 0.4f, 0.9f});
    lamp->lit = Material::Make("PadLit", {1.0f, 0.9f, 0.4f}, {1.0f, 0.85f, 0.3f}, 0.9f);

    GameObject* walker = world.CreateGameObject("Walker");
    walker->transform()->SetPosition({0, 1.2f, 6});
    walker->AddComponent<MeshRenderer>(MeshShapes::Capsule(0.5f, 2.0f, 12, 3),
                                       Material::Make("Walker", {0.9f, 0.2f, 0.25f}));
    auto* mover = walker->AddComponent<CharacterMover>();
    // Height and radius repeat those of the capsule mesh, so the body that collides matches the
    // one on screen.
    mover->SetHeight(2.0f);
    mover->SetRadius(0.5f);
    mover->SetStepOffset(0.4f);
    walker->AddComponent<DemoWalker>();

    AddSunAndOrbitCamera(world);
}

// Like Solid but without a collider. The position is set in world space even under a parent: the
// bird at (-1, 0.4, 4), in a herd at (0, 0, 4), gets the local position (-1, 0.4, 0).
GameObject* Shape(const char* name, const glm::vec3& position, const glm::vec3& size, const glm::vec3& color,
                  GameObject* parent = nullptr) {
    GameObject* go = World::Current().CreateGameObject(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshRenderer>(MeshShapes::Box(size), Material::Make(name, color));
    return go;
}

// The developer tools' test components where a designer would try them: a spinner, a crate that key A sends
// over a hump to a marker, and a little hierarchy renamed before its first frame.
void BuildDevtoolsDemo(Scene&) {
    World& world = World::Current();
    Shape("Ground", {0, -0.5f, 0}, {40, 1, 40}, {0.45f, 0.75f, 0.35f});

    GameObject* spinner = Shape("Spinner", {-5, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.75f, 0.3f});
    auto* rotate = spinner->AddComponent<Rotate>();
    rotate->eulerAngles = {20, 90, 0};
    rotate->speed = 1;

    GameObject* target = Shape("Target", {5, 0.05f, 8}, {1.2f, 0.1f, 1.2f}, {0.35f, 0.4f, 0.9f});
    GameObject* crate = Shape("Crate", {2, 0.5f, -4}, {1, 1, 1}, {0.85f, 0.55f, 0.25f});
    auto* curve = crate->AddComponent<TestAnimationCurve>();
    // Both curves end at time 1.5. This one goes from 0 to 1 for the way to the target, while
    // curveY peaks at 1 halfway, at 0.75, and is back at 0 on arrival, which makes the hump.
    curve->animationCurve = AnimationCurve({{0, 0, 0, 0}, {1.5f, 1, 0, 0}});
    curve->curveY = AnimationCurve({{0, 0, 0, 0}, {0.75f, 1, 0, 0}, {1.5f, 0, 0, 0}});
    curve->targetPosition = target->transform();

    GameObject* herd = world.CreateGameObject("Herd");
    herd->transform()->SetPosition({0, 0, 4});
    Shape("Bird", {-1, 0.4f, 4}, {0.8f, 0.8f, 0.8f}, {1, 1, 1}, herd);
    // This child has the same name as its parent, so the renaming component works on a hierarchy
    // with a repeated name.
    Shape("Herd", {1, 0.4f, 4}, {0.8f, 0.8f, 0.8f}, {1, 0.95f, 0.85f}, herd);
    herd->AddComponent<RenameObject>();

    AddSunAndOrbitCamera(world);
}

}  // namespace

// Registers only the demo asked for and does not load it; that is left to the caller, with the
// returned index. Names have to match exactly, and an unknown one registers nothing and gives -1.
int RegisterDemo(const std::string& name) {
    if (name == "devtools") {
        SceneManager::RegisterBuilder(kDevtoolsDemoScene, "DemoDevtools", BuildDevtoolsDemo);
        return kDevtoolsDemoScene;
    }
    if (name == "physics") {
        SceneManager::RegisterBuilder(kPhysicsDemoScene, "DemoPhysics", BuildPhysicsDemo);
        return kPhysicsDemoScene;
    }
    return -1;
}

}  // namespace content::demo
