#include "hud/NameHubPanel.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void NameHubPanel::ShowName(const std::string& name) {
    if (nameText)
        nameText->SetText(name);
    else
        engine::Log::Error(
            "NameHubPanel",
            gameObject()->name() + ": the name tag has no \"nameText\" label; \"" + name + "\" is not shown");
}

void NameHubPanel::LateUpdate() {
    engine::ui::RectTransform* plate = tag.Get();
    if (!plate) return;
    engine::Camera* camera = engine::Camera::main();
    glm::ivec2 screen = engine::ui::Canvas::screenSize();
    bool visible = camera && screen.x > 0 && screen.y > 0;
    glm::vec3 viewport(0.0f);
    if (visible) {
        float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        viewport =
            camera->WorldToViewportPoint(transform()->position() + glm::vec3(0, heightOffset, 0), aspect);
        visible = viewport.z > 0;
    }
    if (plate->gameObject()->activeSelf() != visible) plate->gameObject()->SetActive(visible);
    if (!visible) return;
    glm::vec2 canvas = engine::ui::Canvas::SizeFor(screen.x, screen.y);
    plate->SetAnchoredPosition(glm::vec2(viewport) * canvas);
}
