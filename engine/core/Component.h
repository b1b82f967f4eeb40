#pragma once
// Component: the base of every behaviour attached to a GameObject. The World calls its hooks in the order of
// docs/frame-order.md. Derive from Behaviour<Derived> (not from Component directly) so Instantiate can copy
// it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

class Component : public Object {
  public:
    Component() = default;
    // A copy belongs to no object until Instantiate attaches it; its hooks have not run. It pauses the frame
    // hooks the original pauses.
    Component(const Component& other)
        : Object(other), enabled_(other.enabled_), pausedHooks_(other.pausedHooks_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Created: when added to an active object, or when its object first becomes active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Before the component's first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Every fixed step on game time, before the physics step.
    virtual void FixedUpdate() {}
    // Trigger contacts, delivered to every component of the object, enabled or not.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}

    // Copies this component, fields and all (Behaviour<Derived> implements it).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // The per-frame hooks a component's class overrides: the World skips the others without touching the
    // component's object (Behaviour<Derived> works them out at compile time).
    enum FrameHook : unsigned {
        kUpdateHook = 1u,
        kLateUpdateHook = 2u,
        kFixedUpdateHook = 4u,
        kAllHooks = 7u
    };
    virtual unsigned frameHooks() const { return kAllHooks; }
    // The size of the whole object, its class's own members included (Behaviour<Derived> knows it).
    virtual size_t objectSize() const { return sizeof(Component); }
    // The bytes at the start of the object that its frame hooks read: the whole object, unless its class
    // keeps what the frame reads at its start and says so.
    virtual size_t frameReadSize() const { return objectSize(); }
    // frameReadSize(), read when the World registers the finished component: the frame's walk asks the
    // memory ahead for those lines.
    size_t registeredSize() const { return registeredSize_; }
    // Asks the memory ahead (PrefetchLines) for what this component's frame hooks read outside itself and its
    // transform. The frame's walk calls it twice before the component's turn: step 0 for the objects its own
    // fields point to, step 1 (two components later) for what those objects point to, which step 0 asked
    // for. It reads only what an earlier step asked for and changes nothing.
    virtual void PrefetchFrameReads(int /*step*/) const {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Frame hooks (FrameHook bits) the component has nothing to do in for a while: it stays enabled, and its
    // OnEnable and OnDisable do not run, but the frame does not call those hooks until it asks for them
    // again. Asked for again during a frame's walk, a hook runs in that walk if its turn is still to come.
    void PauseFrameHooks(unsigned hooks);
    void ResumeFrameHooks(unsigned hooks);
    unsigned pausedFrameHooks() const { return pausedHooks_; }
    bool isActiveAndEnabled() const;

    GameObject* gameObject() const { return gameObject_; }
    // The object's transform, kept beside gameObject_: a component reads its transform without reading its
    // object.
    Transform* transform() const { return transform_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class World;
    friend class GameObject;

    // Attaches to `owner`, whose transform is set: the component's object and transform are set together.
    void BindTo(GameObject* owner);

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // gameObject_'s, set with it
    uint32_t registeredSize_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableHookActive_ = false;    // OnEnable ran and OnDisable has not since
    unsigned frameHooks_ = kAllHooks;  // frameHooks(), read when the World registers the finished component
    bool destroyQueued_ = false;
    bool registered_ = false;   // known to the World's frame lists: on a scene object, not destroyed
    unsigned listedHooks_ = 0;  // the frame hooks whose World list holds it now
    unsigned pausedHooks_ = 0;  // PauseFrameHooks: not listed for these while they are paused
    uint64_t runOrder_ = 0;     // when the World registered it: its frame hooks run in this order
    int unstartedSlot_ = -1;    // index in the World's list of components that have not started
};

// Behaviour<Derived, Base>: the CRTP helper every concrete component derives from. It copies the component
// with its copy constructor; Refs inside are remapped by Instantiate. Base lets a component extend another.
template <class Derived, class Base = Component>
class Behaviour : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    size_t objectSize() const override { return sizeof(Derived); }
    unsigned frameHooks() const override {
        // A hook that no class between Component and Derived overrides still has Component's own type.
        using Empty = void (Component::*)();
        unsigned hooks = 0;
        if (!std::is_same_v<decltype(&Derived::Update), Empty>) hooks |= Component::kUpdateHook;
        if (!std::is_same_v<decltype(&Derived::LateUpdate), Empty>) hooks |= Component::kLateUpdateHook;
        if (!std::is_same_v<decltype(&Derived::FixedUpdate), Empty>) hooks |= Component::kFixedUpdateHook;
        return hooks;
    }
};

}  // namespace engine

// The template members are defined in GameObject.h, which every user of components includes.
