#pragma once
// The view's side of publishing a draft and changing its category: opens the
// publish confirmation for one saved draft or the drafts ticked for bulk
// work, opens the category picker, runs the confirmed publish as one job of
// the store's AsyncJobs, and hands the publish workflows the closures through
// which they read a draft's working copy, mark it busy, write its status line
// and show the blocking overlay behind an operation lock. It also takes the
// seller from an operation in the activity centre to where its object lives,
// and closes the category-change overlay.
//
// The publish workflows run on the job's worker; every closure that reads or
// changes view or store state hops to the UI thread, and the call to eBay runs
// on the worker with the job's token as the seller's Stop.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/Store/AsyncJobs.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishExecutionCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishWorkflowCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;
class DraftWorkingCopies;
class SavedDraftAutosave;

class DraftPublishWiring : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the publish wiring.")

public:
    /// All four outlive the wiring.
    DraftPublishWiring(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                       SavedDraftAutosave& autosave, QObject* parent = nullptr);

    // --- Confirmations and pickers -----------------------------------------------------------

    /// The publish button of a saved draft's edit bar.
    void presentSavedDraftPublishConfirmation(const Uuid& draftID);
    /// The bulk publish button: the ticked drafts in the store's order, or
    /// "Select at least one draft." in the bulk status line when none is ticked.
    void presentSavedDraftBulkPublishConfirmation();
    /// The category control of a saved draft: the picker over the stored
    /// category list, or the store's error message when there is none.
    void presentSavedDraftCategoryPicker(const SavedListingDraft& draft, const ListingEditorSnapshot& snapshot);
    /// Where the picker's suggestions come from: the category change's one
    /// rule, handed in by the main view. Without it the picker offers none.
    void setDraftCategorySelectionDependencies(
        std::function<DraftCategorySelectionCoordinator::Dependencies()> dependencies)
    {
        draftCategorySelectionDependencies_ = std::move(dependencies);
    }

    /// The name the publish texts use: the title, else the identified item, else "this draft".
    std::string savedDraftPublishDisplayName(const Uuid& draftID, const ListingEditorSnapshot& snapshot) const;
    std::string postRunDraftPublishDisplayName(const Uuid& rowID, const ListingEditorSnapshot& snapshot) const;

    // --- The publish task ------------------------------------------------------------------------

    /// Runs when the seller confirms: cancels a running publish task, closes
    /// the confirmation, clears the cancellation flag and starts the
    /// confirmed publish as a job, kept in `draftPublishTask` until it ends.
    void startDraftPublishTask(const DraftPublishConfirmationContext& context);

    /// UI thread: the overlay's operation lock in the store's list.
    DraftPublishOverlayCoordinator::Dependencies draftPublishOverlayDependencies();
    /// On the job's worker: the closures hop to the UI thread for state.
    DraftPublishExecutionCoordinator::Dependencies draftPublishExecutionDependencies(const AsyncJobs::Context& job);
    DraftSinglePublishWorkflowCoordinator::SavedDependencies savedDraftSinglePublishWorkflowDependencies(
        const AsyncJobs::Context& job);
    DraftSinglePublishCoordinator::SavedDependencies savedDraftSinglePublishDependencies(const AsyncJobs::Context& job);

    // --- The activity centre and the category change ------------------------------------------------

    /// Closes the activity centre and shows where the operation's object lives.
    void revealOperation(const AppOperationLock& lock);
    /// Finishes the category change's lock and closes its overlay, only when
    /// the overlay shown is the one of `targetID`.
    void endDraftCategoryChangeOverlay(const Uuid& targetID, const AppOperationStatus& status,
                                       const std::optional<std::string>& detail);

signals:
    /// The publish task ended (its state is already cleared).
    void draftPublishTaskFinished();

private:
    void finishDraftPublishTask(const Uuid& taskID);
    /// The confirmation's reads: busy marks, the working copy, live readiness.
    DraftPublishConfirmationCoordinator::SavedDependencies savedDraftPublishConfirmationDependencies();

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    SavedDraftAutosave& autosave_;
    std::function<DraftCategorySelectionCoordinator::Dependencies()> draftCategorySelectionDependencies_;
};

} // namespace quendral
