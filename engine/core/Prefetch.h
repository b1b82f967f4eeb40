#pragma once
// Prefetch: asks the memory for the lines of an object ahead of reading it, so that a walk over thousands of
// objects no cache holds waits for them less often. An ask never faults and changes nothing: one for an
// address that went stale costs nothing but the ask.

#include <cstddef>

namespace engine {

constexpr size_t kCacheLine = 64;

// The lines that hold bytes from, from + 64, ... below `to` of `object`: one ask a line's worth of bytes,
// which leaves out the last line of a range that does not start on a line.
inline void PrefetchLines(const void* object, size_t from, size_t to) {
    const char* p = static_cast<const char*>(object);
    for (size_t at = from; at < to; at += kCacheLine)
        __builtin_prefetch(p + at);
}

}  // namespace engine
