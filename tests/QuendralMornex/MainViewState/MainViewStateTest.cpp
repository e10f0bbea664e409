#include "QuendralMornex/MainViewState/MainViewState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quendral {
namespace {

// One step over all three values announces each value that changed, once, in
// the order shell, drafts, operations, and the screen's own notification
// right after the shell's; a step that changes nothing announces nothing.
TEST(MainViewStateTest, AChangeOfAllThreeAnnouncesEachChangedValueOnceInOrder)
{
    MainViewState state;
    std::vector<std::string> announced;
    std::vector<ShellViewState> previousShells;
    QObject::connect(&state, &MainViewState::shellStateChanged, [&](const ShellViewState& previous) {
        previousShells.push_back(previous);
        announced.push_back("shell");
    });
    QObject::connect(&state, &MainViewState::mainScreenModeChanged, [&] { announced.push_back("mode"); });
    QObject::connect(&state, &MainViewState::draftsStateChanged, [&](const DraftsViewState& previous) {
        EXPECT_FALSE(previous.isPostRunCollapseMode);
        announced.push_back("drafts");
    });
    QObject::connect(&state, &MainViewState::operationsStateChanged,
                     [&](const DraftOperationsViewState&) { announced.push_back("operations"); });

    state.updateAllStates([](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
        d.isPostRunCollapseMode = true;
    });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell", "mode", "drafts"}));
    ASSERT_EQ(previousShells.size(), 1u);
    EXPECT_EQ(previousShells[0].mainScreenMode, MainScreenMode::draftBuilder);

    announced.clear();
    state.updateAllStates([](ShellViewState& s, DraftsViewState&, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
    });
    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = false; });
    EXPECT_TRUE(announced.empty());

    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell"}));
}

// Clearing the run workspace ends the collapse mode and forgets the row's
// transient values; removing a draft's transient state keeps other drafts'.
TEST(MainViewStateTest, TheRunWorkspaceAndADraftsTransientStateClearOnlyWhatTheyOwn)
{
    MainViewState state;
    const Uuid kept = Uuid::random();
    const Uuid removed = Uuid::random();
    state.updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
        d.isPostRunCollapseMode = true;
        s.showingLogsSheet = true;
        o.isSavingSelectedDrafts = true;
        d.selectedPreviewImageIDByDraftID[kept] = Uuid::random();
        d.selectedPreviewImageIDByDraftID[removed] = Uuid::random();
    });

    state.clearTransientRunWorkspace();
    EXPECT_FALSE(state.draftsState().isPostRunCollapseMode);
    EXPECT_FALSE(state.operationsState().isSavingSelectedDrafts);
    EXPECT_TRUE(state.shellState().showingLogsSheet);

    state.removeTransientDraftState(removed);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(removed), 0u);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(kept), 1u);
}

// Every member of the three values set away from its fresh value, so that a
// reset that forgets one, or keeps one it should not, shows in a comparison.
ShellViewState dirtyShellState()
{
    ShellViewState s;
    s.mainScreenMode = MainScreenMode::runUsage;
    s.hasCompletedWorkflowSetup = true;
    s.currentWorkflowTemplateID = Uuid::random();
    s.showingImporter = true;
    s.listingRowPhotoImportTarget = Uuid::random();
    s.savedDraftPhotoImportTarget = Uuid::random();
    s.showingProfileSheet = true;
    s.showingEbayAccountDataSheet = true;
    s.showingLogsSheet = true;
    s.showingResultsSheet = true;
    s.showingActivityCenter = true;
    s.selectedRunUsageReport = RunUsageReport{};
    s.selectedRunUsageReport->id = Uuid::random();
    s.photoViewerContext = PhotoViewerContext("Photos", {}, 0);
    s.pricingCompsUsedContext = PricingCompsUsedContext{.rowID = Uuid::random()};
    s.showingRunSetupTemplatePicker = true;
    s.pendingRunSetupTemplateIDFromPicker = Uuid::random();
    s.activeRunSetupPresetID = RunPresetID::fastItemIdentification;
    s.runSetupTemplateSaveContext = RunSetupTemplateSaveContext{};
    s.activeRunSetupTemplateID = Uuid::random();
    s.runSetupPhotosPerRowOption = RunPhotosPerRowOption::three;
    s.runSetupCategorySuggestionsEnabled = true;
    s.runSetupFastIdentificationMode = FastIdentificationMode::economy;
    s.runSetupListingDescriptionDetailLevel = ListingDescriptionDetailLevel::detailed;
    s.runSetupLLMProviderOverride = LLMProvider::anthropic;
    s.runSetupFieldValuesByName = {{"Brand", "Acme"}};
    s.runSetupClearedFieldNames = {"Color"};
    s.runSetupPreferredCategoryID = "261068";
    s.runSetupPreferredCategoryPath = "Toys > Games";
    s.runSetupDraftDefaultFieldValuesByName = {{"__ebay_price", "12"}};
    s.runSetupClearedDraftDefaultFieldNames = {"__ebay_sku"};
    s.runSetupDraftDefaultLegacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat"};
    s.runSetupCategoryMetadata.requiredFieldNames = {"Brand"};
    s.runSetupCategoryMetadataStatusMessage = "Loaded";
    s.runSetupIsRefreshingCategoryMetadata = true;
    s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{.presetID = RunPresetID::fastItemIdentification};
    s.expandedRunSetupDropdownFieldName = "Brand";
    s.suppressNextRunSetupDropdownAutoCollapse = true;
    s.showingFixedCountBuildConfirmation = true;
    s.showingFixedCountRunConfirmation = true;
    s.showingGeneralRunConfirmation = true;
    s.showingResetConfirmation = true;
    s.showingSellerListingsClearCacheConfirmation = true;
    s.showingDraftDeleteConfirmation = true;
    s.showingPublishedDraftDeleteConfirmation = true;
    s.showingPublishedDraftDuplicateConfirmation = true;
    s.showingDraftPoolDeleteConfirmation = true;
    s.isResettingWorkspace = true;
    s.expandedRunRowID = Uuid::random();
    s.isPoolFileDropTargeted = true;
    s.rowPhotoDropTargetRowID = Uuid::random();
    s.savedDraftPhotoDropTargetDraftID = Uuid::random();
    return s;
}

DraftsViewState dirtyDraftsState()
{
    const Uuid id = Uuid::random();
    DraftsViewState d;
    d.isPostRunCollapseMode = true;
    d.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    d.postRunSessionHadDraftPool = true;
    d.isHydratingPostRunDraftPool = true;
    d.postRunDraftPoolHydrationTask = ViewTaskHandle();
    d.postRunDraftPoolHydrationTaskID = d.postRunDraftPoolHydrationTask->id;
    d.listingDraftsByRowID = {{id, ListingEditorDraft(ListingEditorSnapshot{.title = "Edited"})}};
    d.selectedRowIDsForDraftSaving = {id};
    d.postRunListingEntriesCache = SharedCache(std::vector<PostRunListingEntry>{PostRunListingEntry{.rowID = id}});
    d.postRunListingEntriesRefreshTask = ViewTaskHandle();
    d.postRunListingEntriesRefreshTaskID = d.postRunListingEntriesRefreshTask->id;
    d.postRunDetailSectionLoadPhaseByRowID = {{id, 2}};
    d.postRunOriginalSnapshotCacheByRowID = SharedCache(std::map<Uuid, PostRunOriginalSnapshotCacheEntry>{{id, {}}});
    d.selectedPreviewImageIDByRowID = {{id, id}};
    d.fastIDSortField = FastIDSortField::confidence;
    d.fastIDSortAscending = false;
    d.selectedSavedDraftID = id;
    d.selectedSavedDraftIDsForBulkEditing = {id};
    d.savedDraftsPaneState.searchText = "lamp";
    d.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{id});
    d.savedDraftReadinessByID = SharedCache(std::map<Uuid, SavedDraftListingReadiness>{{id, {}}});
    d.selectedPreviewImageIDByDraftID = {{id, id}};
    d.draftEditorLLMProvidersByID = {{id, LLMProvider::google}};
    d.expandedSavedDraftDropdownFieldKey = "brand";
    d.suppressNextSavedDraftDropdownAutoCollapse = true;
    d.savedDraftSnapshotEditsByID = {{id, {}}};
    d.savedDraftImageEditsByID = {{id, {}}};
    d.savedDraftLegacyShippingDetailsEditsByID = {{id, {}}};
    d.stagedSavedDraftImportedFilenamesByDraftID = {{id, {"a.jpg"}}};
    d.savedDraftAutosaveTasksByID = {{id, ViewTaskHandle()}};
    d.savedDraftAutosaveTaskTokensByID = {{id, id}};
    d.savedDraftAutosavePhaseByID = {{id, SavedDraftAutosavePhase::saving()}};
    d.selectedPublishedDraftID = id;
    d.selectedPublishedDraftIDsForBulkEditing = {id};
    d.publishedDraftsPaneState.searchText = "lamp";
    d.pendingPublishedDraftDuplicateIDs = {id};
    d.publishedDraftHistoryStatusMessage = "Duplicated";
    d.selectedPreviewImageIDByPublishedDraftID = {{id, id}};
    d.savedDraftMassUpdateForm.customLabel.isEnabled = true;
    d.showingSavedDraftMassUpdateSheet = true;
    d.showingSavedDraftMassUpdateConfirmation = true;
    d.expandedMassUpdateDropdownFieldKey = "price";
    d.massUpdateDropdownSearchTextByFieldKey = {{"price", "1"}};
    d.savedDraftMassUpdateStatusMessage = "Updated";
    d.postRunDraftMassUpdateStatusMessage = "Updated";
    return d;
}

DraftOperationsViewState dirtyOperationsState()
{
    const Uuid id = Uuid::random();
    DraftOperationsViewState o;
    o.isSavingSelectedDrafts = true;
    o.pendingDraftSaveRequest = PendingDraftSaveRequest{.rowIDs = {id}};
    o.showingDraftSaveConflictDialog = true;
    o.draftExactDuplicateAlertContext = DraftExactDuplicateAlertContext{.existingDraftID = id};
    o.pendingDraftPhotoDeletionContext = DraftPhotoDeletionContext{.imageID = id};
    o.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = id};
    o.draftCategoryChangeOverlayContext = DraftCategoryChangeOverlayContext{};
    o.activeDraftCategoryChangeOperationID = id;
    o.changingSavedDraftCategoryIDs = {id};
    o.changingPostRunDraftCategoryRowIDs = {id};
    o.draftPublishConfirmationContext = DraftPublishConfirmationContext(DraftPublishConfirmationScope::savedDraft(id),
                                                                        {});
    o.isPublishingSelectedDrafts = true;
    o.draftPublishCancellationRequested = true;
    o.draftPublishOverlayContext = DraftPublishOverlayContext("Publishing", "",
                                                              DraftPublishOverlayScope::savedDraftBulk);
    o.activeDraftPublishOperationID = id;
    o.uploadingSavedDraftIDs = {id};
    o.draftUploadStatusByDraftID = {{id, "Published"}};
    o.savedDraftBulkPublishStatusMessage = "Done";
    o.uploadingPostRunDraftRowIDs = {id};
    o.postRunDraftUploadStatusByRowID = {{id, "Published"}};
    o.postRunUploadLogPathByRowID = {{id, "/logs/a.log"}};
    o.queuedPostRunDraftPublishRowIDs = {id};
    o.failedPostRunDraftPublishRowIDs = {id};
    o.postRunDraftBulkPublishStatusMessage = "Done";
    o.postRunDraftBulkPublishProgressMessage = "1 of 2";
    o.draftBulkPublishFailureAlertContext = DraftBulkPublishFailureAlertContext{.failedCount = 1};
    o.fillingSavedDraftSpecificsIDs = {id};
    o.fillingPostRunDraftSpecificsRowIDs = {id};
    o.draftSpecificsFillResultAlertContext = DraftSpecificsFillResultAlertContext("Lamp", 2, id);
    o.draftFillPhotoSelectionContext = DraftFillPhotoSelectionContext{};
    o.draftFillSelectedImageIDs = {id};
    o.draftFillPhotoSelectionErrorMessage = "Choose a photo";
    o.sellerListingsEnvironment = EbayEnvironment::sandbox;
    o.sellerActiveListingsPaneState.searchText = "lamp";
    o.selectedSellerActiveListingID = "1234";
    o.sellerActiveListingActionMenuListingID = "1234";
    o.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{.id = "1234"};
    o.sellerActiveListingEditSession = SellerActiveListingEditSession{};
    o.sellerActiveListingEditSession->draftID = id;
    o.sellerActiveListingEditLLMProvider = LLMProvider::openAI;
    o.sellerActiveListingLegacyShippingDetailsEditsByID = {{id, {}}};
    o.sellerActiveListingLegacyReturnPolicyEditsByID = {{id, {}}};
    o.customItemSpecificEditorContext = CustomItemSpecificEditorContext(id, {}, {}, std::nullopt, "Size", "M");
    o.sellerActiveListingEditLoadTask = ViewTaskHandle();
    o.sellerActiveListingEditPublishTask = ViewTaskHandle();
    o.sellerActiveListingEditEnrichmentTask = ViewTaskHandle();
    o.sellerActiveListingEditFailureMessage = "Failed";
    o.sellerActiveListingFillResultAlertContext = SellerActiveListingFillResultAlertContext{};
    o.sellerActiveListingRecentlyFilledFieldKeys = {"brand"};
    o.isShowingSellerActiveListingFillPhotoSelection = true;
    o.sellerActiveListingFillSelectedImageIDs = {id};
    o.sellerActiveListingFillPhotoSelectionErrorMessage = "Choose a photo";
    return o;
}

// A reset gives every member its fresh value except the keep-fields: the run
// setup's default legacy shipping, a reset under way, the sheets the caller
// leaves open, the saved drafts list's caches and the live listing edit
// session with its tasks. The tasks the fresh values drop are cancelled; a
// publish still running is neither cancelled nor forgotten.
TEST(MainViewStateTest, FreshValuesKeepOnlyTheKeepFields)
{
    for (const bool publishRunning : {false, true})
        for (const bool closeProfileSheet : {false, true})
            for (const bool closeUtilitySheets : {false, true})
                for (const std::optional<MainScreenMode> target :
                     {std::optional<MainScreenMode>{}, std::optional<MainScreenMode>{MainScreenMode::fastID}}) {
                    const ShellViewState shell = dirtyShellState();
                    const DraftsViewState drafts = dirtyDraftsState();
                    DraftOperationsViewState operations = dirtyOperationsState();
                    if (publishRunning) operations.draftPublishTask = ViewTaskHandle();

                    MainViewState state;
                    state.updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
                        s = shell;
                        d = drafts;
                        o = operations;
                    });
                    state.restoreFreshValues(target, closeProfileSheet, closeUtilitySheets);

                    ShellViewState expectedShell{};
                    expectedShell.runSetupDraftDefaultLegacyShippingDetails =
                        shell.runSetupDraftDefaultLegacyShippingDetails;
                    expectedShell.isResettingWorkspace = shell.isResettingWorkspace;
                    if (!closeProfileSheet) expectedShell.showingProfileSheet = shell.showingProfileSheet;
                    if (!closeUtilitySheets) {
                        expectedShell.showingEbayAccountDataSheet = shell.showingEbayAccountDataSheet;
                        expectedShell.showingLogsSheet = shell.showingLogsSheet;
                        expectedShell.showingResultsSheet = shell.showingResultsSheet;
                        expectedShell.selectedRunUsageReport = shell.selectedRunUsageReport;
                    }
                    expectedShell.mainScreenMode = target.value_or(MainScreenMode::draftBuilder);

                    DraftsViewState expectedDrafts{};
                    expectedDrafts.filteredSavedDraftsCache = drafts.filteredSavedDraftsCache;
                    expectedDrafts.savedDraftReadinessByID = drafts.savedDraftReadinessByID;

                    DraftOperationsViewState expectedOperations{};
                    expectedOperations.sellerActiveListingEditSession = operations.sellerActiveListingEditSession;
                    expectedOperations.sellerActiveListingLegacyShippingDetailsEditsByID =
                        operations.sellerActiveListingLegacyShippingDetailsEditsByID;
                    expectedOperations.sellerActiveListingLegacyReturnPolicyEditsByID =
                        operations.sellerActiveListingLegacyReturnPolicyEditsByID;
                    expectedOperations.sellerActiveListingEditLoadTask = operations.sellerActiveListingEditLoadTask;
                    expectedOperations.sellerActiveListingEditPublishTask =
                        operations.sellerActiveListingEditPublishTask;
                    expectedOperations.sellerActiveListingEditEnrichmentTask =
                        operations.sellerActiveListingEditEnrichmentTask;
                    if (publishRunning) {
                        expectedOperations.isPublishingSelectedDrafts = operations.isPublishingSelectedDrafts;
                        expectedOperations.draftPublishOverlayContext = operations.draftPublishOverlayContext;
                        expectedOperations.activeDraftPublishOperationID = operations.activeDraftPublishOperationID;
                        expectedOperations.draftPublishTask = operations.draftPublishTask;
                        expectedOperations.draftPublishCancellationRequested =
                            operations.draftPublishCancellationRequested;
                        expectedOperations.uploadingSavedDraftIDs = operations.uploadingSavedDraftIDs;
                        expectedOperations.uploadingPostRunDraftRowIDs = operations.uploadingPostRunDraftRowIDs;
                        expectedOperations.queuedPostRunDraftPublishRowIDs = operations.queuedPostRunDraftPublishRowIDs;
                    }

                    const std::string combination = std::to_string(publishRunning) + std::to_string(closeProfileSheet) +
                                                    std::to_string(closeUtilitySheets) +
                                                    std::to_string(target.has_value());
                    EXPECT_TRUE(state.shellState() == expectedShell) << combination;
                    EXPECT_TRUE(state.draftsState() == expectedDrafts) << combination;
                    EXPECT_TRUE(state.operationsState() == expectedOperations) << combination;

                    EXPECT_TRUE(drafts.postRunDraftPoolHydrationTask->token.isCancelled()) << combination;
                    EXPECT_TRUE(drafts.postRunListingEntriesRefreshTask->token.isCancelled()) << combination;
                    for (const auto& [draftID, task] : drafts.savedDraftAutosaveTasksByID)
                        EXPECT_TRUE(task.token.isCancelled()) << combination;
                    if (publishRunning) {
                        EXPECT_FALSE(operations.draftPublishTask->token.isCancelled()) << combination;
                    }
                    EXPECT_FALSE(operations.sellerActiveListingEditLoadTask->token.isCancelled()) << combination;
                }
}

} // namespace
} // namespace quendral
