/*
 * Holds the screen size, pixel ratio and safe area that all canvases share, and turns them into
 * canvas units. The setters take new values from outside and report changes through UiChanges,
 * while scale, size and root rectangle are worked out afresh on each call. Canvases add and remove
 * themselves as they are enabled and disabled, and ActiveRootCanvases turns that list into the
 * draw order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

namespace {

// Equal to the reference resolution, so the scale is 1 until a real size arrives.
glm::ivec2 g_screen{1080, 1920};
float g_pixelsPerPoint = 1.0f;
glm::vec4 g_safeArea{0.0f};          // points: top, right, bottom, left
std::vector<Ref<Canvas>> g_enabled;  // in the order they were enabled
std::vector<Canvas*> g_drawOrder;

// Also drops entries whose canvas no longer exists.
void Forget(Canvas* canvas) {
    std::erase_if(g_enabled, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

}  // namespace

// A 1920 x 1080 window at ratio 1 gives min(1.78, max(0.5625, 0.3)) = 0.5625, a canvas about 3413
// x 1920 units. At ratio 2, a 1000 x 400 window gives min(0.93, max(0.21, 0.6)) = 0.6, so the
// floor keeps things readable and the canvas is only 667 units high. The outer minimum means a
// canvas is never narrower than 1080 units, apart from rounding.
float Canvas::ScaleFor(int w, int h) {
    if (w <= 0 || h <= 0) return 1.0f;
    return std::min(
        static_cast<float>(w) / kReferenceResolution.x,
        std::max(static_cast<float>(h) / kReferenceResolution.y, kMinPointsPerUnit * g_pixelsPerPoint));
}

void Canvas::SetPixelsPerPoint(float ratio) {
    if (ratio > 0.0f && ratio != g_pixelsPerPoint) {
        // Everything laid out in canvas units moves: the same as a new screen size.
        g_pixelsPerPoint = ratio;
        UiChanges::SizesChanged();
    }
}

float Canvas::pixelsPerPoint() {
    return g_pixelsPerPoint;
}

void Canvas::SetSafeAreaInsets(glm::vec4 insets) {
    // Negative insets would make the root rectangle larger than the screen.
    insets = glm::max(insets, glm::vec4(0.0f));
    if (insets == g_safeArea) return;
    g_safeArea = insets;
    UiChanges::SizesChanged();
}

glm::vec4 Canvas::safeAreaInsets() {
    return g_safeArea;
}

void Canvas::SetKeepsToSafeArea(bool on) {
    if (on == keepsToSafeArea_) return;
    keepsToSafeArea_ = on;
    UiChanges::SizesChanged();
}

glm::vec4 Canvas::rootRect() const {
    const glm::vec2 screen = size();
    if (!keepsToSafeArea_ || g_safeArea == glm::vec4(0.0f)) return {0.0f, 0.0f, screen.x, screen.y};
    // Points to canvas units.
    const glm::vec4 units = g_safeArea * (g_pixelsPerPoint / scaleFactor());
    // Insets run top, right, bottom, left in x, y, z, w. Each is capped at a quarter of its side,
    // so at least half the width and height remain. With ratio 3 and scale 1, a 40-point top inset
    // is 120 units.
    const float top = std::min(units.x, screen.y * 0.25f), right = std::min(units.y, screen.x * 0.25f);
    const float bottom = std::min(units.z, screen.y * 0.25f), left = std::min(units.w, screen.x * 0.25f);
    return {left, bottom, screen.x - left - right, screen.y - top - bottom};
}

glm::vec2 Canvas::SizeFor(int w, int h) {
    if (w <= 0 || h <= 0) return kReferenceResolution;
    float s = ScaleFor(w, h);
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

void Canvas::SetScreenSize(int w, int h) {
    // An empty size is ignored and the last usable one stays.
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
    // Removing the old entry first keeps each canvas listed once and moves a re-enabled one behind
    // others of equal order.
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
        Transform* parent = c->transform()->parent();
        // The search starts at the parent so that the canvas does not find itself.
        if (parent && parent->gameObject()->GetComponentInParent<Canvas>())
            continue;  // nested: part of its root
        g_drawOrder.push_back(c);
    }
    // Insertion sort: stable, and no scratch buffer for a handful of canvases each frame.
    for (size_t i = 1; i < g_drawOrder.size(); ++i)
        for (size_t j = i; j > 0 && g_drawOrder[j - 1]->sortingOrder_ > g_drawOrder[j]->sortingOrder_; --j)
            std::swap(g_drawOrder[j - 1], g_drawOrder[j]);
    // The strict comparison above never swaps equal orders: A(1), B(0), C(1) becomes B, A, C. The
    // caller gets the shared list itself, not a copy.
    return g_drawOrder;
}

}  // namespace engine::ui
