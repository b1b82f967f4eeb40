#pragma once
// Canvas: the root of an interface tree. The 1080 x 1920 reference resolution is scaled uniformly to the
// window with s = min(drawableW / 1080, drawableH / 1920); the canvas then spans (drawableW / s, drawableH /
// s) canvas units with its origin at the bottom left. The input layer converts pointer positions by the same
// rule.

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

    float scaleFactor() const;
    // Width and height of the canvas in canvas units.
    glm::vec2 size() const;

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
};

}  // namespace engine::ui
