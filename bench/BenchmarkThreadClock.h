#pragma once
// What the benchmarks of UI-thread work measure besides the wall clock: the
// calling thread's own processor time, which other programs on a loaded
// machine do not inflate.

#include <ctime>

namespace quendral::bench {

/// The processor time the calling thread has used, in milliseconds.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The longest gap between two ticks of the UI thread, on the wall clock and
/// in the UI thread's own processor time.
struct UIThreadStall {
    double wallMs = 0;
    double cpuMs = 0;
};

} // namespace quendral::bench
