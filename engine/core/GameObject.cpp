#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, Scene* scene)
    : world_(&world), name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool GameObject::activeInHierarchy() const {
    if (!transform_) return true;
    if (activeCacheGeneration_ == hierarchyGeneration_) return activeInHierarchyCache_;
    const Transform* parent = transform_->parent();
    activeInHierarchyCache_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeCacheGeneration_ = hierarchyGeneration_;
    return activeInHierarchyCache_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = active;
    HierarchyChanged();
    if (isTemplate() || !parentActive) return;
    if (active)
        world_->ActivateHierarchy(this);
    else
        world_->DeactivateHierarchy(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (auto* t = dynamic_cast<Transform*>(c); t && !transform_) transform_ = t;
    if (isTemplate()) return c;
    world_->Register(c);
    if (activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->IsDestroyed()) world_->EnableComponent(c);
    }
    return c;
}

}  // namespace engine
