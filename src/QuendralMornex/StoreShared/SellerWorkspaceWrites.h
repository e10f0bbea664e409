#pragma once
// The jobs under way that write files into the seller workspace bound when
// they began, before the UI thread takes what they wrote into the store: a
// save of rows as drafts copies its photos into the draft photo folder on a
// worker, then adds its drafts to the list on the UI thread. A workspace
// change (a sign-in, a switch, a deletion) settles them first: it waits, on
// the UI thread, until no job copies any more (they never hop while they
// copy, so the wait cannot close on itself), then runs each job's last step
// itself. So every job ends in the workspace it began in, and nothing lands
// in a folder while it moves or goes.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quendral {

class SellerWorkspaceWrites {
public:
    /// One job's writing.
    class Write {
    public:
        /// On the worker, once every file is written: `finish` is the step
        /// that takes them into the store, for the UI thread to run next,
        /// whichever comes first: the job's own hop or a settle. It may
        /// reach into the job's frame, which waits for that hop.
        void copied(std::function<void()> finish);
        /// On the UI thread: runs the last step unless it has run already.
        void finishIfNeeded();
        /// Ends the writing whatever state it is in (a job that ends early).
        ~Write();

    private:
        friend class SellerWorkspaceWrites;
        explicit Write(std::shared_ptr<struct SellerWorkspaceWritesShared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<struct SellerWorkspaceWritesShared> shared_;
        bool copying_ = true;
        std::function<void()> finish_;
    };

    SellerWorkspaceWrites();

    /// On the UI thread, when a job takes the workspace's folders; the job
    /// keeps it until it ends.
    std::shared_ptr<Write> begin();
    /// On the UI thread: waits until no job copies (showing the busy state
    /// while it waits), then runs every job's last step that has not run.
    void settle();
    /// Called with true when a settle starts to wait and with false when it
    /// stops; the store shows the window busy. Tests use it to go on with a
    /// copy they held back.
    void setShowBusy(std::function<void(bool busy)> showBusy) { showBusy_ = std::move(showBusy); }

private:
    std::shared_ptr<struct SellerWorkspaceWritesShared> shared_;
    std::function<void(bool)> showBusy_;
};

/// What the UI thread and the workers share. Guarded by `mutex`.
struct SellerWorkspaceWritesShared {
    std::mutex mutex;
    std::condition_variable changed;
    /// Each job's own; one that has gone counts no more.
    std::vector<std::weak_ptr<SellerWorkspaceWrites::Write>> writes;
};

} // namespace quendral
