#include "engine/core/LifeHandle.h"

#include <mutex>
#include <vector>

namespace engine {

namespace detail {
std::atomic<std::atomic<uint32_t>*> g_lifeGenerations[kLifeMostChunks] = {};
}  // namespace detail

namespace {

using detail::g_lifeGenerations;
using detail::kLifeChunkBits;
using detail::kLifeChunkSize;

// Slots are taken and ended on the World's thread; the table still locks.
struct Table {
    std::mutex mutex;
    std::vector<Object**> objects;  // a chunk's objects, read only to re-point copied Refs
    uint32_t used = 0;              // slots handed out at least once
    std::vector<uint32_t> freed;    // ended slots, taken again last ended first
};

Table& TheTable() {
    static Table* table = new Table;  // never destroyed: objects may outlive static destructors
    return *table;
}

uint32_t Index(uint32_t slot) {
    return slot & (kLifeChunkSize - 1);
}

std::atomic<uint32_t>& GenerationOf(uint32_t slot) {
    return g_lifeGenerations[slot >> kLifeChunkBits].load(std::memory_order_acquire)[Index(slot)];
}

}  // namespace

LifeHandle LifeHandle::Take(Object* object) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    uint32_t slot;
    if (!table.freed.empty()) {
        slot = table.freed.back();
        table.freed.pop_back();
    } else {
        slot = table.used++;
        if (Index(slot) == 0) {
            auto* generations = new std::atomic<uint32_t>[kLifeChunkSize];
            for (uint32_t i = 0; i < kLifeChunkSize; ++i)
                generations[i].store(0, std::memory_order_relaxed);
            table.objects.push_back(new Object*[kLifeChunkSize]());
            g_lifeGenerations[slot >> kLifeChunkBits].store(generations, std::memory_order_release);
        }
    }
    table.objects[slot >> kLifeChunkBits][Index(slot)] = object;
    LifeHandle handle;
    handle.slot_ = slot;
    handle.generation_ = GenerationOf(slot).load(std::memory_order_relaxed);
    return handle;
}

void LifeHandle::End() {
    if (!alive()) return;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.objects[slot_ >> kLifeChunkBits][Index(slot_)] = nullptr;
    GenerationOf(slot_).fetch_add(1, std::memory_order_relaxed);
    table.freed.push_back(slot_);
}

Object* LifeHandle::object() const {
    if (!alive()) return nullptr;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.objects[slot_ >> kLifeChunkBits][Index(slot_)];
}

}  // namespace engine
