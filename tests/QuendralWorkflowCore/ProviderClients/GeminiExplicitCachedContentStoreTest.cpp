#include "QuendralWorkflowCore/ProviderClients/GeminiExplicitCachedContentStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Store = GeminiExplicitCachedContentStore;

/// A clock the test moves by hand.
class ManualClock {
public:
    Date now() const
    {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::seconds by)
    {
        const std::lock_guard lock(mutex_);
        now_ += by;
    }
    Store::Clock function()
    {
        return [this] { return now(); };
    }

private:
    mutable std::mutex mutex_;
    Date now_ = Date(std::chrono::seconds(1'800'000'000));
};

/// A gate that creations wait at until the test opens it.
class Gate {
public:
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

void waitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && !condition(); ++i) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(condition());
}

class GeminiExplicitCachedContentStoreTest : public ::testing::Test {
protected:
    /// A creation that records a ready cache (or an unavailable key) as the
    /// real one does, counting how often it ran.
    Store::Creation creation(const std::string& key, std::optional<std::string> name, Gate* gate = nullptr)
    {
        return [this, key, name, gate] {
            ++creations;
            if (gate) gate->wait();
            if (name) {
                store.storeReady(*name, key, 300);
            } else {
                store.markUnavailable(key, 300);
            }
            return name;
        };
    }

    ManualClock clock;
    Store store{clock.function()};
    std::atomic<int> creations = 0;
};

TEST_F(GeminiExplicitCachedContentStoreTest, ConcurrentCallersShareOneCreation)
{
    Gate gate;
    auto first = std::async(std::launch::async,
                            [&] { return store.resolvedName("k", creation("k", "cachedContents/1", &gate)); });
    waitUntil([&] { return store.hasCreationInFlight("k"); });
    std::vector<std::future<std::optional<std::string>>> joiners;
    for (int i = 0; i < 7; ++i) {
        joiners.push_back(std::async(std::launch::async,
                                     [&] { return store.resolvedName("k", creation("k", "cachedContents/other")); }));
    }
    // The store is not blocked while the creation runs: other keys and other
    // operations go on.
    EXPECT_EQ(store.resolvedName("other", creation("other", "cachedContents/2")), "cachedContents/2");
    std::this_thread::sleep_for(50ms);
    gate.open();

    EXPECT_EQ(first.get(), "cachedContents/1");
    for (auto& joiner : joiners) EXPECT_EQ(joiner.get(), "cachedContents/1");
    EXPECT_EQ(creations, 2) << "one for each key";
    EXPECT_FALSE(store.hasCreationInFlight("k"));
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/3")), "cachedContents/1");
}

TEST_F(GeminiExplicitCachedContentStoreTest, ReadyNamesExpire)
{
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/1")), "cachedContents/1");
    clock.advance(299s);
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/2")), "cachedContents/1");
    clock.advance(1s); // expiresAt equals now: expired
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/2")), "cachedContents/2");
    EXPECT_EQ(creations, 2);
}

TEST_F(GeminiExplicitCachedContentStoreTest, AFailedCreationLeavesTheKeyAloneForFiveMinutes)
{
    EXPECT_EQ(store.resolvedName("k", creation("k", std::nullopt)), std::nullopt);
    clock.advance(299s);
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/1")), std::nullopt);
    EXPECT_EQ(creations, 1) << "no request while unavailable";
    EXPECT_EQ(store.resolvedName("other", creation("other", "cachedContents/9")), "cachedContents/9");
    clock.advance(1s);
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/1")), "cachedContents/1");

    store.markUnavailable("k", 300);
    EXPECT_EQ(store.readyEntry("k"), std::nullopt);
    store.storeReady("cachedContents/2", "k", 300);
    EXPECT_EQ(store.unavailableUntil("k"), std::nullopt);
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/3")), "cachedContents/2");
}

TEST_F(GeminiExplicitCachedContentStoreTest, EveryWaiterIsReleasedWhenACreationFails)
{
    // A creation that yields nothing: the joiners get nothing too.
    Gate empty;
    auto first = std::async(std::launch::async,
                            [&] { return store.resolvedName("k", creation("k", std::nullopt, &empty)); });
    waitUntil([&] { return store.hasCreationInFlight("k"); });
    auto joiner = std::async(std::launch::async,
                             [&] { return store.resolvedName("k", creation("k", "cachedContents/x")); });
    std::this_thread::sleep_for(20ms);
    empty.open();
    EXPECT_EQ(first.get(), std::nullopt);
    EXPECT_EQ(joiner.get(), std::nullopt);

    // A creation that throws: the joiners get nothing, the starter gets the error.
    Gate failing;
    auto thrower = std::async(std::launch::async, [&] {
        return store.resolvedName("t", [&]() -> std::optional<std::string> {
            failing.wait();
            throw std::runtime_error("out of memory");
        });
    });
    waitUntil([&] { return store.hasCreationInFlight("t"); });
    std::vector<std::future<std::optional<std::string>>> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.push_back(
            std::async(std::launch::async, [&] { return store.resolvedName("t", creation("t", "cachedContents/y")); }));
    }
    std::this_thread::sleep_for(20ms);
    failing.open();
    EXPECT_THROW(thrower.get(), std::runtime_error);
    for (auto& waiter : waiters) {
        ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
        // A waiter that arrived after the failure starts a creation of its own.
        const auto name = waiter.get();
        EXPECT_TRUE(!name || *name == "cachedContents/y");
    }
    EXPECT_FALSE(store.hasCreationInFlight("t"));
}

TEST_F(GeminiExplicitCachedContentStoreTest, InvalidateForgetsTheKeyButNotTheRunningCreation)
{
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/1")), "cachedContents/1");
    store.invalidate("k");
    EXPECT_EQ(store.readyEntry("k"), std::nullopt);
    EXPECT_EQ(store.resolvedName("k", creation("k", "cachedContents/2")), "cachedContents/2");

    Gate older;
    auto first = std::async(std::launch::async,
                            [&] { return store.resolvedName("n", creation("n", "cachedContents/a", &older)); });
    waitUntil([&] { return store.hasCreationInFlight("n"); });
    store.invalidate("n");
    Gate newer;
    auto second = std::async(std::launch::async,
                             [&] { return store.resolvedName("n", creation("n", "cachedContents/b", &newer)); });
    waitUntil([&] { return store.hasCreationInFlight("n"); });

    older.open();
    EXPECT_EQ(first.get(), "cachedContents/a");
    // The older creation finishing must not drop the newer one that callers may join.
    EXPECT_TRUE(store.hasCreationInFlight("n"));
    newer.open();
    EXPECT_EQ(second.get(), "cachedContents/b");
    EXPECT_EQ(store.readyEntry("n")->name, "cachedContents/b");
    EXPECT_EQ(store.readyEntry("n")->expiresAt, clock.now() + 300s);
}

} // namespace
} // namespace quendral
