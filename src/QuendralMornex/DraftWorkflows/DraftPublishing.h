#pragma once
// Publishing drafts to eBay from the main view: the confirmed publish as one
// job of the store's AsyncJobs, sent down its road (one saved draft, one row
// of the last run, the ticked saved drafts, the ticked rows), and every
// closure the publishing coordinators read and change the view and the store
// through: what a draft or row publishes, whether it is busy, its status
// line, the bulk flag and messages, the failure alert, and the blocking
// overlay with its operation lock. The single publish's store steps (the
// publish itself, its log, its message) are the publishing area's bundle,
// which the view's steps are added to.
//
// The coordinators run on the job's worker. Every closure that reads or
// changes view or store state hops to the UI thread (blocking), and each
// "busy? then mark busy" is one such hop, so a double click cannot publish a
// draft twice. The store's publish runs on the worker with the job's token as
// the Stop of a single publish; a bulk publish stops between drafts only.
// Bundles are built on the UI thread, afresh for every coordinator call.

#include <QObject>
#include <QPointer>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkingCopyAccess.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishExecutionCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishWorkflowCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftPublishing : public QObject {
    Q_OBJECT

public:
    /// Both outlive the publishing backend.
    DraftPublishing(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies,
                    QObject* parent = nullptr);

    // --- What a draft publishes (UI thread) ---------------------------------------------------

    /// The name the publish texts use: the title, else the identified item, else "this draft".
    std::string savedDraftPublishDisplayName(const Uuid& draftID, const ListingEditorSnapshot& snapshot) const;
    std::string postRunDraftPublishDisplayName(const Uuid& rowID, const ListingEditorSnapshot& snapshot) const;
    /// A saved draft as it stands: its unsaved edits and working photos over
    /// the stored draft; nothing when the store no longer holds it.
    std::optional<SavedDraftBulkPublishLiveState> savedDraftLiveState(const Uuid& draftID) const;
    /// A row of the last run as its draft would be published: the row's
    /// edits over the listing its run built, with the row's photos; nothing
    /// when the row is gone or its run did not succeed.
    std::optional<PostRunDraftBulkPublishPreparedRow> postRunPreparedRow(const Uuid& rowID) const;
    std::optional<ListingEditorSnapshot> postRunSnapshotForPublish(const Uuid& rowID) const;
    /// The full draft check a bulk publish and its confirmation make: the
    /// seller's marketplace applied, no legacy shipping details, the draft's
    /// identity playing no part.
    SavedDraftListingReadiness bulkPublishReadiness(const ListingEditorSnapshot& snapshot,
                                                    const std::vector<SavedDraftImage>& images) const;
    /// The saved drafts a bulk publish takes, in the saved list's order: the
    /// given ids, else the drafts ticked for bulk work now.
    std::vector<Uuid> savedDraftPublishTargets(const std::optional<std::vector<Uuid>>& targetDraftIDs) const;
    /// The rows a bulk publish takes, in the run's order, those whose run
    /// succeeded only: the given ids, else the queue's ticked rows now.
    std::vector<Uuid> postRunDraftPublishTargets(const std::optional<std::vector<Uuid>>& targetRowIDs) const;

    // --- Confirmations and the overlay (UI thread) ---------------------------------------------

    DraftPublishConfirmationCoordinator::SavedDependencies savedDraftPublishConfirmationDependencies();
    DraftPublishConfirmationCoordinator::PostRunDependencies postRunDraftPublishConfirmationDependencies();
    /// The overlay's operation lock in the store's list.
    DraftPublishOverlayCoordinator::Dependencies draftPublishOverlayDependencies();

    // --- The publish task --------------------------------------------------------------------

    /// Runs when the seller confirms: closes the confirmation, and unless a
    /// publish task runs, clears the cancellation flag and starts the
    /// confirmed publish as a job, kept in `draftPublishTask` until it ends.
    /// One publish runs at a time: a confirmation while one runs only closes,
    /// and never stops the first publish. `context` must not be the view
    /// state's own (it is cleared here).
    void startDraftPublishTask(const DraftPublishConfirmationContext& context);

    /// On a publish job's worker: the bulk publish of saved drafts (or of
    /// rows) through its workflow, with `savedDraftPublishTargets` (or
    /// `postRunDraftPublishTargets`) of the given ids.
    static void publishSelectedDrafts(const AsyncJobs::Context& job, const QPointer<DraftPublishing>& publishing,
                                      const std::optional<std::vector<Uuid>>& targetDraftIDs);
    static void publishSelectedPostRunDrafts(const AsyncJobs::Context& job, const QPointer<DraftPublishing>& publishing,
                                             const std::optional<std::vector<Uuid>>& targetRowIDs);

    // --- The bundles of a publish job ---------------------------------------------------------
    // Built on the UI thread for a coordinator that runs on `job`'s worker;
    // `job` outlives the bundle.

    DraftPublishExecutionCoordinator::Dependencies draftPublishExecutionDependencies(const AsyncJobs::Context& job);
    /// Saved and post-run bulk publishes share one publishing flag and one failure alert.
    DraftBulkPublishWorkflowCoordinator::SavedDependencies savedDraftBulkPublishWorkflowDependencies(
        const AsyncJobs::Context& job);
    DraftBulkPublishWorkflowCoordinator::PostRunDependencies postRunDraftBulkPublishWorkflowDependencies(
        const AsyncJobs::Context& job);
    /// A draft being uploaded or having its category changed is busy here.
    DraftBulkPublishCoordinator::SavedDependencies savedDraftBulkPublishDependencies(const AsyncJobs::Context& job);
    DraftBulkPublishCoordinator::PostRunDependencies postRunDraftBulkPublishDependencies(const AsyncJobs::Context& job);
    /// Only an upload makes a draft busy here.
    DraftSinglePublishWorkflowCoordinator::SavedDependencies savedDraftSinglePublishWorkflowDependencies(
        const AsyncJobs::Context& job);
    DraftSinglePublishWorkflowCoordinator::PostRunDependencies postRunDraftSinglePublishWorkflowDependencies(
        const AsyncJobs::Context& job);
    DraftSinglePublishCoordinator::SavedDependencies savedDraftSinglePublishDependencies(const AsyncJobs::Context& job);
    DraftSinglePublishCoordinator::PostRunDependencies postRunDraftSinglePublishDependencies(
        const AsyncJobs::Context& job);

signals:
    /// The publish task ended (its state is already cleared).
    void draftPublishTaskFinished();

private:
    /// The closures a saved draft's and a post-run row's bundles share (beside the bundles).
    struct SharedBundles;

    void finishDraftPublishTask(const Uuid& taskID);
    /// Opens (or, with a lock running, moves on) the overlay.
    void beginPublishOverlay(const DraftPublishOverlayBeginRequest& request);
    /// Finishes the overlay's lock and clears the overlay.
    void endPublishOverlay(const AppOperationStatus& status, const std::optional<std::string>& detail,
                           const std::optional<Uuid>& relatedEntityID, const std::optional<std::string>& logPath);
    /// Answers whether a bulk publish may start, raising the shared flag in the same step.
    bool beginBulkPublishingIfIdle();
    void setBulkPublishing(bool isPublishing);
    void setBulkFailureAlert(const std::optional<DraftBulkPublishFailureAlertContext>& alert);
    /// A single publish's overlay begin, for a draft or a row.
    void beginSinglePublishOverlay(DraftPublishOverlayScope scope, const Uuid& id, const std::string& displayName);
    /// A bulk publish's overlay update, carrying the overlay state so one lock lives through the run.
    void updateBulkPublishOverlay(DraftPublishOverlayScope scope, const std::string& detail,
                                  const std::string& progressLabel);
    /// The saved draft the row was just saved as, the newest of the row.
    std::optional<PreparedPostRunDraftForPublish> newSavedDraftOfRow(const Uuid& rowID,
                                                                     const std::set<Uuid>& earlierDraftIDs) const;

    MainViewState& view_;
    AppStore& store_;
    DraftWorkingCopyAccess workingCopies_;
};

} // namespace quendral
