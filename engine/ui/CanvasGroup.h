#pragma once
// CanvasGroup: visibility and pointer handling of a whole subtree. Down the tree the alphas multiply and the
// interactable and blocks-raycasts flags AND together, up to a group that ignores its parents' groups.

#include "engine/core/Component.h"
#include "engine/ui/UiChanges.h"

namespace engine::ui {

class CanvasGroup : public Behaviour<CanvasGroup> {
  public:
    // What the groups above an element (its own object included) add up to.
    struct Effective {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float alpha() const { return alpha_; }
    // A fade changes only what is drawn, which the interface works out whenever it draws.
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { UiChanges::SetTreeState(interactable_, interactable); }
    // Off: the pointer passes through this subtree to whatever lies below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { UiChanges::SetTreeState(blocksRaycasts_, blocks); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { UiChanges::SetTreeState(ignoreParentGroups_, ignore); }

    // Combines the enabled groups on `t` and its parents.
    static Effective Resolve(const Transform* t);
    // One level of the walk down a tree: the effective state of an object under `parent`.
    static Effective Combine(const Effective& parent, const GameObject& object);
    // The same with the object's group already found (null: none).
    static Effective Combine(const Effective& parent, const CanvasGroup* group);

    void OnEnable() override { UiChanges::ComponentChanged(*this); }
    void OnDisable() override { UiChanges::ComponentChanged(*this); }
    void OnDestroy() override { UiChanges::ComponentChanged(*this); }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
