#pragma once
// LayoutRebuilder: rebuilds the layouts of a rectangle's subtree now, outer layouts first: an outer layout
// sizes its children from their preferred sizes (measured on demand), then each inner one fills its new
// rectangle.

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine::ui
