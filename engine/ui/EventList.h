#pragma once
// EventList<Args...>: the callbacks a designer binds to a control ("onClick calls NamePanel.Confirm"). An
// entry bound to a target object holds a Ref to it: when a UI template is instantiated, the copy's entries
// point at the copied targets (Instantiate remaps Refs), and an entry whose target has been destroyed is
// skipped. Plain lambdas are allowed too; they are copied as they are.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::ui {

template <class... Args>
class EventList {
  public:
    void AddListener(std::function<void(Args...)> callback) {
        auto call = [cb = std::move(callback)](Object*, Args... args) { cb(args...); };
        entries_.push_back({Ref<Object>(), false, std::make_shared<const Call>(std::move(call))});
    }
    // Bound to `target`: `onClick.AddListener(panel, [](NamePanel& p) { p.Confirm(); })`.
    template <class T, class F>
    void AddListener(T* target, F callback) {
        auto call = [cb = std::move(callback)](Object* object, Args... args) {
            cb(*static_cast<T*>(object), args...);
        };
        entries_.push_back({Ref<Object>(target), true, std::make_shared<const Call>(std::move(call))});
    }
    // Bound to a member function: `onClick.AddListener(panel, &NamePanel::Confirm)`.
    template <class T, class R, class... Params>
    void AddListener(T* target, R (T::*method)(Params...)) {
        AddListener(target, [method](T& t, Args... args) { (t.*method)(args...); });
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    // Calls each entry in the order added. Entries added meanwhile wait for the next Invoke; an entry whose
    // target is gone is skipped.
    void Invoke(Args... args) const {
        size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            std::shared_ptr<const Call> call = entries_[i].call;  // survives the list changing under it
            Object* target = entries_[i].target.Get();
            if (entries_[i].bound && !target) continue;
            (*call)(target, args...);
        }
    }

  private:
    using Call = std::function<void(Object*, Args...)>;
    struct Entry {
        Ref<Object> target;
        bool bound;
        std::shared_ptr<const Call> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine::ui
