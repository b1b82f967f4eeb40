/*
 * Flattens the active canvases into one depth-first list, where a parent comes before its children
 * and each subtree is one contiguous run. Refresh rebuilds the list when the interface's change
 * stamp differs from the one it was built at; Place then walks it once, so a parent's result is
 * ready when its children need it. Call Refresh before Place, and Place before reading placements
 * or groups, because a rebuild does not update those two arrays.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

template <class T>
void NoteFirst(T*& slot, Component* c) {
    // The first live component of a type keeps the slot; a destroyed one is passed over, so a
    // later one can still fill it.
    if (slot) return;
    if (auto* typed = dynamic_cast<T*>(c); typed && !typed->IsDestroyed()) slot = typed;
}

}  // namespace

void UiTree::Invalidate() {
    builtAt_ = 0;
    nodes_.clear();
    parts_.clear();
    roots_.clear();
    layouts_.clear();
}

void UiTree::Refresh() {
    const uint64_t now = UiChanges::tree();
    if (builtAt_ == now) return;
    Invalidate();
    // Must follow Invalidate, which zeroes it. The stamp was read before the walk, so a change
    // counted during the walk causes another build next time.
    builtAt_ = now;
    ++build_;
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        roots_.push_back({canvas, static_cast<uint32_t>(nodes_.size())});
        Add(*canvas->gameObject(), -1);
    }
}

void UiTree::Add(GameObject& object, int32_t parent) {
    const auto index = static_cast<uint32_t>(nodes_.size());
    // Re-parenting, re-ordering or destroying anything the tree holds must count as a change of it.
    object.transform()->SetWatched(true);
    Node node;
    node.object = &object;
    node.parent = parent;
    node.partsBegin = static_cast<uint32_t>(parts_.size());
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        NoteFirst(node.rect, c);
        NoteFirst(node.group, c);
        NoteFirst(node.button, c);
        NoteFirst(node.field, c);
        NoteFirst(node.layout, c);
        if (auto* graphic = dynamic_cast<Graphic*>(c))
            parts_.push_back({graphic, dynamic_cast<Text*>(graphic), nullptr});
        else if (auto* control = dynamic_cast<Selectable*>(c))
            parts_.push_back({nullptr, nullptr, control});
    }
    // Closed before the children are added: their parts go into the same array and would otherwise
    // fall into this node's range.
    node.partsEnd = static_cast<uint32_t>(parts_.size());
    if (node.layout) layouts_.push_back(index);
    nodes_.push_back(node);
    for (Transform* child : object.transform()->children())
        if (child->gameObject()->activeSelf()) Add(*child->gameObject(), static_cast<int32_t>(index));
    // Goes through the index because the recursion may have reallocated nodes_. A root with two
    // leaf children gives nodes 0, 1 and 2 the ends 3, 2 and 3.
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
}

void UiTree::Place() {
    placements_.resize(nodes_.size());
    groups_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        if (node.parent < 0) {
            // A root canvas covers the screen, unless it sits in a rectangle of its own; canvas groups above
            // it still count.
            const Transform* above = node.object->transform()->parent();
            placements_[i] = !node.rect ? RectTransform::Placement{}
                             : above    ? node.rect->placement()
                                        : node.rect->PlaceOnScreen();
            groups_[i] = CanvasGroup::Combine(above ? CanvasGroup::Resolve(above) : CanvasGroup::Effective{},
                                              node.group);
            continue;
        }
        const auto parent = static_cast<size_t>(node.parent);
        // Without a rectangle the node takes over its parent's placement and so hands it on to its
        // own children.
        placements_[i] = node.rect ? node.rect->PlaceIn(placements_[parent]) : placements_[parent];
        groups_[i] = CanvasGroup::Combine(groups_[parent], node.group);
    }
}

}  // namespace engine::ui
