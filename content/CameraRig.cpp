#include "content/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "riders/CustomCameraFollow.h"

namespace content {
namespace {

// Low behind the rider and pitched gently, so the rider sits in the lower half of the screen and the stretch
// a leap crosses (45 units ahead) stays below the interface's top band, even at the top of a leap.
constexpr glm::vec3 kOffset{0, 9, -12};
constexpr float kPitch = 22;
constexpr float kFollowSpeed = 6;

engine::GameObject* BuildFollowCamera() {
    engine::GameObject* root = engine::World::Current().CreateTemplate("Main Camera");
    root->transform()->SetPosition(kOffset);
    root->transform()->SetEulerAngles({kPitch, 0, 0});
    auto* camera = root->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 55;
    camera->farClip = 260;
    auto* follow = root->AddComponent<Vexhollow::Camera::CustomCameraFollow>();
    follow->Speed = kFollowSpeed;
    follow->offset = kOffset;
    return root;
}

}  // namespace

void RegisterCameraTemplates() {
    engine::Resources::RegisterTemplate(kCameraTemplate, BuildFollowCamera);
}

}  // namespace content
