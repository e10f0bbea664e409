#include "QuendralMornex/DraftWorkflows/DraftEditBufferSync.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"
#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

namespace quendral {

namespace Rules = WorkspaceChangeRules;

namespace {

/// The queue's rows and the saved drafts as one set to ask, without copying
/// thousands of draft ids into a set of their own at every save.
struct EditBufferOwnerIDs {
    const std::set<Uuid>& rowIDs;
    const std::set<Uuid>& draftIDs;
    bool contains(const Uuid& id) const { return rowIDs.contains(id) || draftIDs.contains(id); }
};

} // namespace

DraftEditBufferSync::DraftEditBufferSync(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies)
    : view_(view), store_(store), workingCopies_(std::move(workingCopies))
{
}

std::set<Uuid> DraftEditBufferSync::currentRowIDs() const
{
    std::set<Uuid> rowIDs;
    for (const ImageRow& row : store_.photoLibrary()->rows()) rowIDs.insert(row.id);
    return rowIDs;
}

void DraftEditBufferSync::syncListingDrafts()
{
    const std::set<Uuid> rowIDs = currentRowIDs();
    const auto& savedIndex = store_.drafts()->savedDraftIndexByID();
    const auto isRowOrSavedDraft = [&](const Uuid& id) { return rowIDs.contains(id) || savedIndex.contains(id); };

    view_.updateDraftsState([&](DraftsViewState& state) {
        Rules::keepEntriesWithKeysIn(state.listingDraftsByRowID, rowIDs);
        // A shared cache is copied only when one of its rows went.
        const auto& snapshots = *state.postRunOriginalSnapshotCacheByRowID;
        if (std::any_of(snapshots.begin(), snapshots.end(),
                        [&](const auto& entry) { return !rowIDs.contains(entry.first); })) {
            auto kept = snapshots;
            Rules::keepEntriesWithKeysIn(kept, rowIDs);
            state.postRunOriginalSnapshotCacheByRowID = SharedCache(std::move(kept));
        }
        Rules::keepEntriesWithKeysIn(state.postRunDetailSectionLoadPhaseByRowID, rowIDs);
        Rules::keepEntriesWhere(state.draftEditorLLMProvidersByID, isRowOrSavedDraft);
        Rules::keepEntriesWithKeysIn(state.selectedPreviewImageIDByRowID, rowIDs);
    });
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        Rules::keepEntriesWithKeysIn(state.postRunDraftUploadStatusByRowID, rowIDs);
        Rules::keepEntriesWithKeysIn(state.postRunUploadLogPathByRowID, rowIDs);
        Rules::keepMembersIn(state.queuedPostRunDraftPublishRowIDs, rowIDs);
        Rules::keepMembersIn(state.failedPostRunDraftPublishRowIDs, rowIDs);
        Rules::keepMembersIn(state.uploadingPostRunDraftRowIDs, rowIDs);
        Rules::keepMembersIn(state.changingPostRunDraftCategoryRowIDs, rowIDs);
        Rules::keepMembersIn(state.fillingPostRunDraftSpecificsRowIDs, rowIDs);
        if (state.draftCategoryPickerContext && !isRowOrSavedDraft(state.draftCategoryPickerContext->draftID)) {
            state.draftCategoryPickerContext.reset();
        }
    });
}

void DraftEditBufferSync::syncSavedDraftEditBuffers(const std::set<Uuid>& validDraftIDs)
{
    const std::set<Uuid> rowIDs = currentRowIDs();
    const EditBufferOwnerIDs rowsOrDrafts{.rowIDs = rowIDs, .draftIDs = validDraftIDs};

    // Photos imported into a draft that is gone: deleted unless a saved photo names them.
    std::vector<Uuid> staleStaged;
    for (const auto& entry : view_.draftsState().stagedSavedDraftImportedFilenamesByDraftID) {
        if (!validDraftIDs.contains(entry.first)) staleStaged.push_back(entry.first);
    }
    if (!staleStaged.empty()) {
        SavedDraftImageWorkspaceState photos = workingCopies_.savedDraftImageWorkspaceState();
        const auto photoDependencies = workingCopies_.savedDraftImageWorkspaceDependencies();
        for (const Uuid& draftID : staleStaged) {
            photos = SavedDraftImageWorkspaceCoordinator::discardStagedImportedFiles(draftID, std::move(photos),
                                                                                     photoDependencies);
        }
        workingCopies_.applySavedDraftImageWorkspaceState(photos);
    }

    // An autosave of a draft that is gone never runs: its timer stops and its token and phase go.
    std::set<Uuid> tracked;
    const DraftsViewState& drafts = view_.draftsState();
    for (const auto& entry : drafts.savedDraftAutosaveTasksByID) tracked.insert(entry.first);
    for (const auto& entry : drafts.savedDraftAutosaveTaskTokensByID) tracked.insert(entry.first);
    for (const auto& entry : drafts.savedDraftAutosavePhaseByID) tracked.insert(entry.first);
    for (const Uuid& draftID : tracked) {
        if (validDraftIDs.contains(draftID)) continue;
        const auto task = drafts.savedDraftAutosaveTasksByID.find(draftID);
        if (task != drafts.savedDraftAutosaveTasksByID.end()) task->second.cancel();
        workingCopies_.cancelSavedDraftAutosave(draftID);
    }

    view_.updateDraftsState([&](DraftsViewState& state) {
        Rules::keepEntriesWithKeysIn(state.savedDraftSnapshotEditsByID, validDraftIDs);
        Rules::keepEntriesWithKeysIn(state.savedDraftImageEditsByID, validDraftIDs);
        // A queue row's legacy shipping edits and provider choice stay while the row exists.
        Rules::keepEntriesWithKeysIn(state.savedDraftLegacyShippingDetailsEditsByID, rowsOrDrafts);
        Rules::keepEntriesWithKeysIn(state.draftEditorLLMProvidersByID, rowsOrDrafts);
        Rules::keepEntriesWithKeysIn(state.stagedSavedDraftImportedFilenamesByDraftID, validDraftIDs);
        Rules::keepEntriesWithKeysIn(state.selectedPreviewImageIDByDraftID, validDraftIDs);
        Rules::keepEntriesWithKeysIn(state.savedDraftAutosaveTasksByID, validDraftIDs);
        Rules::keepEntriesWithKeysIn(state.savedDraftAutosaveTaskTokensByID, validDraftIDs);
        Rules::keepEntriesWithKeysIn(state.savedDraftAutosavePhaseByID, validDraftIDs);
        // Only the dropdown of a draft that is gone closes.
        const auto& key = state.expandedSavedDraftDropdownFieldKey;
        if (key) {
            const auto owner = DraftWorkflowRules::dropdownFieldKeyDraftID(*key);
            if (owner && !rowsOrDrafts.contains(*owner)) state.expandedSavedDraftDropdownFieldKey.reset();
        }
    });
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        Rules::keepEntriesWithKeysIn(state.draftUploadStatusByDraftID, validDraftIDs);
        Rules::keepMembersIn(state.uploadingSavedDraftIDs, validDraftIDs);
        Rules::keepMembersIn(state.changingSavedDraftCategoryIDs, validDraftIDs);
        Rules::keepMembersIn(state.fillingSavedDraftSpecificsIDs, validDraftIDs);
        if (state.draftCategoryPickerContext && !rowsOrDrafts.contains(state.draftCategoryPickerContext->draftID)) {
            state.draftCategoryPickerContext.reset();
        }
    });
}

} // namespace quendral
