#pragma once
// Registry<T>: the enabled, active components of one kind, so the Renderer walks a flat list each frame
// instead of searching the scenes. A component joins in OnEnable and leaves in OnDisable (and at the latest
// when it is destroyed); removal swaps with the last entry, so the list's order is not creation order.

#include <vector>

namespace engine {

template <class T>
class Registry {
  public:
    // The member a registered component keeps: its slot in the list, −1 while not listed.
    struct Slot {
        int index = -1;
        Slot() = default;
        Slot(const Slot&) {}  // a copy (Instantiate) is not listed until its own OnEnable
        Slot& operator=(const Slot&) { return *this; }
    };

    static void Add(T* item, Slot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<int>(items().size());
        items().push_back(item);
    }
    static void Remove(Slot& slot) {
        if (slot.index < 0) return;
        std::vector<T*>& list = items();
        T* last = list.back();
        list[static_cast<size_t>(slot.index)] = last;
        last->registrySlot().index = slot.index;
        list.pop_back();
        slot.index = -1;
    }
    static std::vector<T*>& items() {
        // Room for a race's worth up front: an animal that wakes for the first time allocates nothing.
        static std::vector<T*> list = [] {
            std::vector<T*> made;
            made.reserve(1024);
            return made;
        }();
        return list;
    }
};

}  // namespace engine
