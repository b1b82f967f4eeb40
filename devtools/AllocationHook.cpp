// The counting hook: replaces the global operator new and delete so that AllocationCounter sees every heap
// allocation of the program. Linked into the game binary (and the devtools tests) only, never into a library:
// a program has at most one such replacement. libstdc++'s array, nothrow and sized forms all forward to the
// two plain ones replaced here; the aligned forms are replaced as a pair so that they stay matched.

#include <cstdlib>
#include <new>

#include "devtools/AllocationCounter.h"

namespace {

struct MarkInstalled {
    MarkInstalled() { AllocationCounter::MarkInstalled(); }
} markInstalled;

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    AllocationCounter::CountAllocation();
    return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    std::size_t a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants the size to be a multiple of the alignment.
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded ? rounded : a);
    if (!p) throw std::bad_alloc();
    AllocationCounter::CountAllocation();
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    AllocationCounter::CountRelease();
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
