#pragma once
// Counts the program's operator new calls, for benchmarks that report heap allocations per frame. It replaces
// the global operator new and delete: include it in exactly one source file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<long long> g_allocations{0};

// Allocations made so far; read it before and after the measured frames.
inline long long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace bench_support

// The replacements pair malloc with free by design; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The standard library's temporary buffers take the no-throw forms: replaced too, so that every block is
// freed by the allocator that made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
