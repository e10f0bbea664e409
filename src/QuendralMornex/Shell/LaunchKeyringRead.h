#pragma once
// The keyring's record read at launch on a thread of its own, before the
// store is made: while the keyring's prompt to unlock it waits on the seller,
// the main window is up and answers (a close, a logout), and the store then
// starts from what was read, on the window's thread, without asking again.

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"

namespace quendral {

class LaunchKeyringRead {
public:
    /// Starts reading `store`'s record (the shared single-record store, which
    /// then serves it from memory).
    explicit LaunchKeyringRead(std::shared_ptr<SecureValueStore> store);
    /// A read still waiting is ended (as a quit ends it) and waited for.
    ~LaunchKeyringRead();
    LaunchKeyringRead(const LaunchKeyringRead&) = delete;
    LaunchKeyringRead& operator=(const LaunchKeyringRead&) = delete;

    /// Waits for the read at most `timeout`; whether it has finished.
    bool finishedWithin(std::chrono::milliseconds timeout);
    /// Runs `then` on the thread that made this object once the read has
    /// finished (at once, queued, when it has); an empty function runs nothing.
    void whenFinished(std::function<void()> then);

    /// What the store stands on: the read store, its record in memory; where
    /// the read failed, one that fails as it did until `startUpEnded`, so the
    /// store's start-up tells that failure and the keyring is not asked twice.
    std::shared_ptr<SecureValueStore> storeForStartUp();
    /// From now on the store reaches the keyring again, as any later use does.
    void startUpEnded();

private:
    class FailingAsRead;

    void runWhenFinished();

    std::shared_ptr<SecureValueStore> store_;
    std::shared_ptr<FailingAsRead> failing_;
    QObject notice_;
    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    std::exception_ptr failure_;
    std::function<void()> whenFinished_;
    /// Only on the thread that made this object: the read's end was told there.
    bool told_ = false;
    AsyncJobs jobs_{1};
};

} // namespace quendral
