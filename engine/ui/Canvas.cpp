/*
 * Keeps one screen size that all canvases share and a list of the enabled ones. Enabling appends a
 * canvas to the list, disabling or destroying takes it out, and ActiveRootCanvases filters and
 * sorts the list into a second, reused buffer. Scale and size are worked out from the screen size
 * on each call, so they follow a resize at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

namespace {

glm::ivec2 g_screen{1080, 1920};
std::vector<Ref<Canvas>> g_enabled;  // in the order they were enabled
std::vector<Canvas*> g_drawOrder;

void Forget(Canvas* canvas) {
    // Entries whose canvas no longer exists are swept out on the same pass.
    std::erase_if(g_enabled, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

}  // namespace

float Canvas::ScaleFor(int w, int h) {
    if (w <= 0 || h <= 0) return 1.0f;
    // The smaller ratio lets the whole reference area fit: 1080 x 2400 gives min(1, 1.25) = 1, so
    // the canvas is 1080 x 2400 units.
    return std::min(static_cast<float>(w) / kReferenceResolution.x,
                    static_cast<float>(h) / kReferenceResolution.y);
}

glm::vec2 Canvas::SizeFor(int w, int h) {
    if (w <= 0 || h <= 0) return kReferenceResolution;
    float s = ScaleFor(w, h);
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

void Canvas::SetScreenSize(int w, int h) {
    if (w > 0 && h > 0) UiChanges::SetSize(g_screen, glm::ivec2(w, h));
}

glm::ivec2 Canvas::screenSize() {
    return g_screen;
}

float Canvas::scaleFactor() const {
    return ScaleFor(g_screen.x, g_screen.y);
}

glm::vec2 Canvas::size() const {
    return SizeFor(g_screen.x, g_screen.y);
}

void Canvas::OnEnable() {
    // Removing first keeps one entry per canvas and puts a re-enabled one last among equal sorting
    // orders.
    Forget(this);
    g_enabled.emplace_back(this);
    UiChanges::ComponentChanged(*this);
}

void Canvas::OnDisable() {
    Forget(this);
    UiChanges::ComponentChanged(*this);
}

void Canvas::OnDestroy() {
    Forget(this);
    UiChanges::ComponentChanged(*this);
}

const std::vector<Canvas*>& Canvas::ActiveRootCanvases() {
    g_drawOrder.clear();
    for (const Ref<Canvas>& ref : g_enabled) {
        Canvas* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The search starts at the parent, since from its own object the canvas would find itself.
        Transform* parent = c->transform()->parent();
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>())
            continue;  // nested: part of its root
        g_drawOrder.push_back(c);
    }
    // Insertion sort: stable, and no scratch buffer for a handful of canvases each frame.
    for (size_t i = 1; i < g_drawOrder.size(); ++i)
        for (size_t j = i; j > 0 && g_drawOrder[j - 1]->sortingOrder_ > g_drawOrder[j]->sortingOrder_; --j)
            std::swap(g_drawOrder[j - 1], g_drawOrder[j]);
    return g_drawOrder;
}

}  // namespace engine::ui
