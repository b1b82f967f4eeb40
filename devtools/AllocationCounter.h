#pragma once
// AllocationCounter: counts of heap allocations and of their releases. The counts only move in a program that
// links the counting hook (devtools/AllocationHook.cpp: the game binary and the devtools tests), which counts
// operator new and delete, or under AddressSanitizer every malloc and free; elsewhere `installed()` is false
// and the counts stay 0. Counting is one relaxed atomic increment per allocation or release, from any thread.

#include <atomic>
#include <cstdint>

class AllocationCounter {
  public:
    struct Counts {
        uint64_t allocations = 0;
        uint64_t releases = 0;
        // Blocks allocated and not yet released.
        int64_t live() const { return static_cast<int64_t>(allocations) - static_cast<int64_t>(releases); }
    };

    static Counts Read();
    // Whether the counting hook is linked into this program.
    static bool installed();

    // The hook's side.
    static void CountAllocation() { allocations_.fetch_add(1, std::memory_order_relaxed); }
    static void CountRelease() { releases_.fetch_add(1, std::memory_order_relaxed); }
    static void MarkInstalled() { installed_.store(true, std::memory_order_relaxed); }

  private:
    // Constant-initialised, so allocations made before any dynamic initialiser runs are counted safely.
    static constinit std::atomic<uint64_t> allocations_;
    static constinit std::atomic<uint64_t> releases_;
    static constinit std::atomic<bool> installed_;
};
