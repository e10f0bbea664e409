#include "QuendralMornex/Shell/ContentView.h"

#include <QtGlobal>

#include <array>
#include <filesystem>

#include "QuendralFoundation/Files.h"

namespace quendral {

namespace {

static_assert(static_cast<int>(ContentView::MainScreen::DraftBuilder) ==
              static_cast<int>(MainScreenMode::draftBuilder));
static_assert(static_cast<int>(ContentView::MainScreen::SellerActiveListings) ==
              static_cast<int>(MainScreenMode::sellerActiveListings));

} // namespace

ContentView::ContentView(AppStore& store, QObject* parent) : QObject(parent), store_(store)
{
    // Sheets, importers and cancellation.
    sheets_ = new SheetRouter(*this, this);
    importers_ = new WorkspaceImporters(*this, this);

    // Main window frame: the template picker may open run setup when the run workspace may.
    sheets_->setCanOpenRunSetupSource([this] { return workspaceNavigation_.canOpenRunSetup(); });

    // Draft editing's share in the resets, the photo deletion and the publish
    // confirmation. Discarding staged photos saves pending edits first, so a
    // reset keeps what the seller typed before the autosaves are cancelled.
    WorkspaceDialogs::Hooks& dialogHooks = dialogs_->hooks();
    dialogHooks.discardAllStagedSavedDraftImportedFiles = [this] {
        savedDraftAutosave_.discardAllStagedSavedDraftImportedFiles();
    };
    dialogHooks.cancelAllSavedDraftAutosaves = [this] { savedDraftAutosave_.cancelAllSavedDraftAutosaves(); };
    dialogHooks.removeSavedDraftWorkingImage = [this](const Uuid& draftID, const Uuid& imageID,
                                                      const std::vector<SavedDraftImage>& fallbackImages) {
        draftWorkingCopies_.removeSavedDraftWorkingImage(draftID, imageID, fallbackImages);
    };
    dialogHooks.startDraftPublishTask = [this](const DraftPublishConfirmationContext& context) {
        draftPublishWiring_.startDraftPublishTask(context);
    };
    sheets_->addFactoryResetPendingWorkStep([this] { savedDraftAutosave_.discardAllStagedSavedDraftImportedFiles(); });
    sheets_->addFactoryResetPendingWorkStep([this] { savedDraftAutosave_.cancelAllSavedDraftAutosaves(); });
    workspaceChanges_->hooks().resetWorkspaceToMainScreen = [this] { dialogs_->resetWorkspaceToMainScreen(); };
}

ContentView::~ContentView() = default;

void ContentView::announceShellStateChange(const ShellViewState& previous)
{
    emit shellStateChanged(previous);
    if (previous.mainScreenMode != shellState_.mainScreenMode) emit mainScreenModeChanged();
}

void ContentView::setMainScreenMode(MainScreenMode mode)
{
    updateShellState([mode](ShellViewState& state) { state.mainScreenMode = mode; });
}

ContentView::MainScreen ContentView::qmlMainScreenMode() const
{
    return static_cast<MainScreen>(shellState_.mainScreenMode);
}

void ContentView::setQmlMainScreenMode(MainScreen mode)
{
    const auto index = static_cast<std::size_t>(mode);
    if (index >= allMainScreenModes.size()) return;
    setMainScreenMode(allMainScreenModes[index]);
}

RunSetupDraftSnapshot ContentView::currentRunSetupDraftSnapshot() const
{
    const ShellViewState& s = shellState_;
    return RunSetupDraftSnapshot{
        .additionalInstructions = runSetupInstructionsBuffer_.text(),
        .photosPerRowOption = s.runSetupPhotosPerRowOption,
        .categorySuggestionsEnabled = s.runSetupCategorySuggestionsEnabled,
        .fastIdentificationMode = s.runSetupFastIdentificationMode,
        .listingDescriptionDetailLevel = s.runSetupListingDescriptionDetailLevel,
        .llmProviderOverride = s.runSetupLLMProviderOverride,
        .knownFieldValuesByFieldName = s.runSetupFieldValuesByName,
        .clearedKnownFieldNames = s.runSetupClearedFieldNames,
        .preferredCategoryID = s.runSetupPreferredCategoryID,
        .preferredCategoryPath = s.runSetupPreferredCategoryPath,
        .draftDefaultFieldValuesByFieldName = s.runSetupDraftDefaultFieldValuesByName,
        .clearedDraftDefaultFieldNames = s.runSetupClearedDraftDefaultFieldNames,
        .draftDefaultLegacyShippingDetails = s.runSetupDraftDefaultLegacyShippingDetails,
        .categoryMetadata = s.runSetupCategoryMetadata,
        .categoryMetadataStatusMessage = s.runSetupCategoryMetadataStatusMessage,
        .activeTemplateID = s.activeRunSetupTemplateID,
    };
}

void ContentView::applyRunSetupDraftSnapshot(const RunSetupDraftSnapshot& snapshot)
{
    runSetupInstructionsBuffer_.setText(snapshot.additionalInstructions);
    updateShellState([&snapshot](ShellViewState& s) {
        s.runSetupPhotosPerRowOption = snapshot.photosPerRowOption;
        s.runSetupCategorySuggestionsEnabled = snapshot.categorySuggestionsEnabled;
        s.runSetupFastIdentificationMode = snapshot.fastIdentificationMode;
        s.runSetupListingDescriptionDetailLevel = snapshot.listingDescriptionDetailLevel;
        s.runSetupLLMProviderOverride = snapshot.llmProviderOverride;
        s.runSetupFieldValuesByName = snapshot.knownFieldValuesByFieldName;
        s.runSetupClearedFieldNames = snapshot.clearedKnownFieldNames;
        s.runSetupPreferredCategoryID = snapshot.preferredCategoryID;
        s.runSetupPreferredCategoryPath = snapshot.preferredCategoryPath;
        s.runSetupDraftDefaultFieldValuesByName = snapshot.draftDefaultFieldValuesByFieldName;
        s.runSetupClearedDraftDefaultFieldNames = snapshot.clearedDraftDefaultFieldNames;
        s.runSetupDraftDefaultLegacyShippingDetails = snapshot.draftDefaultLegacyShippingDetails;
        s.runSetupCategoryMetadata = snapshot.categoryMetadata;
        s.runSetupCategoryMetadataStatusMessage = snapshot.categoryMetadataStatusMessage;
        s.activeRunSetupTemplateID = snapshot.activeTemplateID;
    });
}

void ContentView::applyRunSetupLoadResult(const RunSetupLoadResult& result)
{
    applyRunSetupDraftSnapshot(result.snapshot);
    updateShellState([&result](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = result.isRefreshingCategoryMetadata;
        if (result.shouldClearPickerContext) s.runSetupCategoryPickerContext.reset();
        if (result.shouldClearExpandedDropdownFieldName) s.expandedRunSetupDropdownFieldName.reset();
        if (result.shouldResetDropdownAutoCollapseSuppression) s.suppressNextRunSetupDropdownAutoCollapse = false;
    });
}

void ContentView::clearTransientRunWorkspace(ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o)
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
    // The drag members live in the window's drag state (see clearTransientRunWorkspaceViewState).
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

void ContentView::clearRunWorkspaceDrags()
{
    dragState_.draggedRowID.reset();
    dragState_.draggedImageContext.reset();
    dragState_.draggedListingEditorImageID.reset();
    dragState_.notifyChanged();
}

void ContentView::clearTransientRunWorkspaceViewState()
{
    clearRunWorkspaceDrags();
    updateAllStates(&ContentView::clearTransientRunWorkspace);
}

void ContentView::restoreMainScreenToFreshState(std::optional<MainScreenMode> targetMainScreenMode,
                                                bool closeProfileSheet, bool closeUtilitySheets)
{
    // Whoever keeps unsaved draft edits saves them now, while they are still here.
    emit aboutToRestoreFreshState();

    clearRunWorkspaceDrags();
    dragState_.draggedSavedDraftImageContext.reset();
    dragState_.notifyChanged();
    // 11. The run setup's instructions: the same buffer, emptied.
    runSetupInstructionsBuffer_.setText({});

    // One pass, so observers see the window go from its old state to the fresh one at once.
    updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
        // A publish that is still running is never stopped from here: it keeps
        // what tracks it, so that it ends its overlay and its lock on its own.
        const DraftOperationsViewState before = o;
        const bool publishRunning = before.draftPublishTask.has_value();

        // 1. The run workspace.
        clearTransientRunWorkspace(s, d, o);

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

void ContentView::cancelAndClearActiveSellerListingEditTasks()
{
    updateOperationsState([](DraftOperationsViewState& o) { o.cancelAndClearSellerActiveListingEditTasks(); });
}

void ContentView::removeTransientDraftState(const Uuid& draftID)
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

bool ContentView::discardAssets(const Url& folder)
{
    const std::optional<std::filesystem::path> path = folder.filePath();
    if (!path) {
        qWarning("Refused to discard live listing photos at an address that is not a local file.");
        return false;
    }
    const SellerWorkspaceBackings& backings = store_.backings();
    const std::array<std::filesystem::path, 3> roots = {
        backings.ebayActiveListingEditImagesDirectoryURL,
        backings.ebayActiveListingEditProductionImagesDirectoryURL,
        backings.ebayActiveListingEditSandboxImagesDirectoryURL,
    };
    const std::optional<std::filesystem::path> resolved = files::resolvedFolderInside(*path, roots);
    if (!resolved) {
        qWarning("Refused to discard \"%s\": not a folder inside the live listing edit photos.",
                 path->string().c_str());
        return false;
    }
    return files::removeBestEffort(*resolved);
}

SellerActiveListingEditSessionLifecycleCoordinator::Dependencies
ContentView::sellerActiveListingEditSessionLifecycleDependencies()
{
    return {
        .cancelAndClearActiveTasks = [this] { cancelAndClearActiveSellerListingEditTasks(); },
        .removeTransientDraftState = [this](const Uuid& draftID) { removeTransientDraftState(draftID); },
        .discardAssets = [this](const Url& folder) { discardAssets(folder); },
    };
}

} // namespace quendral

// --- Activity centre and the run workspace's bars ---------------------------------

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {

namespace {

/// The post-run results take the run workspace.
bool showsPostRunListingWorkspace(const ShellViewState& shell, const DraftsViewState& drafts)
{
    return WorkspaceNavigationRules::shouldShowPostRunListingWorkspace(
        {.mainScreenMode = shell.mainScreenMode,
         .isPostRunCollapseMode = drafts.isPostRunCollapseMode,
         .postRunWorkflowPresetID = drafts.postRunWorkflowPresetID});
}

} // namespace

ActivityCenter::Wiring ContentView::wireActivityCenter()
{
    // The hero bar's bell reads the same summary as the panel.
    heroBar_.setActivitySummaryProvider(&ActivityCenterOperations::summaryText);
    connect(this, &ContentView::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.showingActivityCenter != shellState_.showingActivityCenter) activityCenter_.showingChanged();
    });
    return {
        // Exactly the route the blocking overlay's cancel takes.
        .cancelOperation = [this](const AppOperationLock& lock) { cancelOperation(lock); },
        .revealWorkflowPresetID =
            [this] {
                return draftsState_.postRunWorkflowPresetID.value_or(store_.runs()->activeRunConfiguration().presetID);
            },
        .showRevealTarget =
            [this](const ActivityCenterOperations::RevealTarget& target) {
                updateDraftsState([&target](DraftsViewState& drafts) {
                    if (target.selectedSavedDraftID) drafts.selectedSavedDraftID = target.selectedSavedDraftID;
                    if (target.endsPostRunCollapseMode) drafts.isPostRunCollapseMode = false;
                });
                updateShellState([&target](ShellViewState& shell) {
                    if (target.mainScreenMode) shell.mainScreenMode = *target.mainScreenMode;
                    if (target.expandedRunRowID) shell.expandedRunRowID = target.expandedRunRowID;
                    if (target.showsEbayAccountDataSheet) shell.showingEbayAccountDataSheet = true;
                });
            },
        .isShowing = [this] { return shellState_.showingActivityCenter; },
        .setShowing =
            [this](bool showing) {
                updateShellState([showing](ShellViewState& shell) { shell.showingActivityCenter = showing; });
            },
    };
}

RunActionBar::Wiring ContentView::wireRunActionBar()
{
    connect(this, &ContentView::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.mainScreenMode != shellState_.mainScreenMode) runActionBar_.refresh();
    });
    connect(this, &ContentView::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.isPostRunCollapseMode != draftsState_.isPostRunCollapseMode ||
            previous.postRunWorkflowPresetID != draftsState_.postRunWorkflowPresetID) {
            runActionBar_.refresh();
        }
    });
    return {
        .selectedWorkflowPresetID = [this] { return workspaceNavigation_.selectedWorkflowPresetID(); },
        .isPostRunCollapseMode = [this] { return draftsState_.isPostRunCollapseMode; },
        .shouldShowPostRunListingWorkspace = [this] { return showsPostRunListingWorkspace(shellState_, draftsState_); },
        .presentRunSetup = [this](RunPresetID preset) { workspaceNavigation_.presentRunSetup(preset, true); },
        .showImporter = [this] { updateShellState([](ShellViewState& shell) { shell.showingImporter = true; }); },
        .confirmReset =
            [this] { updateShellState([](ShellViewState& shell) { shell.showingResetConfirmation = true; }); },
        .confirmRun =
            [this] { updateShellState([](ShellViewState& shell) { shell.showingGeneralRunConfirmation = true; }); },
        .currentWorkflowTemplateID = [this] { return shellState_.currentWorkflowTemplateID; },
    };
}

RunStatusBar::Wiring ContentView::wireRunStatusBar()
{
    connect(this, &ContentView::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.mainScreenMode != shellState_.mainScreenMode) runStatusBar_.refresh();
    });
    connect(this, &ContentView::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.isPostRunCollapseMode != draftsState_.isPostRunCollapseMode ||
            previous.postRunWorkflowPresetID != draftsState_.postRunWorkflowPresetID) {
            runStatusBar_.refresh();
        }
    });
    connect(this, &ContentView::operationsStateChanged, this, [this](const DraftOperationsViewState& previous) {
        if (previous.postRunDraftBulkPublishProgressMessage !=
                operationsState_.postRunDraftBulkPublishProgressMessage ||
            previous.postRunDraftBulkPublishStatusMessage != operationsState_.postRunDraftBulkPublishStatusMessage) {
            runStatusBar_.refresh();
        }
    });
    return {
        .shouldShowPostRunListingWorkspace = [this] { return showsPostRunListingWorkspace(shellState_, draftsState_); },
        .postRunDraftBulkPublishProgressMessage =
            [this] { return operationsState_.postRunDraftBulkPublishProgressMessage; },
        .postRunDraftBulkPublishStatusMessage =
            [this] { return operationsState_.postRunDraftBulkPublishStatusMessage; },
    };
}

} // namespace quendral
