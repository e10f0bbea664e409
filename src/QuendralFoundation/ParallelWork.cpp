#include "QuendralFoundation/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>

#include <sched.h>

#include "QuendralFoundation/CancellationScope.h"

namespace quendral::parallel {

std::size_t usableCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t workerCount(std::size_t itemCount, double threadsPerItem)
{
    const auto cores = static_cast<double>(usableCores());
    const auto shared = static_cast<std::size_t>(std::floor(cores / std::max(threadsPerItem, 1.0)));
    return std::max<std::size_t>(1, std::min(itemCount, shared));
}

void forEachIndex(std::size_t count, std::size_t workers, const std::function<void(std::size_t)>& work,
                  const CancellationToken* cancellation)
{
    std::atomic<std::size_t> next{0};
    // Indices are taken in rising order, so every index below the lowest
    // failure has been taken, and runs to its end, before the work stops.
    std::atomic<std::size_t> lowestFailure{count};
    std::atomic<bool> cancelled{false};
    std::vector<std::exception_ptr> failures(count);
    // The operations the work is for go with it into every thread.
    const CancellationScope* scoped = CancellationScope::current();

    const auto drain = [&] {
        const CancellationScope scope(CancellationScope::Carried{}, scoped);
        while (true) {
            if (cancellation && cancellation->isCancelled()) {
                cancelled = true;
                return;
            }
            const std::size_t i = next.fetch_add(1);
            if (i >= count || i > lowestFailure.load()) return;
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
                std::size_t lowest = lowestFailure.load();
                while (i < lowest && !lowestFailure.compare_exchange_weak(lowest, i)) {}
            }
        }
    };

    std::vector<std::thread> threads;
    const std::size_t extra = std::min(workers, count) > 1 ? std::min(workers, count) - 1 : 0;
    threads.reserve(extra);
    for (std::size_t t = 0; t < extra; ++t) {
        try {
            threads.emplace_back(drain);
        } catch (const std::system_error&) {
            // No more threads to be had: the ones running, this one included, do the rest.
            break;
        }
    }
    drain();
    for (std::thread& thread : threads) thread.join();

    if (cancelled) throw CancellationError();
    if (const std::size_t lowest = lowestFailure.load(); lowest < count) std::rethrow_exception(failures[lowest]);
}

} // namespace quendral::parallel
