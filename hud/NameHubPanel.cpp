#include "hud/NameHubPanel.h"

#include <algorithm>

#include "engine/core/Math.h"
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
    engine::ui::Rect rect = plate->rect();
    glm::vec2 pivot = KeptInside(glm::vec2(viewport) * canvas, canvas, rect);
    plate->SetAnchoredPosition(pivot);
    if (engine::ui::CanvasGroup* fade = group.Get()) fade->SetAlpha(BandFade(pivot, canvas, rect));
}

glm::vec2 NameHubPanel::KeptInside(glm::vec2 wanted, glm::vec2 canvas, const engine::ui::Rect& plate) const {
    // The plate spans pivot + rect; keep that span between the margins (centred when it is wider).
    auto inside = [this](float at, float low, float high, float span) {
        float lowest = edgeMargin - low, highest = span - edgeMargin - high;
        return lowest > highest ? (lowest + highest) * 0.5f : std::clamp(at, lowest, highest);
    };
    return {inside(wanted.x, plate.xMin(), plate.xMax(), canvas.x),
            inside(wanted.y, plate.yMin(), plate.yMax(), canvas.y)};
}

float NameHubPanel::BandFade(glm::vec2 pivot, glm::vec2 canvas, const engine::ui::Rect& plate) const {
    if (topBand <= 0) return 1.0f;
    float gap = canvas.y - topBand - (pivot.y + plate.yMax());
    return engine::math::Clamp01(gap / std::max(fadeDistance, 1.0f));
}
