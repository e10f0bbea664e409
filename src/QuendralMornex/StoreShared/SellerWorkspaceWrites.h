#pragma once
// The jobs under way that write files into the seller workspace bound when
// they began, before the UI thread takes what they wrote into the store: a
// save of rows as drafts copies its photos into the draft photo folder on a
// worker, then adds its drafts to the list on the UI thread, and the drafts'
// record is written after, on the jobs' writer thread, which no number of
// saves and changes waiting on workers can keep from it. A workspace change
// (a sign-in, a switch, a deletion) runs only at a moment no job writes:
// whoever asks for one waits on a worker until none copies
// (`waitWhileCopying`), never on the UI thread, runs each job's last step
// itself (`finishCopied`), and waits again while their records are written.
// So every job ends in the workspace it began in, landed or failed as the
// disk holds it, nothing lands in a folder while it moves or goes, and the
// window keeps working while a slow disk writes. A job still copying can be
// cancelled: it stops, removes its copies and saves nothing.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

namespace quendral {

/// A row a save of rows as drafts could not save, and why. It is numbered
/// only when it is told, as the queue that holds it then numbers it: another
/// save that ends meanwhile takes its rows out of that queue.
struct DraftSaveFailedRow {
    Uuid rowID;
    /// Its number in the Groups card when its save began; told only should no queue hold it any more.
    int groupNumber = 0;
    std::string reason;

    friend bool operator==(const DraftSaveFailedRow&, const DraftSaveFailedRow&) = default;
};

class SellerWorkspaceWrites {
public:
    using Copying = DraftSaveWaitRules::Copying;
    /// One job's end as far as it has come; guarded by the shared mutex.
    /// It outlives the job's Write: a job whose last hold on its Write went
    /// still copies (its copies not yet removed, its end not yet told) until
    /// the Write's end says it stopped.
    struct Outcome {
        enum class State { underWay, stopped, landed };
        /// The job's own, for as long as it is told of: the place its messages go.
        Uuid id = Uuid::random();
        State state = State::underWay;
        /// The rows the job set out to save.
        int rows = 0;
        int drafts = 0;
        /// The rows saved, which leave their queue.
        std::set<Uuid> savedRowIDs;
        /// The rows that failed, in the save's order: every row when no
        /// draft was saved, else those that failed beside the drafts.
        std::vector<DraftSaveFailedRow> failures;
        /// Whether a workspace change's wait saw the job copying: that wait
        /// then tells what became of it, a failure too.
        bool watched = false;
        /// Until every photo is copied, or the job ends.
        bool copying = true;
        /// From the last step until the drafts' record is written or its
        /// write failed: the job still writes into the workspace.
        bool recording = false;
        Copying progress;

        /// Whether the job still writes into the workspace.
        bool writing() const { return copying || recording; }
    };

    /// One job's writing.
    class Write {
    public:
        /// Cancelled when the seller cancels the job while a workspace change
        /// waits for it, or when the jobs close: the job stops copying.
        const CancellationToken& cancellation() const { return cancellation_; }
        /// Its outcome's id, set once when it begins.
        const Uuid& id() const { return outcome_->id; }
        /// On the worker, after each photo copied.
        void photoCopied();
        /// On the worker, once every photo is copied: `finish` is the step
        /// that takes them into the store, for the UI thread to run next,
        /// whichever comes first: the job's own hop or a workspace change. It
        /// may reach into the job's frame, which waits for that hop.
        void copied(std::function<void()> finish);
        /// On the UI thread: runs the last step unless it has run already.
        void finishIfNeeded();
        /// On the UI thread, from the last step: the drafts are in the list
        /// and their record is queued; the job writes until it `landed`.
        void recordQueued();
        /// On the UI thread, once the drafts' record is written: the rows the
        /// job saved, and its other rows with why they failed; or none saved,
        /// when every row failed or the record could not be written.
        void landed(std::set<Uuid> savedRowIDs, std::vector<DraftSaveFailedRow> failures = {});
        /// Whether a workspace change's wait saw the job copying, and so tells its end.
        bool watched() const;
        /// Ends the writing whatever state it is in (a job that ends early).
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;

    private:
        friend class SellerWorkspaceWrites;
        Write(std::shared_ptr<struct SellerWorkspaceWritesShared> shared, const Copying& planned,
              CancellationToken closing);
        std::shared_ptr<struct SellerWorkspaceWritesShared> shared_;
        /// Guarded by the shared mutex.
        std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
        std::function<void()> finish_;
        CancellationToken cancellation_;
        CancellationToken closing_;
        int closingCallback_ = 0;
    };

    /// Every job writing when it was made, and every job that takes the
    /// workspace's folders while it lives (`begin`, on the UI thread): the
    /// wait of a workspace change holds one from the click that asks for the
    /// change until the change is made, so that it tells the end of every
    /// save begun before the change, whatever place its job took in the
    /// worker pool. Each job it holds counts as watched.
    class Watch {
    public:
        /// The jobs it holds, in the order they began.
        std::vector<std::shared_ptr<const Outcome>> outcomes() const;
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        friend class SellerWorkspaceWrites;
        explicit Watch(std::shared_ptr<struct SellerWorkspaceWritesShared> shared);
        std::shared_ptr<struct SellerWorkspaceWritesShared> shared_;
        /// Guarded by the shared mutex.
        std::vector<std::shared_ptr<const Outcome>> outcomes_;
    };

    SellerWorkspaceWrites();

    /// Called, on whichever thread moved it and with no lock held, whenever
    /// what the jobs write moves: one begins, copies a photo, has copied
    /// everything, lands or ends. What waits for the jobs, or tells the
    /// seller they still write, follows it. Set once, before any job begins.
    void setOnChange(std::function<void()> onChange);

    /// What became of the jobs copying at some moment, summed: the ones that
    /// stopped with nothing saved, the drafts the others put in the list, the
    /// ones whose every row failed, and the rows that failed beside drafts
    /// saved. A job still under way counts nowhere.
    struct Ended {
        int stopped = 0;
        /// The rows of the jobs that stopped.
        int stoppedRows = 0;
        int savedDrafts = 0;
        int failed = 0;
        /// The rows of the jobs that failed.
        int failedRows = 0;
        /// The rows that failed in jobs that saved their other rows.
        int partlyFailedRows = 0;
        /// Every row the jobs saved.
        std::set<Uuid> savedRowIDs;
        /// Every row that failed, with why, in the order of the jobs: told
        /// by the number its queue gives it once told (DraftStore).
        std::vector<DraftSaveFailedRow> failures;
    };

    /// On the UI thread, when a job takes the workspace's folders to write
    /// `planned` into; the job keeps it until it ends. The jobs' `closing`
    /// token cancels it too.
    std::shared_ptr<Write> begin(const Copying& planned, const CancellationToken& closing);
    /// What the jobs still writing have done and have left, summed; none when no job writes.
    std::optional<Copying> copying() const;
    /// On the UI thread: cancels every job still copying.
    void cancelCopying();
    /// On the UI thread: a watch over the jobs writing now and those begun from now on.
    std::shared_ptr<Watch> watch();
    /// On the UI thread: of `outcomes`, each job still under way is no
    /// longer watched (no change came): it tells its own end.
    void letGo(const std::vector<std::shared_ptr<const Outcome>>& outcomes);
    /// The jobs writing now, to ask later what became of them (`ended`); the
    /// wait that asks tells their end, so each counts as watched from now on.
    std::vector<std::shared_ptr<const Outcome>> copyingOutcomes() const;
    Ended ended(const std::vector<std::shared_ptr<const Outcome>>& outcomes) const;
    /// On a worker: returns once no job copies photos or writes a record (a
    /// job waiting for its last step does neither). `progressed` is called here,
    /// with the lock not held, with each new sum while it waits (first at
    /// once). Throws CancellationError once `token` is cancelled.
    void waitWhileCopying(const CancellationToken& token, const std::function<void(const Copying&)>& progressed) const;
    /// On the UI thread: runs every last step of a job that copied everything
    /// and has not run yet.
    void finishCopied();

private:
    /// The sum over the jobs still writing; the caller holds the mutex.
    static std::optional<Copying> copyingWrites(const struct SellerWorkspaceWritesShared& shared);

    std::shared_ptr<struct SellerWorkspaceWritesShared> shared_;
};

/// What the UI thread and the workers share. Guarded by `mutex`, which is
/// recursive: a look over the jobs holds each one for a moment, and when its
/// job let go meanwhile, that look ends it, and the ending takes the mutex too.
struct SellerWorkspaceWritesShared {
    struct Entry {
        std::weak_ptr<SellerWorkspaceWrites::Write> write;
        std::shared_ptr<SellerWorkspaceWrites::Outcome> outcome;
        CancellationToken cancellation;
    };
    std::recursive_mutex mutex;
    std::condition_variable_any changed;
    /// Each job's own, until it has ended and gone.
    std::vector<Entry> writes;
    /// The watches alive, each taking every job begun.
    std::vector<SellerWorkspaceWrites::Watch*> watches;
    /// Set before any job begins, then only read.
    std::function<void()> onChange;
    void changedNow() const
    {
        if (onChange) onChange();
    }
};

} // namespace quendral
