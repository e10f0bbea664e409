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
        // A publish that is still running is never stopped from here: it keeps
        // what tracks it, so that it ends its overlay and its lock on its own.
        const DraftOperationsViewState before = o;
        const bool publishRunning = before.draftPublishTask.has_value();

        // 1. The run workspace.
        clearTransientRunWorkspaceValues(s, d, o);

        // 2. Run rows, drags and drops.
        d.isPostRunCollapseMode = false;
        d.postRunSessionHadDraftPool = false;
        s.expandedRunRowID.reset();
        d.listingDraftsByRowID.clear();
        s.listingRowPhotoImportTarget.reset();
        s.savedDraftPhotoImportTarget.reset();
        s.rowPhotoDropTargetRowID.reset();
        s.savedDraftPhotoDropTargetDraftID.reset();
        s.isPoolFileDropTargeted = false;

        // 3. Draft selections.
        d.selectedRowIDsForDraftSaving.clear();
        d.selectedSavedDraftID.reset();
        d.selectedSavedDraftIDsForBulkEditing.clear();
        d.selectedPublishedDraftID.reset();
        d.selectedPublishedDraftIDsForBulkEditing.clear();

        // 4. List panes, mass update, saving, dialogs and overlays.
        d.savedDraftsPaneState = {};
        d.publishedDraftsPaneState = {};
        o.sellerActiveListingsPaneState = {};
        d.pendingPublishedDraftDuplicateIDs.clear();
        d.savedDraftMassUpdateForm = {};
        d.savedDraftMassUpdateStatusMessage.reset();
        d.publishedDraftHistoryStatusMessage.reset();
        d.showingSavedDraftMassUpdateSheet = false;
        d.showingSavedDraftMassUpdateConfirmation = false;
        o.isSavingSelectedDrafts = false;
        o.isPublishingSelectedDrafts = false;
        o.pendingDraftSaveRequest.reset();
        o.showingDraftSaveConflictDialog = false;
        o.draftExactDuplicateAlertContext.reset();
        o.pendingDraftPhotoDeletionContext.reset();
        o.draftCategoryPickerContext.reset();
        o.draftCategoryChangeOverlayContext.reset();
        o.activeDraftCategoryChangeOperationID.reset();
        o.draftPublishOverlayContext.reset();
        o.activeDraftPublishOperationID.reset();

        // 5. The publish task (never cancelled, see above) and its confirmation.
        o.draftPublishTask.reset();
        o.draftPublishCancellationRequested = false;
        o.draftPublishConfirmationContext.reset();

        // 6. Draft editing buffers.
        d.savedDraftSnapshotEditsByID.clear();
        d.savedDraftImageEditsByID.clear();
        d.savedDraftLegacyShippingDetailsEditsByID.clear();
        d.draftEditorLLMProvidersByID.clear();
        // The flows cancel every autosave before they get here; one that
        // slipped through must not save into buffers that are gone.
        for (const auto& [draftID, task] : d.savedDraftAutosaveTasksByID) task.cancel();
        d.savedDraftAutosaveTasksByID.clear();
        d.savedDraftAutosaveTaskTokensByID.clear();
        d.savedDraftAutosavePhaseByID.clear();
        d.stagedSavedDraftImportedFilenamesByDraftID.clear();
        d.selectedPreviewImageIDByRowID.clear();
        d.selectedPreviewImageIDByDraftID.clear();
        d.selectedPreviewImageIDByPublishedDraftID.clear();

        // 7. Photo viewer, comparables and Fill Blank Specifics.
        s.photoViewerContext.reset();
        s.pricingCompsUsedContext.reset();
        o.fillingSavedDraftSpecificsIDs.clear();
        o.fillingPostRunDraftSpecificsRowIDs.clear();
        o.draftSpecificsFillResultAlertContext.reset();
        o.draftFillPhotoSelectionContext.reset();
        o.draftFillSelectedImageIDs.clear();
        o.draftFillPhotoSelectionErrorMessage.reset();
        o.draftBulkPublishFailureAlertContext.reset();
        o.sellerActiveListingEditLLMProvider.reset();

        // 8. Dropdowns, uploads and publish progress.
        d.expandedSavedDraftDropdownFieldKey.reset();
        d.suppressNextSavedDraftDropdownAutoCollapse = false;
        d.expandedMassUpdateDropdownFieldKey.reset();
        d.massUpdateDropdownSearchTextByFieldKey.clear();
        o.uploadingSavedDraftIDs.clear();
        o.changingSavedDraftCategoryIDs.clear();
        o.draftUploadStatusByDraftID.clear();
        o.uploadingPostRunDraftRowIDs.clear();
        o.changingPostRunDraftCategoryRowIDs.clear();
        o.postRunDraftUploadStatusByRowID.clear();
        o.postRunUploadLogPathByRowID.clear();
        d.postRunDraftMassUpdateStatusMessage.reset();
        o.postRunDraftBulkPublishStatusMessage.reset();
        o.postRunDraftBulkPublishProgressMessage.reset();
        o.queuedPostRunDraftPublishRowIDs.clear();
        o.failedPostRunDraftPublishRowIDs.clear();
        o.savedDraftBulkPublishStatusMessage.reset();

        if (publishRunning) {
            o.isPublishingSelectedDrafts = before.isPublishingSelectedDrafts;
            o.draftPublishOverlayContext = before.draftPublishOverlayContext;
            o.activeDraftPublishOperationID = before.activeDraftPublishOperationID;
            o.draftPublishTask = before.draftPublishTask;
            o.draftPublishCancellationRequested = before.draftPublishCancellationRequested;
            o.uploadingSavedDraftIDs = before.uploadingSavedDraftIDs;
            o.uploadingPostRunDraftRowIDs = before.uploadingPostRunDraftRowIDs;
            o.queuedPostRunDraftPublishRowIDs = before.queuedPostRunDraftPublishRowIDs;
        }

        // 9. The seller listings workspace.
        o.sellerListingsEnvironment = EbayEnvironment::production;
        o.selectedSellerActiveListingID.reset();
        o.sellerActiveListingEditSheetContext.reset();
        o.sellerActiveListingActionMenuListingID.reset();
        o.sellerActiveListingEditFailureMessage.reset();
        o.sellerActiveListingFillResultAlertContext.reset();
        o.sellerActiveListingRecentlyFilledFieldKeys.clear();
        o.isShowingSellerActiveListingFillPhotoSelection = false;
        o.sellerActiveListingFillSelectedImageIDs.clear();
        o.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
        o.customItemSpecificEditorContext.reset();

        // 10. Importer and template picker.
        s.showingImporter = false;
        s.showingRunSetupTemplatePicker = false;
        s.pendingRunSetupTemplateIDFromPicker.reset();

        // 11. The run setup form (its default legacy shipping stays).
        s.runSetupPhotosPerRowOption = RunPhotosPerRowOption::custom;
        s.runSetupCategorySuggestionsEnabled = false;
        s.runSetupFastIdentificationMode = FastIdentificationMode::standard;
        s.runSetupListingDescriptionDetailLevel = ListingDescriptionDetailLevel::standard;
        s.runSetupLLMProviderOverride.reset();
        s.runSetupFieldValuesByName.clear();
        s.runSetupClearedFieldNames.clear();
        s.runSetupPreferredCategoryID.clear();
        s.runSetupPreferredCategoryPath.clear();
        s.runSetupDraftDefaultFieldValuesByName.clear();
        s.runSetupClearedDraftDefaultFieldNames.clear();
        s.runSetupCategoryMetadata = {};
        s.runSetupCategoryMetadataStatusMessage.reset();
        s.runSetupIsRefreshingCategoryMetadata = false;
        s.runSetupCategoryPickerContext.reset();
        s.expandedRunSetupDropdownFieldName.reset();
        s.suppressNextRunSetupDropdownAutoCollapse = false;

        // 12. Confirmations.
        s.showingFixedCountBuildConfirmation = false;
        s.showingFixedCountRunConfirmation = false;
        s.showingGeneralRunConfirmation = false;
        s.showingResetConfirmation = false;
        s.showingSellerListingsClearCacheConfirmation = false;
        s.showingDraftDeleteConfirmation = false;
        s.showingPublishedDraftDeleteConfirmation = false;
        s.showingPublishedDraftDuplicateConfirmation = false;
        s.showingDraftPoolDeleteConfirmation = false;

        // 13. Workflow setup.
        s.currentWorkflowTemplateID.reset();
        s.activeRunSetupTemplateID.reset();
        s.runSetupTemplateSaveContext.reset();
        s.hasCompletedWorkflowSetup = false;
        s.activeRunSetupPresetID.reset();
        s.showingActivityCenter = false;
        d.postRunWorkflowPresetID.reset();

        // 14. Utility sheets, 15. the profile sheet, only when asked.
        if (closeUtilitySheets) {
            s.showingEbayAccountDataSheet = false;
            s.showingLogsSheet = false;
            s.showingResultsSheet = false;
            s.selectedRunUsageReport.reset();
        }
        if (closeProfileSheet) s.showingProfileSheet = false;

        // 16. The screen in front.
        s.mainScreenMode = targetMainScreenMode.value_or(MainScreenMode::draftBuilder);
    });
}

void MainViewState::cancelAndClearActiveSellerListingEditTasks()
{
    updateOperationsState([](DraftOperationsViewState& o) { o.cancelAndClearSellerActiveListingEditTasks(); });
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
