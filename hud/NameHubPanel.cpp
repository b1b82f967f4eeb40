#include "hud/NameHubPanel.h"

#include <algorithm>
#include <vector>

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

namespace {
// Every enabled tag, so each can keep clear of the others. Changes only when a tag appears or goes.
std::vector<NameHubPanel*>& Tags() {
    static std::vector<NameHubPanel*> tags;
    return tags;
}
int nextOrder = 0;

bool Overlap(glm::vec2 a, const engine::ui::Rect& ra, glm::vec2 b, const engine::ui::Rect& rb) {
    return a.x + ra.xMin() < b.x + rb.xMax() && b.x + rb.xMin() < a.x + ra.xMax() &&
           a.y + ra.yMin() < b.y + rb.yMax() && b.y + rb.yMin() < a.y + ra.yMax();
}
}  // namespace

void NameHubPanel::OnEnable() {
    order_ = nextOrder++;
    Tags().push_back(this);
}

void NameHubPanel::OnDisable() {
    shown_ = false;
    auto& tags = Tags();
    tags.erase(std::remove(tags.begin(), tags.end(), this), tags.end());
}

NameHubPanel::~NameHubPanel() {
    OnDisable();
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
    shown_ = visible;
    if (!visible) return;
    glm::vec2 canvas = engine::ui::Canvas::SizeFor(screen.x, screen.y);
    engine::ui::Rect rect = plate->rect();
    plate_ = rect;
    const glm::vec2 seen = glm::vec2(viewport) * canvas;
    wanted_ = KeptInside(seen, canvas, rect);
    atEdge_ = wanted_.x != seen.x;
    // A tag held in at a side edge (its rider is out of the picture) says only where that rider is: it never
    // stacks on another tag there, and with another in its way it steps aside altogether.
    const bool stepsAside = atEdge_ && InTheWayOfAnother(wanted_, rect);
    glm::vec2 pivot = atEdge_ ? wanted_ : ClearOfOtherTags(wanted_, rect);
    placed_ = pivot;
    plate->SetAnchoredPosition(pivot);
    if (stepsAside) shown_ = false;
    if (engine::ui::CanvasGroup* fade = group.Get())
        fade->SetAlpha(stepsAside ? 0.0f : BandFade(pivot, canvas, rect));
}

// Another tag shown where this one would go: one within the picture, or an older one held at the edge (held
// tags stand level, so age alone says which one stays).
bool NameHubPanel::InTheWayOfAnother(glm::vec2 pivot, const engine::ui::Rect& plate) const {
    for (const NameHubPanel* other : Tags()) {
        if (other == this || !other->shown_) continue;
        if (other->atEdge_ && other->order_ > order_) continue;
        if (Overlap(pivot, plate, other->placed_, other->plate_)) return true;
    }
    return false;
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
    float band = topBand;
    if (cornerWidth > 0 && pivot.x + plate.xMax() > canvas.x - cornerWidth)
        band = std::max(band, cornerDepth);
    if (band <= 0) return 1.0f;
    float gap = canvas.y - band - (pivot.y + plate.yMax());
    return engine::math::Clamp01(gap / std::max(fadeDistance, 1.0f));
}

// The lower tag on the screen belongs to the nearer rider and keeps its place; at the same height the older
// tag does.
bool NameHubPanel::ComesBefore(const NameHubPanel& other) const {
    if (other.wanted_.y != wanted_.y) return other.wanted_.y < wanted_.y;
    return other.order_ < order_;
}

// The others' places are this frame's where they have been placed already and the last frame's otherwise,
// so a stack settles within a frame or two and then holds still.
glm::vec2 NameHubPanel::ClearOfOtherTags(glm::vec2 pivot, const engine::ui::Rect& plate) const {
    const auto& tags = Tags();
    for (size_t pass = 0; pass <= tags.size(); ++pass) {
        bool moved = false;
        for (const NameHubPanel* other : tags) {
            // Tags held at the edge step aside themselves: none is climbed over.
            if (other == this || !other->shown_ || other->atEdge_ || !ComesBefore(*other)) continue;
            if (!Overlap(pivot, plate, other->placed_, other->plate_)) continue;
            pivot.y = other->placed_.y + other->plate_.yMax() + stackGap - plate.yMin();
            moved = true;
        }
        if (!moved) break;
    }
    return pivot;
}
