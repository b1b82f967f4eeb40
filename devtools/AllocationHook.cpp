// The counting hook: lets AllocationCounter see the program's heap allocations. Linked into the game binary
// and the devtools tests only (an object library, never a static one): a program has at most one hook.
//
// In an AddressSanitizer build the sanitizer owns malloc and operator new, and replacing operator new would
// cost it its new/delete mismatch checks; there the hook is the sanitizer's own malloc and free callbacks,
// which see every allocation (malloc as well as new). Elsewhere it replaces the global operator new and
// delete, and counts what C++ code allocates. libstdc++'s array, nothrow and sized forms all forward to the
// plain ones replaced here; the aligned forms are replaced as a pair so that they stay matched.

#include <cstdlib>
#include <new>

#include "devtools/AllocationCounter.h"
#include "engine/platform/AddressSanitizer.h"

#if HERD_ADDRESS_SANITIZER

// From the sanitizer runtime (<sanitizer/allocator_interface.h>, which g++ does not ship): the runtime's own
// name, reserved for it, which is why it has to be declared here as it is.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) {
    AllocationCounter::CountAllocation();
}
void OnFree(const volatile void* p) {
    if (p) AllocationCounter::CountRelease();
}

struct InstallHooks {
    InstallHooks() {
        if (__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree)) AllocationCounter::MarkInstalled();
    }
} installHooks;

}  // namespace

#else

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

void* operator new(std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

#endif
