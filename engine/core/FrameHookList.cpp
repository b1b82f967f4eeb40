#include "engine/core/FrameHookList.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

bool EarlierEntry(const auto& a, const auto& b) {
    return a.order < b.order;
}
bool EntryBefore(const auto& entry, uint64_t order) {
    return entry.order < order;
}

// How far ahead of the walk a component's first lines, then the rest of it and its transform's and what its
// fields point to, then what those point to, are asked for: far enough for the memory to answer while the
// components in between run.
constexpr size_t kComponentAhead = 8;
constexpr size_t kRestAhead = 4;
constexpr size_t kFurtherAhead = 2;
constexpr size_t kFirstLines = 128;
constexpr size_t kMostLines = 640;  // of a component: the largest hold cold data at their end
// A transform's fields that a read of its world pose touches, from its parent to its end.
constexpr size_t kTransformReadFrom = 128;

}  // namespace

void FrameHookList::PrefetchAhead(size_t next) const {
    const size_t count = entries_.size();
    if (next + kComponentAhead < count)
        if (const Component* c = entries_[next + kComponentAhead].component) PrefetchLines(c, 0, kFirstLines);
    if (next + kRestAhead < count)
        if (const Component* c = entries_[next + kRestAhead].component) {
            PrefetchLines(c, kFirstLines, std::min<size_t>(c->registeredSize(), kMostLines));
            if (const Transform* t = c->transform()) PrefetchLines(t, kTransformReadFrom, sizeof(Transform));
            c->PrefetchFrameReads(0);
        }
    if (next + kFurtherAhead < count)
        if (const Component* c = entries_[next + kFurtherAhead].component) c->PrefetchFrameReads(1);
}

void FrameHookList::Batch::Push(const Entry& entry) {
    if (!entries.empty() && entries.back().order > entry.order) sorted = false;
    entries.push_back(entry);
}

void FrameHookList::Batch::Sort() {
    if (!sorted) std::sort(entries.begin(), entries.end(), EarlierEntry<Entry, Entry>);
    sorted = true;
}

size_t FrameHookList::Batch::Erase(Component* component, uint64_t order) {
    Sort();
    auto at = std::lower_bound(entries.begin(), entries.end(), order, EntryBefore<Entry>);
    if (at == entries.end() || at->order != order || at->component != component) return npos;
    size_t index = static_cast<size_t>(at - entries.begin());
    entries.erase(at);
    return index;
}

void FrameHookList::Add(Component* component, uint64_t order) {
    if (!walking_) {
        // The common case, a component that starts for the first time, comes after everything listed.
        if (listed_.entries.empty() && (entries_.empty() || entries_.back().order < order))
            entries_.push_back({order, component});
        else
            listed_.Push({order, component});
        return;
    }
    // One that comes before the running one (or is the running one) waits for the next walk.
    if (order <= runningOrder_)
        listed_.Push({order, component});
    else
        ahead_.Push({order, component});
}

void FrameHookList::Join() {
    ++members_;
    // Every buffer holds at most one entry per member; grown by doubling, creation stays cheap.
    for (std::vector<Entry>* buffer : {&entries_, &listed_.entries, &ahead_.entries, &merged_})
        if (buffer->capacity() < members_) buffer->reserve(std::max(members_, 2 * buffer->capacity()));
}

void FrameHookList::Remove(Component* component, uint64_t order) {
    auto listed = std::lower_bound(entries_.begin(), entries_.end(), order, EntryBefore<Entry>);
    if (listed != entries_.end() && listed->order == order && listed->component == component) {
        listed->component = nullptr;
        ++holes_;
        return;
    }
    if (listed_.Erase(component, order) != npos) return;
    // Sorting ahead_ keeps the entries already run first: they all come before the rest.
    size_t index = ahead_.Erase(component, order);
    if (index != npos && index < nextAhead_) --nextAhead_;
}

bool FrameHookList::NextAheadBefore(uint64_t order) {
    if (nextAhead_ >= ahead_.entries.size()) return false;
    ahead_.Sort();
    return ahead_.entries[nextAhead_].order < order;
}

void FrameHookList::Settle() {
    assert(!walking_ && "a frame hook list is walked inside its own walk");
    std::vector<Entry>& added = listed_.entries;
    added.insert(added.end(), ahead_.entries.begin(), ahead_.entries.end());
    if (!ahead_.entries.empty()) listed_.sorted = false;
    ahead_.entries.clear();
    ahead_.sorted = true;
    if (added.empty()) {
        // Holes cost a walk a little; drop them once they are many.
        if (holes_ * 4 > entries_.size()) {
            std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
            holes_ = 0;
        }
        return;
    }
    listed_.Sort();
    merged_.clear();
    merged_.reserve(entries_.size() - holes_ + added.size());
    auto old = entries_.begin();
    for (const Entry& entry : added) {
        for (; old != entries_.end() && old->order < entry.order; ++old)
            if (old->component) merged_.push_back(*old);
        merged_.push_back(entry);
    }
    for (; old != entries_.end(); ++old)
        if (old->component) merged_.push_back(*old);
    entries_.swap(merged_);
    added.clear();
    holes_ = 0;
}

}  // namespace engine
