#include "QuendralMornex/Shell/LaunchKeyringRead.h"

#include <QTimer>

#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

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

std::optional<std::string> LaunchKeyringRead::failure()
{
    std::unique_lock guard(mutex_);
    finishedChanged_.wait(guard, [this] { return finished_; });
    if (!failure_) return std::nullopt;
    return errorDescription(failure_);
}

std::string LaunchKeyringState::unreadMessage(const std::string& reason)
{
    return AppStore::keyringUnreadMessage(reason) +
           " The drafts and everything else in the data folder are there, not read yet and left as they are; they "
           "open once the keyring is read. Unlock the keyring and press Try Again.";
}

void LaunchKeyringState::setFailure(const std::optional<std::string>& reason)
{
    message_ = reason ? QString::fromStdString(unreadMessage(*reason)) : QString();
    emit changed();
}

} // namespace quendral
