#pragma once
// Canvas: the root of an interface tree. The 1080 x 1920 reference resolution is scaled uniformly to the
// window with s = min(drawableW / 1080, max(drawableH / 1920, 0.3 × pixels per point)) (engine/input's
// CanvasMetrics tells why); the canvas then spans (drawableW / s, drawableH / s) canvas units with its origin
// at the bottom left. The input layer converts pointer positions by the same rule.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

class Canvas : public Behaviour<Canvas> {
  public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    // Canvas units per drawable pixel is 1 / ScaleFor(w, h).
    static float ScaleFor(int drawableW, int drawableH);
    static glm::vec2 SizeFor(int drawableW, int drawableH);
    // Set by UiSystem::Update from the drawable size; until the first update the reference resolution.
    static void SetScreenSize(int drawableW, int drawableH);
    static glm::ivec2 screenSize();
    // Drawable pixels per point (CSS pixel, window unit): 1 until the App says otherwise.
    static void SetPixelsPerPoint(float ratio);
    static float pixelsPerPoint();
    // The least points per canvas unit (as CanvasMetrics::kMinPointsPerUnit).
    static constexpr float kMinPointsPerUnit = 0.3f;

    float scaleFactor() const;
    // Width and height of the canvas in canvas units.
    glm::vec2 size() const;

    // The screen's safe area: points (CSS pixels) at the top, right, bottom and left that a notch, rounded
    // corners or a home indicator may cover (0 until the platform says otherwise).
    static void SetSafeAreaInsets(glm::vec4 topRightBottomLeftPoints);
    static glm::vec4 safeAreaInsets();
    // A canvas that keeps to the safe area lays its children out in the screen less the insets.
    bool keepsToSafeArea() const { return keepsToSafeArea_; }
    void SetKeepsToSafeArea(bool on);
    // The canvas's own rectangle in canvas units: the whole screen, or the safe area (x, y from the bottom
    // left, then width and height).
    glm::vec4 rootRect() const;

    // Canvases draw in ascending order; equal orders keep the order they were enabled in.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { UiChanges::SetTreeState(sortingOrder_, order); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Root canvases that are active and enabled, in draw order. Rebuilt by the call; valid until the next.
    static const std::vector<Canvas*>& ActiveRootCanvases();

  private:
    int sortingOrder_ = 0;
    bool keepsToSafeArea_ = false;
};

}  // namespace engine::ui
