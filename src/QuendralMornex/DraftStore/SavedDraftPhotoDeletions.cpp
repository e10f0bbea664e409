#include "QuendralMornex/DraftStore/SavedDraftPhotoDeletions.h"

#include <iterator>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

SavedDraftPhotoDeletions& SavedDraftPhotoDeletions::shared()
{
    static SavedDraftPhotoDeletions deletions;
    return deletions;
}

void SavedDraftPhotoDeletions::noteChange(const std::filesystem::path& folder, const std::set<std::string>& named,
                                          const std::vector<std::string>& dropped)
{
    const std::lock_guard lock(mutex_);
    ++lastChange_;
    if (!named.empty()) {
        if (const auto found = waitingByFolder_.find(folder); found != waitingByFolder_.end()) {
            for (const auto& name : named) found->second.erase(text::trimmed(name));
            if (found->second.empty()) waitingByFolder_.erase(found);
        }
    }
    if (dropped.empty()) return;
    auto& waiting = waitingByFolder_[folder];
    for (const auto& name : dropped) {
        std::string trimmed = text::trimmed(name);
        if (!trimmed.empty()) waiting[std::move(trimmed)] = Waiting{.change = lastChange_};
    }
    if (waiting.empty()) waitingByFolder_.erase(folder);
}

std::uint64_t SavedDraftPhotoDeletions::lastChange() const
{
    const std::lock_guard lock(mutex_);
    return lastChange_;
}

std::shared_ptr<SavedDraftPhotoDeletions::Batch> SavedDraftPhotoDeletions::takeWritten(
    const std::filesystem::path& folder, std::uint64_t lastWritten, std::vector<std::function<void()>> undos)
{
    auto batch = std::make_shared<Batch>();
    batch->owner_ = this;
    batch->folder_ = folder;
    batch->undos_ = std::move(undos);
    const std::lock_guard lock(mutex_);
    if (const auto found = waitingByFolder_.find(folder); found != waitingByFolder_.end()) {
        for (auto& [name, waiting] : found->second) {
            if (waiting.taken || waiting.change > lastWritten) continue;
            waiting.taken = true;
            batch->photos_.push_back({.name = name, .change = waiting.change});
        }
    }
    std::erase_if(batches_, [](const std::shared_ptr<Batch>& earlier) {
        const std::lock_guard done(earlier->mutex_);
        return earlier->done_;
    });
    if (!batch->isEmpty()) batches_.push_back(batch);
    return batch;
}

void SavedDraftPhotoDeletions::dropUnwritten(const std::filesystem::path& folder)
{
    const std::lock_guard lock(mutex_);
    const auto found = waitingByFolder_.find(folder);
    if (found == waitingByFolder_.end()) return;
    std::erase_if(found->second, [](const auto& entry) { return !entry.second.taken; });
    if (found->second.empty()) waitingByFolder_.erase(found);
}

void SavedDraftPhotoDeletions::finishAll()
{
    std::vector<std::shared_ptr<Batch>> batches;
    {
        const std::lock_guard lock(mutex_);
        batches = std::move(batches_);
        batches_.clear();
    }
    for (const auto& batch : batches) batch->finish();
}

void SavedDraftPhotoDeletions::Batch::runUnlessClaimed()
{
    {
        const std::lock_guard lock(mutex_);
        if (claimed_) return;
        claimed_ = true;
    }
    run();
}

void SavedDraftPhotoDeletions::Batch::finish()
{
    runUnlessClaimed();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

void SavedDraftPhotoDeletions::Batch::run()
{
    for (const Photo& photo : photos_) {
        const std::lock_guard lock(owner_->mutex_);
        const auto folder = owner_->waitingByFolder_.find(folder_);
        if (folder == owner_->waitingByFolder_.end()) continue;
        const auto waiting = folder->second.find(photo.name);
        if (waiting == folder->second.end() || waiting->second.change != photo.change) continue;
        folder->second.erase(waiting);
        if (folder->second.empty()) owner_->waitingByFolder_.erase(folder);
        // Under the lock: a change naming it again waits until it is gone or kept.
        DraftStorageCoordinator::deleteStoredImages({photo.name}, folder_);
    }
    undos_.clear();
    const std::lock_guard lock(mutex_);
    done_ = true;
    finished_.notify_all();
}

} // namespace quendral
