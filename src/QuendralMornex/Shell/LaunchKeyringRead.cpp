#include "QuendralMornex/Shell/LaunchKeyringRead.h"

#include <QTimer>

#include <atomic>
#include <utility>

#include "QuendralMornex/Platform/SecureStorage.h"

namespace quendral {

class LaunchKeyringRead::FailingAsRead : public SecureValueStore {
public:
    FailingAsRead(std::shared_ptr<SecureValueStore> store, std::exception_ptr failure)
        : store_(std::move(store)), failure_(std::move(failure))
    {
    }
    void release() { held_.store(false); }

    std::optional<Data> data(const std::string& key) override
    {
        failWhileHeld();
        return store_->data(key);
    }
    void set(const Data& value, const std::string& key) override
    {
        failWhileHeld();
        store_->set(value, key);
    }
    void removeValue(const std::string& key) override
    {
        failWhileHeld();
        store_->removeValue(key);
    }
    std::optional<std::vector<std::string>> keys() override
    {
        failWhileHeld();
        return store_->keys();
    }

private:
    void failWhileHeld() const
    {
        if (held_.load()) std::rethrow_exception(failure_);
    }

    std::shared_ptr<SecureValueStore> store_;
    std::exception_ptr failure_;
    std::atomic<bool> held_{true};
};

LaunchKeyringRead::LaunchKeyringRead(std::shared_ptr<SecureValueStore> store) : store_(std::move(store))
{
    jobs_.start(
        [this](const AsyncJobs::Context&) {
            std::exception_ptr failure;
            try {
                // The single-record store reads its whole record for any key.
                store_->keys();
            } catch (...) {
                failure = std::current_exception();
            }
            // Told here too, for `finishedWithin`, which waits on the UI thread.
            const std::lock_guard guard(mutex_);
            finished_ = true;
            failure_ = failure;
            finishedChanged_.notify_all();
        },
        [this] {
            told_ = true;
            runWhenFinished();
        },
        [](const std::exception_ptr&) {});
}

LaunchKeyringRead::~LaunchKeyringRead()
{
    bool finished = false;
    {
        const std::lock_guard guard(mutex_);
        finished = finished_;
    }
    if (!finished) endKeychainWaits();
    jobs_.close();
}

bool LaunchKeyringRead::finishedWithin(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(mutex_);
    return finishedChanged_.wait_for(guard, timeout, [this] { return finished_; });
}

void LaunchKeyringRead::whenFinished(std::function<void()> then)
{
    const std::lock_guard guard(mutex_);
    whenFinished_ = std::move(then);
    // Already told: run on this thread's next turn, as a telling would.
    if (told_) QTimer::singleShot(0, &notice_, [this] { runWhenFinished(); });
}

void LaunchKeyringRead::runWhenFinished()
{
    // Looked up as it runs: the function may have changed since it was posted.
    std::function<void()> then;
    {
        const std::lock_guard guard(mutex_);
        then = whenFinished_;
    }
    if (then) then();
}

std::shared_ptr<SecureValueStore> LaunchKeyringRead::storeForStartUp()
{
    std::unique_lock guard(mutex_);
    finishedChanged_.wait(guard, [this] { return finished_; });
    if (!failure_) return store_;
    if (!failing_) failing_ = std::make_shared<FailingAsRead>(store_, failure_);
    return failing_;
}

void LaunchKeyringRead::startUpEnded()
{
    if (failing_) failing_->release();
}

} // namespace quendral
