#pragma once
// The photo files saved draft changes stopped naming, from the change until
// they are deleted. A change's photos may go only once the disk holds it
// (its journal or "saved-drafts.json"), and the deletions of a write of hundreds of drafts are a stall of
// their own, so each write hands its photos (with the undo copies it let go,
// as costly to free) to one worker job.
//
// Each noted change gets a number; a dropped name waits with the number of
// the last change that dropped it. A write takes the names waiting for the
// changes it carried; its job deletes each one that still waits with that
// number, checking and deleting under the lock. So a name that a later change
// names again (taken out of waiting), or whose change a failed write took back
// (the drafts name it again), is never deleted. Photo folders are the file
// system's, not one store's: there is one of these per process, keyed by folder.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace quendral {

class SavedDraftPhotoDeletions {
public:
    /// One write's deletions, and the undo copies it let go.
    class Batch {
    public:
        /// Deletes the photos still waiting for their change and frees the
        /// undo copies; once, on whichever thread claims it first.
        void runUnlessClaimed();
        /// Runs it here unless a worker has, then waits until it is over.
        void finish();
        bool isEmpty() const { return photos_.empty() && undos_.empty(); }

    private:
        friend class SavedDraftPhotoDeletions;
        struct Photo {
            std::string name;
            std::uint64_t change = 0;
        };
        void run();

        SavedDraftPhotoDeletions* owner_ = nullptr;
        std::filesystem::path folder_;
        std::vector<Photo> photos_;
        std::vector<std::function<void()>> undos_;
        std::mutex mutex_;
        std::condition_variable finished_;
        bool claimed_ = false;
        bool done_ = false;
    };

    static SavedDraftPhotoDeletions& shared();

    /// A change of the drafts whose photos are in `folder`: the names it
    /// names stop waiting, the names no draft names after it wait for it.
    /// Noted just before the change is queued for writing.
    void noteChange(const std::filesystem::path& folder, const std::set<std::string>& named,
                    const std::vector<std::string>& dropped);
    /// The number of the last change noted: a write started now carries it.
    std::uint64_t lastChange() const;
    /// Once a write of `folder` that carried every change up to `lastWritten`
    /// ended well: the batch of the names waiting for those changes, holding
    /// the undo copies that write let go. Kept until finished, for `finishAll`.
    std::shared_ptr<Batch> takeWritten(const std::filesystem::path& folder, std::uint64_t lastWritten,
                                       std::vector<std::function<void()>> undos);
    /// Once a write of `folder` failed and every change not yet written was
    /// taken back: nothing waits for those changes any more.
    void dropUnwritten(const std::filesystem::path& folder);
    /// Finishes every batch taken so far, here when no worker has started it.
    void finishAll();

private:
    struct Waiting {
        std::uint64_t change = 0;
        /// In a batch already.
        bool taken = false;
    };

    mutable std::mutex mutex_;
    /// Trimmed stored names by photo folder.
    std::map<std::filesystem::path, std::unordered_map<std::string, Waiting>> waitingByFolder_;
    std::uint64_t lastChange_ = 0;
    std::vector<std::shared_ptr<Batch>> batches_;
};

} // namespace quendral
