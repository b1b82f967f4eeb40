#include "engine/tween/TweenPool.h"

#include <algorithm>

namespace engine::detail {

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    return pool;
}

void TweenPool::Grow() {
    uint32_t first = static_cast<uint32_t>(chunks_.size()) * kChunk;
    chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    // The game's sequences hold a few items (a landing's squash, a leap's arc): room for them in every
    // record, which keeps it through recycling, so building one in a race allocates nothing.
    constexpr size_t kSequenceItems = 4;
    for (uint32_t i = 0; i < kChunk; ++i)
        chunks_.back()[i].children.reserve(kSequenceItems);
    // Room for every record in each list, so steady-state bookkeeping never allocates.
    size_t total = capacity();
    free_.reserve(total);
    pendingRecycle_.reserve(total);
    active_.reserve(total);
    for (uint32_t i = kChunk; i-- > 0;)
        free_.push_back(first + i);
}

uint32_t TweenPool::Acquire() {
    if (free_.empty()) Grow();
    uint32_t index = free_.back();
    free_.pop_back();
    TweenRecord& r = (*this)[index];
    r.state = RecordState::Live;
    ++live_;
    return index;
}

TweenRecord* TweenPool::Find(TweenId id) {
    if (id.generation == 0 || id.index >= capacity()) return nullptr;
    TweenRecord& r = (*this)[id.index];
    return (r.state == RecordState::Live && r.generation == id.generation) ? &r : nullptr;
}

void TweenPool::Release(uint32_t index) {
    TweenRecord& r = (*this)[index];
    if (r.state != RecordState::Live) return;
    r.state = RecordState::Dead;
    if (++r.generation == 0) r.generation = 1;
    --live_;
    for (uint32_t child : r.children)
        Release(child);
    pendingRecycle_.push_back(index);
    if (busy_ == 0) LeaveBusy();
}

void TweenPool::LeaveBusy() {
    if (busy_ > 0) --busy_;
    if (busy_ > 0) return;
    // Recycling clears callbacks, whose destructors may run game code that ends more tweens.
    ++busy_;
    while (!pendingRecycle_.empty()) {
        uint32_t index = pendingRecycle_.back();
        pendingRecycle_.pop_back();
        Recycle(index);
    }
    --busy_;
}

void TweenPool::Recycle(uint32_t index) {
    TweenRecord& r = (*this)[index];
    uint32_t generation = r.generation;
    ShakePoints points = std::move(r.shakePoints);
    std::vector<uint32_t> children = std::move(r.children);
    // Reassigning the record resets every field; the moved vectors keep their storage for the next use.
    r = TweenRecord{};
    points.clear();
    children.clear();
    r.shakePoints = std::move(points);
    r.children = std::move(children);
    r.generation = generation;
    free_.push_back(index);
}

void TweenPool::Compact() {
    std::erase_if(active_, [this](TweenId id) {
        TweenRecord* r = Find(id);
        return r == nullptr || r->parent != kNoRecord;
    });
}

void TweenPool::Clear() {
    // Every record is released (its callbacks and captures let go); the storage stays for the next run, and
    // generations keep counting so no old handle can name a new tween.
    EnterBusy();
    for (uint32_t i = 0; i < capacity(); ++i)
        Release(i);
    active_.clear();
    LeaveBusy();
}

}  // namespace engine::detail
