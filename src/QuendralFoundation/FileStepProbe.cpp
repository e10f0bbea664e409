#include "QuendralFoundation/FileStepProbe.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace quendral::file_step_probe {

namespace {

struct FileStepWatching {
    std::mutex mutex;
    std::shared_ptr<const Observer> observer;
    Conditions conditions;
    std::atomic<bool> any{false};
};

FileStepWatching& fileStepWatching()
{
    static FileStepWatching shared;
    return shared;
}

} // namespace

Watch::Watch(Observer observer, Conditions conditions)
{
    FileStepWatching& shared = fileStepWatching();
    const std::lock_guard lock(shared.mutex);
    shared.observer = std::make_shared<const Observer>(std::move(observer));
    shared.conditions = conditions;
    shared.any = true;
}

Watch::~Watch()
{
    FileStepWatching& shared = fileStepWatching();
    const std::lock_guard lock(shared.mutex);
    shared.any = false;
    shared.observer.reset();
    shared.conditions = {};
}

void tell(Step step, const std::filesystem::path& path)
{
    FileStepWatching& shared = fileStepWatching();
    if (!shared.any.load(std::memory_order_relaxed)) return;
    std::shared_ptr<const Observer> observer;
    {
        const std::lock_guard lock(shared.mutex);
        observer = shared.observer;
    }
    // Outside the lock: an observer that waits holds up only the write that told it.
    if (observer && *observer) (*observer)(step, path);
}

Conditions conditions()
{
    FileStepWatching& shared = fileStepWatching();
    if (!shared.any.load(std::memory_order_relaxed)) return {};
    const std::lock_guard lock(shared.mutex);
    return shared.conditions;
}

} // namespace quendral::file_step_probe
