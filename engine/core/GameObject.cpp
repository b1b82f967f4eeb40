/*
 * Keeps an object's active flags, layer and component list in step with the World. A flag change
 * first spreads down the transform tree and relists registered components; only then is the World
 * asked to activate or deactivate the subtree. Templates skip the World calls, here and when a
 * component is attached.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, Scene* scene)
    : world_(&world), name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

namespace {
thread_local uint64_t g_layerChanges = 0;
}

uint64_t GameObject::layerChanges() {
    return g_layerChanges;
}

void GameObject::SetLayer(int layer) {
    // Counts even a call that changes nothing; a layer of 40 is stored as 31.
    ++g_layerChanges;
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent the subtree was inactive before and still is, so the World has
    // nothing to run.
    if (isTemplate() || !parentActive) return;
    if (active)
        world_->ActivateHierarchy(this);
    else
        world_->DeactivateHierarchy(this);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_ ? transform_->parent() : nullptr;
    bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active != activeInHierarchy_) SetActiveInHierarchy(active);
}

void GameObject::SetActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    if (!isTemplate())
        for (auto& c : components_)
            if (c->registered_) world_->Relist(c.get());
    // A child that is inactive itself stays inactive in the hierarchy, and so does all below it.
    for (Transform* child : transform_->children())
        if (child->gameObject()->activeSelf_) child->gameObject()->SetActiveInHierarchy(active);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    components_.push_back(std::move(component));
    // A remembered null for this type would otherwise hide the new component from GetComponent.
    ForgetLookups();
    if (auto* t = dynamic_cast<Transform*>(c); t && !transform_) transform_ = t;
    c->BindTo(this);
    if (isTemplate()) return c;
    world_->Register(c);
    if (activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled or destroyed the component, so both are checked after it.
        if (c->enabled_ && !c->IsDestroyed()) world_->EnableComponent(c);
    }
    return c;
}

}  // namespace engine
