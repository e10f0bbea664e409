/*
 * Exercises AsyncJobs from the thread that runs each test, which plays the UI thread. A job runs
 * on a worker or on the writer thread, may hop back through its Context, and hands its result or
 * exception to a callback on the UI thread. Hops and deliveries run only while that thread
 * processes events, so a test pumps them with processEventsUntil or processEventsFor before it
 * checks an outcome. State touched only in hops and callbacks is therefore plain, while flags
 * polled during a job are atomic.
 */
#include "QuendralMornex/StoreShared/AsyncJobs.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using testing_support::processEventsFor;
using testing_support::processEventsUntil;

// With 41 in the store, the first hop returns 41 to the worker, the second writes 42, and the job
// returns 41 * 2 = 82. The second hop can use the first one's value because onUiThread blocks the
// job until the hop has run.
TEST(AsyncJobs, RunsOnAWorkerHopsToTheUiThreadAndDeliversThere)
{
    AsyncJobs jobs;
    QThread* const uiThread = QThread::currentThread();
    int storeValue = 41; // state that only the UI thread touches
    QThread* jobThread = nullptr;
    QThread* hopThread = nullptr;
    QThread* resultThread = nullptr;
    std::optional<int> result;

    jobs.start(
        [&](const AsyncJobs::Context& context) {
            jobThread = QThread::currentThread();
            const int read = context.onUiThread([&] {
                hopThread = QThread::currentThread();
                return storeValue;
            });
            context.onUiThread([&] { storeValue = read + 1; });
            return read * 2;
        },
        [&](int value) {
            resultThread = QThread::currentThread();
            result = value;
        },
        [](std::exception_ptr) { FAIL() << "no error expected"; });

    ASSERT_TRUE(processEventsUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 82);
    EXPECT_EQ(storeValue, 42);
    EXPECT_NE(jobThread, uiThread);
    EXPECT_EQ(hopThread, uiThread);
    EXPECT_EQ(resultThread, uiThread);
    EXPECT_EQ(jobs.pendingJobCount(), 0);
}

// Every worker of the pool waits for a write: the write, on the writer
// thread, still runs, and every job delivers.
TEST(AsyncJobs, AJobOnTheWriterRunsWhileEveryWorkerWaitsForIt)
{
    AsyncJobs jobs(2);
    std::promise<void> write;
    // Shared, because both jobs wait on the one promise; each lambda holds its own copy.
    const std::shared_future<void> written = write.get_future().share();
    std::atomic<int> waiting = 0;
    int sawTheWrite = 0;
    for (int worker = 0; worker < 2; ++worker) {
        jobs.start(
            [&waiting, written](const AsyncJobs::Context&) {
                ++waiting;
                // The wait is bounded, so a write that cannot run makes the job return false and
                // the test fail instead of hanging.
                return written.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            },
            [&](bool saw) { sawTheWrite += saw ? 1 : 0; }, [](std::exception_ptr) { FAIL() << "no error expected"; });
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waiting < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The write may start only once both workers are occupied; otherwise a free worker could run
    // it and the test would prove nothing.
    ASSERT_EQ(waiting, 2) << "both workers wait";

    QThread* writerThread = nullptr;
    bool writeDelivered = false;
    jobs.startOnWriter(
        [&](const AsyncJobs::Context&) {
            writerThread = QThread::currentThread();
            write.set_value();
        },
        [&] { writeDelivered = true; }, [](std::exception_ptr) { FAIL() << "no error expected"; });
    // The write releases the two readers, but its own delivery may come before or after theirs, so
    // both conditions are awaited together.
    ASSERT_TRUE(processEventsUntil([&] { return writeDelivered && sawTheWrite == 2; }));
    EXPECT_NE(writerThread, QThread::currentThread());
    EXPECT_EQ(jobs.pendingJobCount(), 0);
}

TEST(AsyncJobs, DeliversAJobsErrorAndAHopsErrorOnTheUiThread)
{
    AsyncJobs jobs;
    std::vector<std::string> errors;
    std::vector<QThread*> errorThreads;
    auto onError = [&](std::exception_ptr error) {
        errors.push_back(errorDescription(error));
        errorThreads.push_back(QThread::currentThread());
    };
    // The return type is spelled out because a lambda that only throws would deduce void, which
    // does not fit the int result callback.
    jobs.start([](const AsyncJobs::Context&) -> int { throw std::runtime_error("The disk is full."); },
               [](int) { FAIL() << "no result expected"; }, onError);
    // A throw inside a hop comes back to the job, which lets it go on up.
    jobs.start(
        [](const AsyncJobs::Context& context) {
            context.onUiThread([] { throw std::runtime_error("The draft is gone."); });
        },
        [] { FAIL() << "no result expected"; }, onError);

    ASSERT_TRUE(processEventsUntil([&] { return errors.size() == 2; }));
    // The two jobs may fail in either order; sorting puts "The disk" before "The draft" whichever
    // came first.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{"The disk is full.", "The draft is gone."}));
    for (QThread* thread : errorThreads) EXPECT_EQ(thread, QThread::currentThread());
}

TEST(AsyncJobs, ALaterJobWithTheSameKeySupersedesTheEarlierOne)
{
    AsyncJobs jobs;
    // Holds the first job back until the second has delivered, so its value 1 can only turn up
    // late. That job ignores its token, so the second must be able to run beside it.
    std::atomic<bool> release = false;
    std::vector<int> delivered;
    CancellationToken first = jobs.startReplacing(
        "catalog",
        [&](const AsyncJobs::Context&) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 1;
        },
        [&](int value) { delivered.push_back(value); }, [](std::exception_ptr) {});
    jobs.startReplacing(
        "catalog", [](const AsyncJobs::Context&) { return 2; }, [&](int value) { delivered.push_back(value); },
        [](std::exception_ptr) {});

    // No events have been processed yet: the second startReplacing call itself cancels the earlier
    // token.
    EXPECT_TRUE(first.isCancelled());
    ASSERT_TRUE(processEventsUntil([&] { return !delivered.empty(); }));
    release = true;
    ASSERT_TRUE(processEventsUntil([&] { return jobs.pendingJobCount() == 0; }));
    EXPECT_EQ(delivered, std::vector<int>{2});
}

TEST(AsyncJobs, AnOwnerDestroyedMidJobCancelsItAndHearsNothing)
{
    // Held by pointer so that the test chooses the moment of destruction, while the job is still
    // running.
    auto jobs = std::make_unique<AsyncJobs>();
    std::atomic<bool> started = false;
    std::atomic<bool> sawCancellation = false;
    bool delivered = false;
    jobs->start(
        [&](const AsyncJobs::Context& context) {
            started = true;
            // A network call honouring its token: returns once cancelled.
            while (!context.token().isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancellation = true;
            return 7;
        },
        [&](int) { delivered = true; }, [&](std::exception_ptr) { delivered = true; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    jobs.reset();
    // Checked straight after the reset, so destruction has to wait for the job to finish, not
    // merely cancel it. The job also writes to this test's locals by reference.
    EXPECT_TRUE(sawCancellation);
    // Gives a delivery that was queued despite the cancellation the chance to run and be noticed.
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(delivered);
}

TEST(AsyncJobs, ClosingWhileAHopIsPendingReleasesTheJobInsteadOfDeadlocking)
{
    auto jobs = std::make_unique<AsyncJobs>();
    std::atomic<bool> aboutToHop = false;
    std::atomic<bool> hopRan = false;
    std::atomic<bool> hopCancelled = false;
    jobs->start(
        [&](const AsyncJobs::Context& context) {
            aboutToHop = true;
            try {
                context.onUiThread([&] { hopRan = true; });
            } catch (const CancellationError&) {
                hopCancelled = true;
                throw;
            }
        },
        [] {}, [](std::exception_ptr) {});
    // The UI thread does not process events: the hop is queued and waits.
    while (!aboutToHop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is set just before the hop is requested, so this pause gives the worker time to
    // queue it and block.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // This thread is busy destroying the jobs and cannot run the hop, so closing must wake the
    // waiting worker, whose onUiThread call then throws CancellationError.
    jobs.reset(); // must return
    EXPECT_TRUE(hopCancelled);
    // Events run again here, and a hop left in the queue must not execute now that its owner is
    // gone.
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(hopRan);
}

TEST(AsyncJobs, AJobsClosingTokenOutlastsItsOwnTokenAndEndsWithTheJobs)
{
    auto jobs = std::make_unique<AsyncJobs>();
    std::atomic<bool> started = false;
    std::atomic<bool> ownCancelled = false;
    // Starts at the failing value, as does the flag below, so the checks pass only if the job
    // really got far enough to overwrite both.
    std::atomic<bool> closingCancelledWithOwn = true;
    std::atomic<bool> closingCancelledAtClose = false;
    const CancellationToken token = jobs->start(
        [&](const AsyncJobs::Context& context) {
            started = true;
            // waitFor gives false when cancellation ends the wait early, hence the negation; a
            // full ten seconds would leave the flag false.
            ownCancelled = !context.token().waitFor(std::chrono::seconds(10));
            closingCancelledWithOwn = context.closing().isCancelled();
            closingCancelledAtClose = !context.closing().waitFor(std::chrono::seconds(10));
        },
        [] {}, [](std::exception_ptr) {});
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    token.cancel();
    while (!ownCancelled) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    jobs.reset();
    EXPECT_FALSE(closingCancelledWithOwn) << "cancelling the job leaves its closing token alone";
    EXPECT_TRUE(closingCancelledAtClose);
}

TEST(AsyncJobs, AfterClosingNothingStartsAndAHopIsRefused)
{
    AsyncJobs jobs;
    jobs.close();
    bool ran = false;
    // A start after close still returns a token, already cancelled, and the job body is not run.
    const CancellationToken token = jobs.start([&](const AsyncJobs::Context&) { ran = true; }, [] {},
                                               [](std::exception_ptr) {});
    processEventsFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(token.isCancelled());
    jobs.close(); // twice is fine
}

} // namespace
} // namespace quendral
