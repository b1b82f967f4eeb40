#include "engine/core/FrameHookList.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

bool Before(uint64_t order, const auto& entry) {
    return order < entry.order;
}
bool After(const auto& entry, uint64_t order) {
    return entry.order < order;
}

}  // namespace

void FrameHookList::Add(Component* component, uint64_t order) {
    // The common case, a component that starts for the first time, comes after everything listed.
    if (!walking_ && added_.empty() && (entries_.empty() || entries_.back().order < order)) {
        entries_.push_back({order, component});
        return;
    }
    auto at = std::upper_bound(added_.begin(), added_.end(), order, Before<Entry>);
    added_.insert(at, {order, component});
    // One that comes before the running one (or is the running one) waits for the next walk.
    if (walking_ && order <= runningOrder_) ++nextAdded_;
}

void FrameHookList::Remove(Component* component, uint64_t order) {
    auto listed = std::lower_bound(entries_.begin(), entries_.end(), order, After<Entry>);
    if (listed != entries_.end() && listed->order == order && listed->component == component) {
        listed->component = nullptr;
        ++holes_;
        return;
    }
    auto added = std::lower_bound(added_.begin(), added_.end(), order, After<Entry>);
    if (added == added_.end() || added->order != order) return;
    if (walking_ && static_cast<size_t>(added - added_.begin()) < nextAdded_) --nextAdded_;
    added_.erase(added);
}

void FrameHookList::Settle() {
    assert(!walking_ && "a frame hook list is walked inside its own walk");
    if (added_.empty()) {
        // Holes cost a walk a little; drop them once they are many.
        if (holes_ * 4 > entries_.size()) {
            std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
            holes_ = 0;
        }
        return;
    }
    merged_.clear();
    merged_.reserve(entries_.size() - holes_ + added_.size());
    auto listed = entries_.begin();
    for (const Entry& added : added_) {
        for (; listed != entries_.end() && listed->order < added.order; ++listed)
            if (listed->component) merged_.push_back(*listed);
        merged_.push_back(added);
    }
    for (; listed != entries_.end(); ++listed)
        if (listed->component) merged_.push_back(*listed);
    entries_.swap(merged_);
    added_.clear();
    holes_ = 0;
}

}  // namespace engine
