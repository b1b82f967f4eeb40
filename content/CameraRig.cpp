#include "content/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "riders/CustomCameraFollow.h"

namespace content {
namespace {

engine::GameObject* BuildFollowCamera() {
    engine::GameObject* root = engine::World::Current().CreateTemplate("Main Camera");
    root->transform()->SetPosition({0, 11, -13});
    root->transform()->SetEulerAngles({30, 0, 0});
    auto* camera = root->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->fieldOfView = 55;
    camera->farClip = 260;
    auto* follow = root->AddComponent<Vexhollow::Camera::CustomCameraFollow>();
    follow->Speed = 5;
    follow->offset = {0, 11, -13};
    return root;
}

}  // namespace

void RegisterCameraTemplates() {
    engine::Resources::RegisterTemplate(kCameraTemplate, BuildFollowCamera);
}

}  // namespace content
