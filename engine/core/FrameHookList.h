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
    // A component that has this hook was created (Join) or destroyed (Leave), listed or not: the list makes
    // room for every member when one joins, so listing and unlisting never allocate during frames.
    void Join();
    void Leave() { --members_; }
    // Components listed now.
    size_t size() const { return entries_.size() - holes_ + listed_.entries.size() + ahead_.entries.size(); }

  private:
    struct Entry {
        uint64_t order;
        Component* component;  // null: unlisted, a hole until the next Settle
    };
    // Entries kept in order only once that is needed, so that thousands listed at once cost no more than a
    // sort.
    struct Batch {
        std::vector<Entry> entries;
        bool sorted = true;
        void Push(const Entry& entry);
        void Sort();
        // Erases the entry; its index, or npos when it is not there.
        size_t Erase(Component* component, uint64_t order);
    };
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Merges the entries listed since into entries_ and drops the holes. Never during a walk.
    void Settle();
    // During a walk: the next listed entry after the running one that comes before `order`, if any.
    bool NextAheadBefore(uint64_t order);
    // Asks the memory for what the components a few entries on will read (themselves and their transforms,
    // then what they point to: Component::PrefetchFrameReads), so that a walk over thousands of objects no
    // cache holds waits for one at a time less often.
    void PrefetchAhead(size_t next) const;

    std::vector<Entry> entries_;  // sorted by order
    Batch listed_;                // listed since the last Settle, to merge into entries_ at the next
    Batch ahead_;                 // listed during the walk after the running one: the walk runs them too
    std::vector<Entry> merged_;   // Settle's scratch, kept for its storage
    size_t members_ = 0;
    size_t holes_ = 0;
    bool walking_ = false;
    // During a walk: the order of the component running, and the first entry of ahead_ not yet run.
    uint64_t runningOrder_ = 0;
    size_t nextAhead_ = 0;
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
    nextAhead_ = 0;
    // entries_ neither grows nor moves during the walk: what is listed meanwhile goes to listed_ or ahead_.
    const size_t count = entries_.size();
    size_t next = 0;
    for (;;) {
        while (next < count && !entries_[next].component)
            ++next;
        Entry entry;
        if (NextAheadBefore(next < count ? entries_[next].order : UINT64_MAX))
            entry = ahead_.entries[nextAhead_++];
        else if (next < count) {
            PrefetchAhead(next);
            entry = entries_[next++];
        } else
            break;
        runningOrder_ = entry.order;
        fn(entry.component);
    }
}

}  // namespace engine
