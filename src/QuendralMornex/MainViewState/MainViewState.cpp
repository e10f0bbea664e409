#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral {

MainViewState::MainViewState(QObject* parent) : QObject(parent) {}

void MainViewState::announceShellStateChange(const ShellViewState& previous)
{
    emit shellStateChanged(previous);
    if (previous.mainScreenMode != shellState_.mainScreenMode) emit mainScreenModeChanged();
}

void MainViewState::clearTransientRunWorkspaceValues(ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o)
{
    d.cancelPostRunDraftPoolHydration();
    if (d.postRunListingEntriesRefreshTask) d.postRunListingEntriesRefreshTask->cancel();
    d.postRunListingEntriesRefreshTask.reset();

    d.postRunListingEntriesRefreshTaskID.reset();
    d.isPostRunCollapseMode = false;
    d.postRunWorkflowPresetID.reset();
    d.postRunSessionHadDraftPool = false;
    d.isHydratingPostRunDraftPool = false;
    s.expandedRunRowID.reset();
    d.listingDraftsByRowID.clear();
    d.draftEditorLLMProvidersByID.clear();
    // The drag members live in the window's drag state (the main view clears them).
    s.listingRowPhotoImportTarget.reset();
    s.rowPhotoDropTargetRowID.reset();
    s.isPoolFileDropTargeted = false;
    d.fastIDSortField = FastIDSortField::entryNumber;
    d.fastIDSortAscending = true;
    d.selectedRowIDsForDraftSaving.clear();
    d.selectedPreviewImageIDByRowID.clear();
    d.postRunListingEntriesCache = {};
    d.postRunOriginalSnapshotCacheByRowID = {};
    d.postRunDetailSectionLoadPhaseByRowID.clear();
    d.postRunDraftMassUpdateStatusMessage.reset();
    o.postRunDraftBulkPublishStatusMessage.reset();
    o.postRunDraftBulkPublishProgressMessage.reset();
    o.isSavingSelectedDrafts = false;
    o.isPublishingSelectedDrafts = false;
    s.showingGeneralRunConfirmation = false;
    s.showingDraftPoolDeleteConfirmation = false;
    s.showingFixedCountBuildConfirmation = false;
    s.showingFixedCountRunConfirmation = false;
    o.draftCategoryPickerContext.reset();
    s.photoViewerContext.reset();
    o.uploadingPostRunDraftRowIDs.clear();
    o.changingPostRunDraftCategoryRowIDs.clear();
    o.fillingPostRunDraftSpecificsRowIDs.clear();
    o.queuedPostRunDraftPublishRowIDs.clear();
    o.failedPostRunDraftPublishRowIDs.clear();
    o.postRunDraftUploadStatusByRowID.clear();
    o.postRunUploadLogPathByRowID.clear();
}

void MainViewState::setMainScreenMode(MainScreenMode mode)
{
    updateShellState([mode](ShellViewState& state) { state.mainScreenMode = mode; });
}

void MainViewState::clearTransientRunWorkspace() { updateAllStates(&MainViewState::clearTransientRunWorkspaceValues); }

void MainViewState::restoreFreshValues(std::optional<MainScreenMode> targetMainScreenMode, bool closeProfileSheet,
                                       bool closeUtilitySheets)
{
    // One pass, so observers see the window go from its old state to the fresh one at once.
    updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
        // The tasks the fresh values drop are stopped first: the draft pool
        // preparation, the queue's rebuild, and any autosave the flows missed
        // (it must not save into buffers that are gone). A publish that is
        // still running is never stopped from here: it keeps what tracks it,
        // so that it ends its overlay and its lock on its own.
        d.cancelPostRunDraftPoolHydration();
        for (const auto& [draftID, task] : d.savedDraftAutosaveTasksByID) task.cancel();

        // Fresh values, except the listed keep-fields.
        ShellViewState shell{};
        // The run setup's default legacy shipping, and the flag of a reset under way.
        shell.runSetupDraftDefaultLegacyShippingDetails = std::move(s.runSetupDraftDefaultLegacyShippingDetails);
        shell.isResettingWorkspace = s.isResettingWorkspace;
        if (!closeProfileSheet) shell.showingProfileSheet = s.showingProfileSheet;
        if (!closeUtilitySheets) {
            shell.showingEbayAccountDataSheet = s.showingEbayAccountDataSheet;
            shell.showingLogsSheet = s.showingLogsSheet;
            shell.showingResultsSheet = s.showingResultsSheet;
            shell.selectedRunUsageReport = std::move(s.selectedRunUsageReport);
        }
        shell.mainScreenMode = targetMainScreenMode.value_or(shell.mainScreenMode);

        DraftsViewState drafts{};
        // The saved drafts list's caches: the store's drafts decide them.
        drafts.filteredSavedDraftsCache = std::move(d.filteredSavedDraftsCache);
        drafts.savedDraftReadinessByID = std::move(d.savedDraftReadinessByID);
        drafts.savedDraftListAwaitsReadiness = d.savedDraftListAwaitsReadiness;

        DraftOperationsViewState operations{};
        // The live listing edit session, its working copies and tasks: the calling flows discard them.
        operations.sellerActiveListingEditSession = std::move(o.sellerActiveListingEditSession);
        operations.sellerActiveListingLegacyShippingDetailsEditsByID = std::move(
            o.sellerActiveListingLegacyShippingDetailsEditsByID);
        operations.sellerActiveListingLegacyReturnPolicyEditsByID = std::move(
            o.sellerActiveListingLegacyReturnPolicyEditsByID);
        operations.sellerActiveListingEditLoadTask = std::move(o.sellerActiveListingEditLoadTask);
        operations.sellerActiveListingEditPublishTask = std::move(o.sellerActiveListingEditPublishTask);
        operations.sellerActiveListingEditEnrichmentTask = std::move(o.sellerActiveListingEditEnrichmentTask);
        if (o.draftPublishTask) {
            operations.isPublishingSelectedDrafts = o.isPublishingSelectedDrafts;
            operations.draftPublishOverlayContext = std::move(o.draftPublishOverlayContext);
            operations.activeDraftPublishOperationID = o.activeDraftPublishOperationID;
            operations.draftPublishTask = std::move(o.draftPublishTask);
            operations.draftPublishCancellationRequested = o.draftPublishCancellationRequested;
            operations.uploadingSavedDraftIDs = std::move(o.uploadingSavedDraftIDs);
            operations.uploadingPostRunDraftRowIDs = std::move(o.uploadingPostRunDraftRowIDs);
            operations.queuedPostRunDraftPublishRowIDs = std::move(o.queuedPostRunDraftPublishRowIDs);
        }

        s = std::move(shell);
        d = std::move(drafts);
        o = std::move(operations);
    });
}

void MainViewState::cancelAndClearActiveSellerListingEditTasks()
{
    updateOperationsState([](DraftOperationsViewState& o) { o.cancelAndClearSellerActiveListingEditTasks(); });
}

void MainViewState::releaseDraftsHold()
{
    DraftsViewState previous = std::move(*draftsHold_);
    draftsHold_.reset();
    if (!(draftsState_ == previous)) emit draftsStateChanged(previous);
}

void MainViewState::removeTransientDraftState(const Uuid& draftID)
{
    updateDraftsState([&draftID](DraftsViewState& d) {
        d.listingDraftsByRowID.erase(draftID);
        d.savedDraftImageEditsByID.erase(draftID);
        d.savedDraftLegacyShippingDetailsEditsByID.erase(draftID);
        d.draftEditorLLMProvidersByID.erase(draftID);
        d.selectedPreviewImageIDByDraftID.erase(draftID);
    });
    updateOperationsState([&draftID](DraftOperationsViewState& o) {
        o.sellerActiveListingLegacyShippingDetailsEditsByID.erase(draftID);
        o.sellerActiveListingLegacyReturnPolicyEditsByID.erase(draftID);
    });
}

} // namespace quendral
