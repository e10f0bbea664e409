/*
 * Passes each told event to the one observer a Watch has installed, through a process-wide slot
 * whose pointer a mutex guards and whose flag lets tell return early.
 */
#include "QuendralFoundation/PhotoReadProbe.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace quendral::photo_read_probe {

namespace {

struct Watching {
    std::mutex mutex;
    std::shared_ptr<const Observer> observer;
    std::atomic<bool> any{false};
};

Watching& watching()
{
    static Watching shared;
    return shared;
}

} // namespace

Watch::Watch(Observer observer)
{
    Watching& shared = watching();
    const std::lock_guard lock(shared.mutex);
    shared.observer = std::make_shared<const Observer>(std::move(observer));
    shared.any = true;
}

Watch::~Watch()
{
    Watching& shared = watching();
    const std::lock_guard lock(shared.mutex);
    shared.any = false;
    // Drops only the slot's reference: a tell that has already copied the pointer keeps the
    // observer alive and may still be calling it after this returns.
    shared.observer.reset();
}

void tell(Event event, std::uint64_t amount)
{
    Watching& shared = watching();
    // Relaxed order is enough because the flag only hints; the observer itself is read under the
    // mutex.
    if (!shared.any.load(std::memory_order_relaxed)) return;
    std::shared_ptr<const Observer> observer;
    {
        const std::lock_guard lock(shared.mutex);
        observer = shared.observer;
    }
    // Called outside the lock, so that an observer that waits holds up
    // only the read that told it.
    if (observer && *observer) (*observer)(event, amount);
}

} // namespace quendral::photo_read_probe
