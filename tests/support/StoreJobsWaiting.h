#pragma once
// Waiting, in a test, for the store's background jobs (a photo import's
// copies, a listing) to deliver on the UI thread.

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "QuendralMornex/Store/AppStore.h"

namespace quendral::test_support {

/// Runs the event loop until every job of the store's worker pool has
/// delivered; false when `timeout` passed first.
inline bool waitForStoreJobs(AppStore& store, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (store.jobs().pendingJobCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCoreApplication::processEvents();
    return true;
}

} // namespace quendral::test_support
