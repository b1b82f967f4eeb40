#pragma once
// LifeHandle: whether a game object or component still lives, as its Refs ask it. Each object holds a slot of
// a table and the slot's generation when it took it; destroying the object moves the generation on, so every
// handle taken before reads dead, and the slot then serves a later object. The generations sit side by side,
// four bytes an object, in the order the objects were made: a frame over a field of thousands asks about
// thousands of objects, and an animal's answers share a cache line or two.

#include <atomic>
#include <cstdint>

namespace engine {

class Object;

namespace detail {
constexpr uint32_t kLifeChunkBits = 12;
constexpr uint32_t kLifeChunkSize = 1u << kLifeChunkBits;  // slots a chunk
constexpr uint32_t kLifeMostChunks = 1u << 16;             // 268 million objects alive at once
// The generations, a chunk at a time. Chunks are made as the table grows and never freed nor moved, so a
// handle's read needs no lock.
extern std::atomic<std::atomic<uint32_t>*> g_lifeGenerations[kLifeMostChunks];
}  // namespace detail

class LifeHandle {
  public:
    LifeHandle() = default;

    // A slot for `object`, alive until End.
    static LifeHandle Take(Object* object);
    // Ends the life: every handle to it reads dead from here on. Ending twice, or a handle never taken, does
    // nothing.
    void End();

    // Taken at some time, alive or not.
    bool set() const { return slot_ != kNone; }
    bool alive() const {
        if (slot_ == kNone) return false;
        const std::atomic<uint32_t>* chunk =
            detail::g_lifeGenerations[slot_ >> detail::kLifeChunkBits].load(std::memory_order_acquire);
        return chunk[slot_ & (detail::kLifeChunkSize - 1)].load(std::memory_order_relaxed) == generation_;
    }
    // The object while it lives, else null.
    Object* object() const;
    // Asks the memory ahead for the generation alive() reads (see Prefetch.h).
    void Prefetch() const {
        if (slot_ == kNone) return;
        const std::atomic<uint32_t>* chunk =
            detail::g_lifeGenerations[slot_ >> detail::kLifeChunkBits].load(std::memory_order_relaxed);
        if (chunk) __builtin_prefetch(chunk + (slot_ & (detail::kLifeChunkSize - 1)));
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t slot_ = kNone;
    uint32_t generation_ = 0;
};

}  // namespace engine
