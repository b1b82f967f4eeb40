#pragma once
// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and an ordered list of
// components. Objects are created, copied and destroyed through the World (World.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Transform;
class World;
struct Scene;

class GameObject final : public Object {
  public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts the layer changes of every object (on this thread): who keeps what a layer decides can tell that
    // it still holds without reading the object.
    static uint64_t layerChanges();

    bool activeSelf() const { return activeSelf_; }
    // Itself and every parent active (kept up to date as flags and parents change, so asking costs nothing).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake on first activation, then OnEnable / OnDisable across the subtree.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // A template lives outside every scene; no hook runs on it.
    bool isTemplate() const { return scene_ == nullptr; }

    // Adds a component; Awake and OnEnable run at once when the object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // The first component that is a T. The last few answers are remembered until the list of components
    // changes, so a lookup made every frame costs a comparison, not a cast down each component.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its children depth first; inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name, Scene* scene);
    Component* AttachComponent(std::unique_ptr<Component> component);
    // After this object's active flag or parent changed: brings activeInHierarchy up to date for it and the
    // part of its subtree that follows it, and tells the World which components now run their frame hooks.
    void RefreshActiveInHierarchy();
    void SetActiveInHierarchy(bool active);
    template <class T>
    T* FindComponent() const;
    // Forgets the remembered GetComponent answers (the list of components changed).
    void ForgetLookups() const { lookups_ = {}; }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t slot_ = 0;  // index in the World's object list

    // GetComponent's remembered answers: the type asked for (detail::kComponentType<T>) and the component
    // found, as a T* (null when there is none); replaced in turn.
    struct Lookup {
        const void* type = nullptr;
        void* found = nullptr;
    };
    static constexpr size_t kLookups = 4;
    struct Lookups {
        Lookup entries[kLookups];
        unsigned next = 0;
    };
    mutable Lookups lookups_;
};

namespace detail {
// One address per component type: the key of GameObject's remembered lookups.
template <class T>
inline constexpr char kComponentType = 0;
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    const void* type = &detail::kComponentType<T>;
    for (const Lookup& lookup : lookups_.entries)
        if (lookup.type == type) return static_cast<T*>(lookup.found);
    T* found = FindComponent<T>();
    lookups_.entries[lookups_.next] = {type, found};
    lookups_.next = (lookups_.next + 1) % kLookups;
    return found;
}

template <class T>
T* GameObject::FindComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children())
        if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf_) return out;
    for (T* c : GetComponents<T>())
        out.push_back(c);
    for (Transform* child : transform_->children())
        for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(c);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
