#pragma once
// The CPU time this thread has spent, in milliseconds. On a shared machine wall-clock time counts the
// moments other programs hold the core; CPU time counts only our own work.

#include <time.h>

namespace bench_support {

inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace bench_support
