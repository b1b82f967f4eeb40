#pragma once
// TweenPool: the storage of every tween record. Records live in fixed chunks, so a reference to one stays
// valid while callbacks create more tweens. A record that ends is marked dead at once (its generation moves
// on, so old handles go stale) but is recycled only when no update or callback is running: a callback can
// kill the very tween that is calling it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace engine::detail {

class TweenPool {
  public:
    static TweenPool& Get();
    // The first chunk is made up front, so the first tweens of a race allocate nothing.
    TweenPool() { Grow(); }

    // A fresh live record, reset to its defaults.
    uint32_t Acquire();
    TweenRecord& operator[](uint32_t index) { return chunks_[index / kChunk][index % kChunk]; }
    // The live record a handle names, or null when the handle is stale or empty.
    TweenRecord* Find(TweenId id);
    TweenId IdOf(uint32_t index) { return {index, (*this)[index].generation}; }

    // Ends the record (and the items of a sequence); the slot is reused once the pool is not busy.
    void Release(uint32_t index);

    // Updates and callbacks run between these: records released meanwhile wait to be recycled.
    void EnterBusy() { ++busy_; }
    void LeaveBusy();

    // Top-level tweens in creation order; entries of ended tweens are dropped by Compact().
    std::vector<TweenId>& active() { return active_; }
    void Compact();

    // Ends every record silently (shutdown, tests).
    void Clear();

    size_t liveCount() const { return live_; }
    size_t capacity() const { return chunks_.size() * kChunk; }

  private:
    static constexpr uint32_t kChunk = 256;
    void Grow();
    void Recycle(uint32_t index);

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingRecycle_;
    std::vector<TweenId> active_;
    size_t live_ = 0;
    int busy_ = 0;
};

// Keeps the pool busy for a scope.
class BusyScope {
  public:
    BusyScope() { TweenPool::Get().EnterBusy(); }
    ~BusyScope() { TweenPool::Get().LeaveBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace engine::detail
