#include "QuendralFoundation/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace quendral {
namespace {

using namespace std::chrono_literals;

TEST(ParallelWork, ResultsKeepTheInputOrderWhateverOrderTheyFinishIn)
{
    std::vector<int> inputs(40);
    for (int i = 0; i < 40; ++i) inputs[static_cast<std::size_t>(i)] = i;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    const auto results = parallel::mapInOrder(inputs, 4, [&](int i) {
        const int now = ++running;
        int seen = mostAtOnce.load();
        while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {}
        // Early inputs take longest, so later ones finish first.
        std::this_thread::sleep_for(std::chrono::milliseconds((40 - i) % 7));
        --running;
        return std::to_string(i * i);
    });
    ASSERT_EQ(results.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)], std::to_string(i * i));
    EXPECT_LE(mostAtOnce.load(), 4);
    EXPECT_GT(mostAtOnce.load(), 1);

    EXPECT_TRUE(parallel::mapInOrder(std::vector<int>{}, 4, [](int i) { return i; }).empty());
}

TEST(ParallelWork, TheFirstFailingInputIsReportedAsALoopWouldReportIt)
{
    // Input 5 fails at once, input 2 only after a while: 2 is the one a loop
    // would have stopped at.
    const std::vector<int> inputs{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    try {
        parallel::mapInOrder(inputs, 8, [](int i) {
            if (i == 2) {
                std::this_thread::sleep_for(50ms);
                throw std::runtime_error("photo 2");
            }
            if (i == 5) throw std::runtime_error("photo 5");
            return i;
        });
        FAIL() << "no failure reported";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "photo 2");
    }

    // One worker is a loop: nothing after the failure starts.
    std::set<int> started;
    EXPECT_THROW(parallel::mapInOrder(inputs, 1,
                                      [&](int i) {
                                          started.insert(i);
                                          if (i == 3) throw std::logic_error("photo 3");
                                          return i;
                                      }),
                 std::logic_error);
    EXPECT_EQ(started, (std::set<int>{0, 1, 2, 3}));
}

TEST(ParallelWork, CancellationStartsNoFurtherWork)
{
    CancellationToken token;
    std::atomic<int> calls{0};
    std::vector<int> inputs(100, 0);
    EXPECT_THROW(parallel::mapInOrder(
                     inputs, 2,
                     [&](int) {
                         if (++calls == 3) token.cancel();
                         std::this_thread::sleep_for(1ms);
                         return 0;
                     },
                     &token),
                 CancellationError);
    EXPECT_LE(calls.load(), 4);

    std::atomic<int> none{0};
    EXPECT_THROW(parallel::forEachIndex(
                     10, 4, [&](std::size_t) { ++none; }, &token),
                 CancellationError);
    EXPECT_EQ(none.load(), 0);
}

TEST(ParallelWork, WorkersAreBoundedByTheCoresAndTheItems)
{
    const std::size_t cores = parallel::usableCores();
    EXPECT_GE(cores, 1u);
    EXPECT_LE(cores, std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(parallel::workerCount(0), 1u);
    EXPECT_EQ(parallel::workerCount(1), 1u);
    EXPECT_EQ(parallel::workerCount(1000), cores);
    EXPECT_EQ(parallel::workerCount(1000, static_cast<double>(cores) * 4), 1u);
    EXPECT_EQ(parallel::workerCount(1000, 2), std::max<std::size_t>(1, cores / 2));
}

// A process may use fewer cores than the machine has (`taskset`, a
// container, a launcher's affinity): work is shared out over those it may
// use, which a thread's affinity narrows for the threads it starts.
TEST(ParallelWork, WorkersAreCountedFromTheCoresTheProcessMayUse)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    std::size_t onOneCore = 0;
    std::size_t workersOnOneCore = 0;
    std::thread narrowed([&] {
        if (::pthread_setaffinity_np(::pthread_self(), sizeof(one), &one) != 0) return;
        onOneCore = parallel::usableCores();
        workersOnOneCore = parallel::workerCount(8);
    });
    narrowed.join();
    EXPECT_EQ(onOneCore, 1u);
    EXPECT_EQ(workersOnOneCore, 1u);
    EXPECT_EQ(parallel::usableCores(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
}

} // namespace
} // namespace quendral
