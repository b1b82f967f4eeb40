/*
 * Walks a Transform subtree, parent before children, and rebuilds each enabled VerticalLayoutGroup
 * on the way.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

void RebuildTopDown(Transform& t) {
    if (auto* layout = t.gameObject()->GetComponent<VerticalLayoutGroup>(); layout && layout->enabled())
        layout->ForceRebuildImmediate();
    // A child whose own active flag is off is skipped with its whole subtree; the root is visited
    // without that check.
    for (Transform* child : t.children())
        if (child->gameObject()->activeSelf()) RebuildTopDown(*child);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) RebuildTopDown(*root->transform());
}

}  // namespace engine::ui
