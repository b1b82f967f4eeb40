#pragma once
// UiChanges: what the interface must redo after something in it changed. The toolkit's setters raise these
// counters only when a value really changes, and UiSystem compares them with what it saw last:
// - the tree: which objects and components the interface's walk visits and in what order (an element's
//   activity, a component enabled, added or destroyed, a new parent or sibling order), and what a control's
//   state and the hit test depend on besides placement (canvas groups' interactable and blocks-raycasts
//   flags, a control's interactable flag, a graphic's raycast target, a canvas's sorting order);
// - the sizes: what a layout measures (rectangles' anchors, pivots and size deltas, a text's content and
//   font size, the canvas size).
// A move (a tween of a position, scale or rotation) or a fade raises neither: it changes only what is drawn
// and what the pointer hits, and UiSystem places every element again each time it draws or hit-tests.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine::ui {

class UiChanges {
  public:
    static uint64_t tree() { return tree_ + Transform::watchedHierarchyChanges(); }
    static uint64_t sizes() { return sizes_; }
    static void TreeChanged() { ++tree_; }
    static void SizesChanged() { ++sizes_; }
    // An interface component was enabled, disabled or destroyed. Its transform is watched from then on, so
    // that re-parenting or re-ordering it counts as a change of the tree.
    static void ComponentChanged(Component& component) {
        ++tree_;
        if (Transform* t = component.transform()) t->SetWatched(true);
    }

    // Assigns `value` to `field`, counting a change of the sizes when it differs.
    template <class T>
    static void SetSize(T& field, const T& value) {
        if (field == value) return;
        field = value;
        ++sizes_;
    }
    // Assigns `value` to `field`, counting a change of the tree when it differs.
    template <class T>
    static void SetTreeState(T& field, const T& value) {
        if (field == value) return;
        field = value;
        ++tree_;
    }

  private:
    static inline uint64_t tree_ = 1;
    static inline uint64_t sizes_ = 1;
};

}  // namespace engine::ui
