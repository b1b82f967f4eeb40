/*
 * Defines the process-wide counters and reads them with relaxed loads. The two counts are loaded
 * one after the other, so a snapshot taken while other threads allocate may not match a single
 * instant.
 */
#include "devtools/AllocationCounter.h"

constinit std::atomic<uint64_t> AllocationCounter::allocations_{0};
constinit std::atomic<uint64_t> AllocationCounter::releases_{0};
constinit std::atomic<bool> AllocationCounter::installed_{false};

AllocationCounter::Counts AllocationCounter::Read() {
    Counts c;
    c.allocations = allocations_.load(std::memory_order_relaxed);
    c.releases = releases_.load(std::memory_order_relaxed);
    return c;
}

bool AllocationCounter::installed() {
    return installed_.load(std::memory_order_relaxed);
}
