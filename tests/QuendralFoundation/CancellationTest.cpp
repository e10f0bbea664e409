#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"

using namespace quendral;
using namespace std::chrono_literals;

TEST(CancellationTest, CancelledSleepReturnsPromptly)
{
    CancellationToken token;
    std::thread canceller([token] {
        std::this_thread::sleep_for(50ms);
        token.cancel();
    });
    // An hour's sleep that ends in a cancellation woke at the cancel, however
    // late a busy machine ran it; one that ignored it would outlast the test.
    EXPECT_THROW(cancellableSleep(std::chrono::hours(1), token), CancellationError);
    canceller.join();

    // Already cancelled: no wait at all; through the injectable form too.
    EXPECT_THROW(cancellableSleep(30s, token), CancellationError);
    EXPECT_THROW(makeCancellableSleep(token)(30s), CancellationError);
    EXPECT_THROW(token.throwIfCancelled(), CancellationError);
}

TEST(CancellationTest, UncancelledSleepRunsItsTime)
{
    CancellationToken token;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(makeCancellableSleep(token)(20ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_TRUE(token.waitFor(1ms));
    EXPECT_TRUE(token.waitFor(std::chrono::duration<double>(-1)));
    EXPECT_FALSE(token.isCancelled());
}

TEST(CancellationTest, CallbacksRunOnceAndCanBeRemoved)
{
    CancellationToken token;
    const CancellationToken copy = token;
    std::atomic<int> first{0}, removed{0}, late{0};
    token.onCancel([&] { ++first; });
    const int id = token.onCancel([&] { ++removed; });
    token.removeOnCancel(id);

    copy.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(removed, 0);

    token.onCancel([&] { ++late; });
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(CancellationToken().isCancelled());
}

// A fallback handler lets a cancellation through, whatever it catches, and
// falls back from everything else.
TEST(CancellationTest, AFallbackHandlerRethrowsOnlyACancellation)
{
    const auto fallBackFrom = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception&) {
            rethrowIfCancelled();
            return std::string("fallback");
        } catch (...) {
            rethrowIfCancelled();
            return std::string("fallback from a non-standard throw");
        }
        return std::string("done");
    };
    EXPECT_EQ(fallBackFrom([] {}), "done");
    EXPECT_EQ(fallBackFrom([] { throw std::runtime_error("no network"); }), "fallback");
    EXPECT_EQ(fallBackFrom([] { throw 7; }), "fallback from a non-standard throw");
    EXPECT_THROW(fallBackFrom([] { throw CancellationError(); }), CancellationError);
    EXPECT_THROW(fallBackFrom([] {
                     CancellationToken token;
                     token.cancel();
                     token.throwIfCancelled();
                 }),
                 CancellationError);
}
