#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"

#include <exception>
#include <set>
#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"
#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

namespace quendral {

namespace {

/// Runs `work` on the UI thread while the orchestration lives; one that is
/// gone ends the job as cancelled.
template <class Work>
auto onUiThreadWhileSaving(const AsyncJobs::Context& job, const QPointer<DraftSaveOrchestration>& orchestration,
                           Work&& work)
{
    return job.onUiThread([&] {
        if (!orchestration) throw CancellationError();
        return work(*orchestration);
    });
}

} // namespace

DraftSaveOrchestration::DraftSaveOrchestration(MainViewState& view, AppStore& store,
                                               DraftWorkingCopyAccess workingCopies, QObject* parent)
    : QObject(parent), view_(view), store_(store), workingCopies_(std::move(workingCopies))
{
}

std::vector<Uuid> DraftSaveOrchestration::orderedSelectedDraftPoolRowIDs() const
{
    const DraftsViewState& drafts = view_.draftsState();
    if (drafts.selectedRowIDsForDraftSaving.empty()) return {};
    std::vector<Uuid> cardRowIDs;
    for (const PostRunListingEntry& entry : *drafts.postRunListingEntriesCache) cardRowIDs.push_back(entry.rowID);
    const PhotoLibraryStore& library = *store_.photoLibrary();
    const std::vector<Uuid> displayRowIDs = cardRowIDs.empty() ? WorkspaceChangeRules::postRunDisplayRowIDs(
                                                                     library.rows(), library.rowRunResultsByRowID(),
                                                                     store_.drafts()->savedDraftSourcePlaces())
                                                               : std::vector<Uuid>{};
    return PostRunDraftSaveCoordinator::orderedSelectedRowIDs(
        drafts.selectedRowIDsForDraftSaving, DraftWorkflowRules::draftPoolDisplayOrder(cardRowIDs, displayRowIDs));
}

PostRunDraftSaveCoordinator::PrepareDependencies DraftSaveOrchestration::draftSavePreparationDependencies() const
{
    const AppStore* store = &store_;
    const DraftWorkingCopyAccess* workingCopies = &workingCopies_;
    return {
        .runResultByRowID = [store](const Uuid& rowID) -> std::optional<RowRunResult> {
            const auto& results = store->photoLibrary()->rowRunResultsByRowID();
            const auto found = results.find(rowID);
            if (found == results.end()) return std::nullopt;
            return found->second;
        },
        .snapshotForEligibleRow =
            [workingCopies](const Uuid& rowID, const RowRunResult&) {
                // The row's edited listing, else the one its run built.
                return workingCopies->savedDraftSnapshot(
                    rowID, workingCopies->originalPostRunDraftSnapshot(rowID).value_or(ListingEditorSnapshot{}));
            },
    };
}

void DraftSaveOrchestration::saveSelectedRowsAsDrafts()
{
    const auto prepared = PostRunDraftSaveCoordinator::prepareSelectedRows(orderedSelectedDraftPoolRowIDs(),
                                                                           draftSavePreparationDependencies());
    if (!prepared) return;
    startDraftSave(prepared->rowIDs, prepared->snapshotsByRowID);
}

void DraftSaveOrchestration::startDraftSave(const std::vector<Uuid>& rowIDs,
                                            const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID)
{
    const auto result = PostRunDraftSaveCoordinator::startSave(
        {.rowIDs = rowIDs,
         .snapshotsByRowID = snapshotsByRowID,
         .isAlreadySaving = view_.operationsState().isSavingSelectedDrafts},
        {.startSave = [this](const std::vector<Uuid>& ids, const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
            return DraftSaveWorkflowCoordinator::startSave(ids, snapshots, draftSaveWorkflowDependencies());
        }});
    if (!result) return;
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.isSavingSelectedDrafts = result->nextIsSavingSelectedDrafts;
        state.draftExactDuplicateAlertContext = result->nextDraftExactDuplicateAlertContext;
        state.pendingDraftSaveRequest = result->nextPendingDraftSaveRequest;
        state.showingDraftSaveConflictDialog = result->nextShowingDraftSaveConflictDialog;
    });
    if (result->executionRequest) performDraftSave(*result->executionRequest);
}

void DraftSaveOrchestration::performDraftSave(const DraftSaveExecutionRequest& request)
{
    view_.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });
    const QPointer<DraftSaveOrchestration> self(this);
    store_.jobs().start(
        [self, request](const AsyncJobs::Context& job) {
            return DraftSaveWorkflowCoordinator::execute(request, draftSaveWorkflowDependencies(job, self));
        },
        [self](const DraftSaveExecutionResult& result) {
            if (self) self->finishDraftSave(result.savedRowIDs);
        },
        [self](std::exception_ptr) {
            if (self) self->finishDraftSave({});
        });
}

void DraftSaveOrchestration::finishDraftSave(const std::vector<Uuid>& savedRowIDs)
{
    if (savedRowIDs.empty()) {
        // Nothing saved: the ticks, the rows and their edits stay for another try.
        view_.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = false; });
        emit draftSaveFinished();
        return;
    }
    // The save's own report (the groups that failed) stays in its own place.
    store_.drafts()->removeRowsAfterDraftSave(savedRowIDs);
    const std::set<Uuid> saved(savedRowIDs.begin(), savedRowIDs.end());
    const std::vector<SavedListingDraft>& savedDrafts = store_.drafts()->savedDrafts();
    const std::optional<Uuid> firstSavedDraftID = savedDrafts.empty() ? std::nullopt
                                                                      : std::optional<Uuid>(savedDrafts.front().id);
    view_.updateDraftsState([&](DraftsViewState& state) {
        for (const Uuid& rowID : savedRowIDs) state.savedDraftLegacyShippingDetailsEditsByID.erase(rowID);
        std::erase_if(state.selectedRowIDsForDraftSaving, [&](const Uuid& id) { return saved.contains(id); });
        state.selectedSavedDraftID = firstSavedDraftID;
    });
    view_.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = false; });
    emit draftSaveFinished();
}

DraftSaveWorkflowCoordinator::Dependencies DraftSaveOrchestration::draftSaveWorkflowDependencies()
{
    AppStore* store = &store_;
    DraftSaveWorkflowCoordinator::Dependencies dependencies;
    dependencies.analyzeGuardrails = [store](const std::vector<Uuid>& rowIDs,
                                             const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
        return store->drafts()->analyzeDraftSaveGuardrails(rowIDs, snapshots);
    };
    dependencies.uniqueDraftCopyTitle = [store](const std::string& baseTitle,
                                                const std::vector<std::string>& reservedTitles) {
        return store->drafts()->uniqueDraftCopyTitle(baseTitle, reservedTitles);
    };
    return dependencies;
}

DraftSaveWorkflowCoordinator::Dependencies DraftSaveOrchestration::draftSaveWorkflowDependencies(
    const AsyncJobs::Context& job, const QPointer<DraftSaveOrchestration>& orchestration)
{
    const AsyncJobs::Context* context = &job;
    const auto hop = [context, orchestration](auto work) {
        return onUiThreadWhileSaving(*context, orchestration, std::move(work));
    };
    return {
        .analyzeGuardrails =
            [hop](const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
                return hop([&](DraftSaveOrchestration& self) {
                    return self.store_.drafts()->analyzeDraftSaveGuardrails(rowIDs, snapshots);
                });
            },
        .uniqueDraftCopyTitle =
            [hop](const std::string& baseTitle, const std::vector<std::string>& reservedTitles) {
                return hop([&](DraftSaveOrchestration& self) {
                    return self.store_.drafts()->uniqueDraftCopyTitle(baseTitle, reservedTitles);
                });
            },
        .deleteSavedDrafts =
            [hop](const std::vector<Uuid>& draftIDs) {
                hop([&](DraftSaveOrchestration& self) { self.store_.drafts()->deleteSavedDrafts(draftIDs); });
            },
        .saveRowsAsDrafts =
            [hop, context](const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
                // Only the saved rows' legacy shipping edits go with them; the others stay in the view.
                struct Inputs {
                    AppStore* store;
                    std::map<Uuid, TradingShippingDetailsSnapshot> legacyShippingDetailsByRowID;
                };
                const Inputs inputs = hop([&](DraftSaveOrchestration& self) {
                    return Inputs{.store = &self.store_,
                                  .legacyShippingDetailsByRowID = DraftWorkflowRules::entriesForIDs(
                                      self.view_.draftsState().savedDraftLegacyShippingDetailsEditsByID, rowIDs)};
                });
                return inputs.store->drafts()->saveRowsAsDrafts(*context, rowIDs, snapshots,
                                                                inputs.legacyShippingDetailsByRowID);
            },
    };
}

} // namespace quendral
