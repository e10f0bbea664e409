#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"

#include <exception>
#include <utility>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySuggestionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace Flow = DraftWorkflowRules::DraftCategoryChange;

DraftCategoryChange::DraftCategoryChange(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies,
                                         QObject* parent)
    : QObject(parent), view_(view), store_(store), workingCopies_(std::move(workingCopies))
{
    hooks_.draftEditorLLMProvider = [this](const Uuid& draftID) -> std::optional<LLMProvider> {
        const auto& providers = view_.draftsState().draftEditorLLMProvidersByID;
        const auto found = providers.find(draftID);
        if (found == providers.end()) return std::nullopt;
        return found->second;
    };
}

void DraftCategoryChange::applyDraftCategorySelection(const Uuid& draftID, const EbayCategoryOption& selectedCategory)
{
    view_.updateOperationsState([](DraftOperationsViewState& state) { state.draftCategoryPickerContext.reset(); });

    const ListingEditorSnapshot stored = workingCopies_.persistedSavedDraftSnapshot(draftID, ListingEditorSnapshot{});
    Flow::Inputs inputs{.workingSnapshot = workingCopies_.savedDraftSnapshot(draftID, stored),
                        .selectedCategory = selectedCategory};
    const SavedListingDraft* savedDraft = store_.drafts()->savedDraftWithID(draftID);
    if (savedDraft) inputs.savedDraftIdentifiedItem = savedDraft->identifiedItem;
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    if (const auto result = results.find(draftID);
        result != results.end() && result->second.status == RowRunStatus::success) {
        inputs.successfulRunIdentifiedItem = result->second.identifiedItem;
    }
    const DraftOperationsViewState& operations = view_.operationsState();
    inputs.isSavedDraftChanging = operations.changingSavedDraftCategoryIDs.contains(draftID);
    inputs.isPostRunDraftChanging = operations.changingPostRunDraftCategoryRowIDs.contains(draftID);
    const auto plan = Flow::plan(draftID, inputs);
    if (!plan) return;

    const std::optional<LLMProvider> provider = hooks_.draftEditorLLMProvider ? hooks_.draftEditorLLMProvider(draftID)
                                                                              : std::nullopt;
    const std::string startedStatus(Flow::startedStatusMessage);
    const Target target = plan->target == Flow::Target::savedDraft ? Target::savedDraft : Target::postRunDraft;
    const QPointer<DraftCategoryChange> self(this);
    AppStore* store = &store_;
    const auto finished = [self, target, draftID](const DraftCategoryChangeExecutionResult& result) {
        if (self) self->finishChange(target, draftID, result);
    };
    // The coordinator answers every failure itself; this only sees the jobs
    // closing under it, which leaves the draft as it was.
    const auto interrupted = [self, target, draftID](std::exception_ptr) {
        if (self) self->finishChange(target, draftID, {.overlayStatus = AppOperationStatus::canceled()});
    };

    if (target == Target::savedDraft) {
        const auto& imageEdits = view_.draftsState().savedDraftImageEditsByID;
        const auto edited = imageEdits.find(draftID);
        SavedDraftCategoryChangeRequest request{.draftID = draftID,
                                                .currentSnapshot = inputs.workingSnapshot,
                                                .images = edited != imageEdits.end() ? edited->second
                                                                                     : savedDraft->images,
                                                .selectedCategory = selectedCategory,
                                                .providerOverride = provider,
                                                .displayName = plan->displayName};
        view_.updateOperationsState(
            [&](DraftOperationsViewState& state) { state.changingSavedDraftCategoryIDs.insert(draftID); });
        beginOverlayAndLock(draftID, plan->operationKind, plan->operationScope, plan->overlayDetail);
        view_.updateOperationsState([&](DraftOperationsViewState& state) {
            state.draftUploadStatusByDraftID.insert_or_assign(draftID, startedStatus);
        });
        store_.jobs().start(
            [store, request = std::move(request)](const AsyncJobs::Context& job) {
                return DraftCategoryChangeCoordinator::applySavedDraftChange(
                    request, savedDraftCategoryChangeDependencies(job, *store));
            },
            finished, interrupted);
        return;
    }

    PostRunDraftCategoryChangeRequest request{.rowID = draftID,
                                              .currentSnapshot = inputs.workingSnapshot,
                                              .selectedCategory = selectedCategory,
                                              .providerOverride = provider,
                                              .displayName = plan->displayName};
    view_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.changingPostRunDraftCategoryRowIDs.insert(draftID); });
    beginOverlayAndLock(draftID, plan->operationKind, plan->operationScope, plan->overlayDetail);
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.postRunDraftUploadStatusByRowID.insert_or_assign(draftID, startedStatus);
    });
    store_.jobs().start(
        [store, request = std::move(request)](const AsyncJobs::Context& job) {
            return DraftCategoryChangeCoordinator::applyPostRunDraftChange(
                request, postRunDraftCategoryChangeDependencies(job, *store));
        },
        finished, interrupted);
}

void DraftCategoryChange::beginOverlayAndLock(const Uuid& draftID, AppOperationKind kind,
                                              const AppOperationScope& scope, const std::string& detail)
{
    const std::string title(Flow::overlayTitle);
    const std::string progressLabel(Flow::progressLabel);
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryChangeOverlayContext = DraftCategoryChangeOverlayContext{
            .targetID = draftID, .title = title, .detail = detail};
    });
    std::vector<AppOperationLock> locks = store_.operationLocks();
    if (const auto active = view_.operationsState().activeDraftCategoryChangeOperationID) {
        // A change whose lock is still recorded as active: that lock carries on.
        AppOperationLockCoordinator::updateOperation(locks,
                                                     {.operationID = *active,
                                                      .title = title,
                                                      .detail = detail,
                                                      .progressLabel = progressLabel,
                                                      .relatedEntityID = draftID},
                                                     store_.now());
        store_.setOperationLocks(std::move(locks));
        return;
    }
    const Uuid operationID = AppOperationLockCoordinator::beginOperation(locks,
                                                                         {.kind = kind,
                                                                          .scope = scope,
                                                                          .title = title,
                                                                          .detail = detail,
                                                                          .isBlocking = true,
                                                                          .isCancelable = false,
                                                                          .progressLabel = progressLabel,
                                                                          .relatedEntityID = draftID,
                                                                          .logPath = std::nullopt},
                                                                         store_.now());
    store_.setOperationLocks(std::move(locks));
    view_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.activeDraftCategoryChangeOperationID = operationID; });
}

void DraftCategoryChange::finishChange(Target target, const Uuid& draftID,
                                       const DraftCategoryChangeExecutionResult& result)
{
    if (result.updatedSnapshot) {
        // The stored draft (or the row's unedited listing) tells whether the rebuilt one is an edit.
        workingCopies_.setSavedDraftWorkingSnapshot(
            draftID, *result.updatedSnapshot,
            workingCopies_.persistedSavedDraftSnapshot(draftID, ListingEditorSnapshot{}));
        view_.updateDraftsState([&](DraftsViewState& state) {
            const auto& key = state.expandedSavedDraftDropdownFieldKey;
            if (key && DraftWorkflowRules::dropdownFieldKeyDraftID(*key) == draftID) {
                state.expandedSavedDraftDropdownFieldKey.reset();
            }
        });
    }
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        auto& statuses = target == Target::savedDraft ? state.draftUploadStatusByDraftID
                                                      : state.postRunDraftUploadStatusByRowID;
        // An interrupted change has no message of its own: "Updating ..." goes.
        if (result.statusMessage.empty()) {
            statuses.erase(draftID);
        } else {
            statuses.insert_or_assign(draftID, result.statusMessage);
        }
        if (result.kept.empty()) {
            state.categoryChangeKeptNotesByDraftID.erase(draftID);
        } else {
            state.categoryChangeKeptNotesByDraftID.insert_or_assign(draftID, result.kept);
        }
    });
    if (result.lastErrorMessage) store_.setLastErrorMessage(MessageSource::categoryChange, result.lastErrorMessage);
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        if (target == Target::savedDraft) {
            state.changingSavedDraftCategoryIDs.erase(draftID);
        } else {
            state.changingPostRunDraftCategoryRowIDs.erase(draftID);
        }
    });
    if (hooks_.endDraftCategoryChangeOverlay) {
        hooks_.endDraftCategoryChangeOverlay(draftID, result.overlayStatus, result.overlayDetail);
    }
    emit draftCategoryChangeFinished(draftID);
}

DraftCategorySelectionCoordinator::Dependencies DraftCategoryChange::draftCategorySelectionDependencies()
{
    AppStore* store = &store_;
    return {.suggestedCategories = [store](const std::string& identifiedItem, const RowRunResult& runResult,
                                           const ListingEditorSnapshot& currentSnapshot, int limit) {
        const auto leaves = store->ebayAccount()->leafCategoryFile(
            store->ebayCategoryStorageURLs(std::nullopt).hierarchy);
        return DraftCategorySuggestionCoordinator::suggestedCategoryOptions({.identifiedItem = identifiedItem,
                                                                             .runResult = runResult,
                                                                             .currentSnapshot = currentSnapshot,
                                                                             .allCategories = leaves->categories(),
                                                                             .limit = limit});
    }};
}

DraftCategoryChangeCoordinator::SavedDependencies DraftCategoryChange::savedDraftCategoryChangeDependencies(
    const AsyncJobs::Context& job, AppStore& store)
{
    // The store finds the draft and its photo files (plain stored names only) on the UI thread.
    return {.rebuildSnapshot = [&job, &store](const SavedDraftCategoryChangeRequest& request) {
        return store.rebuildSavedDraftSnapshotForCategoryChange(job, request);
    }};
}

DraftCategoryChangeCoordinator::PostRunDependencies DraftCategoryChange::postRunDraftCategoryChangeDependencies(
    const AsyncJobs::Context& job, AppStore& store)
{
    return {.rebuildSnapshot = [&job, &store](const PostRunDraftCategoryChangeRequest& request) {
        return store.rebuildPostRunSnapshotForCategoryChange(job, request);
    }};
}

} // namespace quendral
