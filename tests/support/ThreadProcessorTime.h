#pragma once
// The processor time the calling thread has spent: what a piece of work on
// this thread cost, which waiting for a core on a busy machine never adds to.

#include <time.h>

#include <cstdint>

namespace quendral::test_support {

inline std::int64_t threadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace quendral::test_support
