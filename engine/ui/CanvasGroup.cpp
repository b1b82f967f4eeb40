/*
 * Works out the alpha and flags that groups give an object, in two directions: Resolve climbs from
 * the object to the root, while Combine takes one step down from a parent's result. Disabled
 * groups count for nothing in either.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

CanvasGroup::Effective CanvasGroup::Resolve(const Transform* t) {
    Effective e;
    for (; t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
        // Leaves only after this group's own values are in: 0.5 here under a parent's 0.5 stays
        // 0.5, not 0.25.
        if (g->ignoreParentGroups_) break;
    }
    return e;
}

CanvasGroup::Effective CanvasGroup::Combine(const Effective& parent, const GameObject& object) {
    return Combine(parent, object.GetComponent<CanvasGroup>());
}

CanvasGroup::Effective CanvasGroup::Combine(const Effective& parent, const CanvasGroup* g) {
    if (!g || !g->enabled()) return parent;
    Effective base = g->ignoreParentGroups_ ? Effective{} : parent;
    return {base.alpha * g->alpha_, base.interactable && g->interactable_,
            base.blocksRaycasts && g->blocksRaycasts_};
}

}  // namespace engine::ui
