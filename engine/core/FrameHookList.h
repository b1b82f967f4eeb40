#pragma once
// FrameHookList: the components that run one frame hook (Update, LateUpdate or FixedUpdate) now, in the order
// the World registered them. The World keeps one list per hook and lists a component while it has started, is
// enabled and its object is active in the hierarchy, so a frame walks only what runs: a sleeping field of
// animals or a hidden panel costs the frame nothing.
//
// A walk runs what a walk of every component in order, checking each as it comes, would run: a component
// listed during the walk runs in it when it comes after the one running now, and one unlisted before its turn
// is skipped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class FrameHookList {
  public:
    // `order` is the component's registration order: unique, and the same for every call about it.
    void Add(Component* component, uint64_t order);
    void Remove(Component* component, uint64_t order);
    // Calls fn(component) for every listed component in order. Walks of one list do not nest.
    template <class Fn>
    void ForEach(Fn&& fn);
    // Components listed now.
    size_t size() const { return entries_.size() - holes_ + added_.size(); }

  private:
    struct Entry {
        uint64_t order;
        Component* component;  // null: unlisted, a hole until the next Settle
    };
    // Merges the entries added since into entries_ and drops the holes. Never during a walk.
    void Settle();

    std::vector<Entry> entries_;  // sorted by order
    std::vector<Entry>
        added_;  // listed since the last Settle (during a walk, or before an older one), sorted
    std::vector<Entry> merged_;  // Settle's scratch, kept for its storage
    size_t holes_ = 0;
    bool walking_ = false;
    // During a walk: the order of the component running, and the first entry of added_ after it.
    uint64_t runningOrder_ = 0;
    size_t nextAdded_ = 0;
};

template <class Fn>
void FrameHookList::ForEach(Fn&& fn) {
    Settle();
    struct Walk {
        explicit Walk(bool& walking) : walking_(walking) { walking_ = true; }
        ~Walk() { walking_ = false; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        bool& walking_;
    } walk(walking_);
    runningOrder_ = 0;
    nextAdded_ = 0;
    // entries_ neither grows nor moves during the walk: what is listed meanwhile goes to added_.
    const size_t count = entries_.size();
    size_t next = 0;
    for (;;) {
        while (next < count && !entries_[next].component)
            ++next;
        Entry entry;
        if (nextAdded_ < added_.size() && (next == count || added_[nextAdded_].order < entries_[next].order))
            entry = added_[nextAdded_++];
        else if (next < count)
            entry = entries_[next++];
        else
            break;
        runningOrder_ = entry.order;
        fn(entry.component);
    }
}

}  // namespace engine
