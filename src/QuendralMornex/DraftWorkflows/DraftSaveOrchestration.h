#pragma once
// Saving the ticked rows of the draft queue as saved drafts. The rows go in
// the queue's order with the listings the seller edited (or the run built);
// the save workflow checks them against the saved drafts first, and an exact
// duplicate or a title clash is left in the view's state for the main
// window's alert or dialog. A save that may go ahead runs as one job of the
// store's AsyncJobs (the photo copies are file work): the save itself on the
// worker, every read or change of the view and the store on the UI thread.
// Afterwards the saved rows leave the run workspace, their legacy shipping
// edits and their ticks go, and the store's first saved draft is selected.
//
// A replaced draft is deleted only after its row has been saved, so a save
// that fails never loses the draft it was meant to replace.

#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkingCopyAccess.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftSaveOrchestration : public QObject {
    Q_OBJECT

public:
    /// Both outlive the orchestration.
    DraftSaveOrchestration(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies,
                           QObject* parent = nullptr);

    /// The ticked rows in the queue's order: its cards' order once they are
    /// built, else the rows with results as the queue shows them. A ticked row
    /// the queue no longer shows is dropped.
    std::vector<Uuid> orderedSelectedDraftPoolRowIDs() const;
    /// What the preparation reads: a row's stored run result, and its listing
    /// as the queue edited it, else as the run built it.
    PostRunDraftSaveCoordinator::PrepareDependencies draftSavePreparationDependencies() const;
    /// The queue's save button: the ticked rows whose run succeeded. Nothing
    /// happens, without a message, when none is left.
    void saveSelectedRowsAsDrafts();

    /// Starts saving the rows with these listings; ignored while a save runs.
    void startDraftSave(const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID);
    /// Runs a save that may go ahead (a ready start, or the conflict dialog's
    /// answer). `isSavingSelectedDrafts` is true while it runs.
    void performDraftSave(const DraftSaveExecutionRequest& request);

    /// On the UI thread: the store's guardrails and copy titles, all that
    /// starting a save and "Save as Copy" use. Saving and deleting are only
    /// in the job's bundle below.
    DraftSaveWorkflowCoordinator::Dependencies draftSaveWorkflowDependencies();
    /// On the save job's worker: the save copies photos there; every other
    /// member hops to the UI thread.
    static DraftSaveWorkflowCoordinator::Dependencies draftSaveWorkflowDependencies(
        const AsyncJobs::Context& job, const QPointer<DraftSaveOrchestration>& orchestration);

signals:
    /// A save ended and its outcome is applied (also when it saved nothing).
    void draftSaveFinished();

private:
    void finishDraftSave(const std::vector<Uuid>& savedRowIDs);

    MainViewState& view_;
    AppStore& store_;
    DraftWorkingCopyAccess workingCopies_;
};

} // namespace quendral
