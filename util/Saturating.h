#pragma once
// Counters the game keeps for ever (cups, races started) stop at the largest int instead of wrapping round
// to a negative number.

#include <limits>

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
