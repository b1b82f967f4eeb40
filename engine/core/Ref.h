#pragma once
// Ref<T>: a weak handle to a game object or component. It reads null once its target is destroyed, which is
// how game code asks "set and not destroyed". Never keep a raw pointer across frames; keep a Ref.
//
// While Instantiate copies a hierarchy, every Ref copied into the new components is noted, and afterwards
// each one that points inside the original hierarchy is re-pointed at the matching object of the copy.
//
// Copying, moving, comparing and destroying a Ref need T only declared: a Ref made from a T* remembers how to
// re-point itself at a copy of its target (a function made where T is complete), so a header may hold Refs to
// classes it only declares.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"

namespace engine {

namespace detail {

// Active only while World::Instantiate copies components.
struct CloneContext {
    struct Pending {
        void* ref;
        void (*rebind)(void* ref, Object* target);
        const Object* source;
    };
    std::unordered_map<const Object*, Object*> copies;  // original -> copy
    std::vector<Pending> pending;

    static CloneContext* active;
};

}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = target;
            life_ = AsObject(target)->life();
            rebind_ = &Rebind;
        }
    }
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_), rebind_(other.rebind_) { NoteCopy(); }
    Ref(Ref&& other) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const { return life_.alive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Asks the memory ahead for what Get() reads and for the target's first `bytes` (see Prefetch.h): the
    // target itself is not read, so a Ref whose target is gone asks for nothing worse than stale lines.
    void Prefetch(size_t bytes) const {
        life_.Prefetch();
        if (ptr_) PrefetchLines(ptr_, 0, bytes);
    }
    void Reset() {
        ptr_ = nullptr;
        life_ = {};
        rebind_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    template <class U>
    friend class Ref;

    static const Object* AsObject(const T* p) {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from engine::Object");
        return static_cast<const Object*>(p);
    }
    static void Rebind(void* self, Object* target) {
        auto* ref = static_cast<Ref*>(self);
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return;
        ref->ptr_ = typed;
        ref->life_ = target->life();
    }
    // The source is read from the life, which knows the target's Object while it lives: no cast from T.
    void NoteCopy() {
        if (detail::CloneContext::active && Get())
            detail::CloneContext::active->pending.push_back({this, rebind_, life_.object()});
    }

    T* ptr_ = nullptr;
    LifeHandle life_;
    void (*rebind_)(void* self, Object* target) = nullptr;  // set with ptr_ where T is complete
};

}  // namespace engine
