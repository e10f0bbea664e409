/*
 * Builds filled-in shell, drafts and operations values for tests that load them into a
 * MainViewState, reset it and compare the outcome with a fresh value. Each builder starts from a
 * default-constructed state and returns it by value, and nothing is shared between calls. The ids
 * are random, so two calls give values that do not compare equal: a test has to call a builder
 * once and keep the result to compare against. A member newly added to one of the states needs a
 * line here too, or a reset that overlooks it goes unnoticed.
 */
#pragma once
// The main view's three state values with every member set away from its
// fresh value, so that a reset that forgets one, or keeps one it should not,
// shows in a comparison.

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral::test_support {

// The optional sheets, contexts and ids are given some content, the flags are set to true, and the
// collections get one entry. The content itself hardly matters; it only has to differ from a fresh
// ShellViewState.
inline ShellViewState dirtyShellState()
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
    // The report has to exist before its id can be set through the arrow on the next line, hence
    // the two steps.
    s.selectedRunUsageReport = RunUsageReport{};
    s.selectedRunUsageReport->id = Uuid::random();
    s.photoViewerContext = PhotoViewerContext("Photos", {}, 0);
    s.pricingCompsUsedContext = PricingCompsUsedContext{.rowID = Uuid::random()};
    s.showingRunSetupTemplatePicker = true;
    s.pendingRunSetupTemplateIDFromPicker = Uuid::random();
    s.activeRunSetupPresetID = RunPresetID::fastItemIdentification;
    // An empty context is enough here, because having one at all is what differs from the fresh
    // state.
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
    // One of the values restoreFreshValues carries over. It needs visible content such as the Flat
    // type, since an empty value could not show whether it was kept or reset.
    s.runSetupDraftDefaultLegacyShippingDetails = TradingShippingDetailsSnapshot{.shippingType = "Flat"};
    // Changing one nested member is enough to make the whole metadata value unequal to a fresh
    // one.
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
    // Also survives restoreFreshValues, so that a reset under way is not marked as finished by the
    // very step that clears the state.
    s.isResettingWorkspace = true;
    s.expandedRunRowID = Uuid::random();
    s.isPoolFileDropTargeted = true;
    s.rowPhotoDropTargetRowID = Uuid::random();
    s.savedDraftPhotoDropTargetDraftID = Uuid::random();
    return s;
}

// One id serves as row, draft, image and token alike. That is enough for comparing whole values,
// but a test that must tell a row from a draft has to set its own ids.
inline DraftsViewState dirtyDraftsState()
{
    const Uuid id = Uuid::random();
    DraftsViewState d;
    d.isPostRunCollapseMode = true;
    d.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    d.postRunSessionHadDraftPool = true;
    d.isHydratingPostRunDraftPool = true;
    // The handle is stored first because the task id on the next line is read from it. The two
    // then belong together, as they do for the listing entries refresh task further down.
    d.postRunDraftPoolHydrationTask = ViewTaskHandle();
    d.postRunDraftPoolHydrationTaskID = d.postRunDraftPoolHydrationTask->id;
    d.listingDraftsByRowID = {{id, ListingEditorDraft(ListingEditorSnapshot{.title = "Edited"})}};
    d.selectedRowIDsForDraftSaving = {id};
    d.postRunListingEntriesCache = SharedCache(std::vector<PostRunListingEntry>{PostRunListingEntry{.rowID = id}});
    d.postRunListingEntriesRefreshTask = ViewTaskHandle();
    d.postRunListingEntriesRefreshTaskID = d.postRunListingEntriesRefreshTask->id;
    // The maps are filled with a single entry each. Where the mapped value is just an empty pair
    // of braces, the presence of the key alone makes the map differ from an empty one.
    d.postRunDetailSectionLoadPhaseByRowID = {{id, 2}};
    d.postRunOriginalSnapshotCacheByRowID = SharedCache(std::map<Uuid, PostRunOriginalSnapshotCacheEntry>{{id, {}}});
    d.selectedPreviewImageIDByRowID = {{id, id}};
    d.fastIDSortField = FastIDSortField::confidence;
    // The one flag moved to false here; the other flags in these builders are changed by setting
    // them to true.
    d.fastIDSortAscending = false;
    d.selectedSavedDraftID = id;
    d.selectedSavedDraftIDsForBulkEditing = {id};
    d.savedDraftsPaneState.searchText = "lamp";
    // This cache and the readiness map below outlive restoreFreshValues, while the listing entries
    // cache above does not. Each holds one element so that keeping and dropping it give different
    // results.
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
    // A real handle, so that a test holding a copy of this state can look at the token after a
    // reset and see that the autosave was cancelled.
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

// Leaves draftPublishTask unset, although the publish flags and ids below are filled. A test that
// wants a publish still running adds the task itself, and that task decides whether
// restoreFreshValues keeps those publish values or clears them.
inline DraftOperationsViewState dirtyOperationsState()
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
    // Queued and failed rows are treated differently by a reset during a running publish: the
    // queued ones are kept, the failed ones are forgotten.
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
    // The session is created first and then given a draft id, so that a kept session can be told
    // from an empty one. It survives restoreFreshValues together with the two legacy edit maps
    // below.
    o.sellerActiveListingEditSession = SellerActiveListingEditSession{};
    o.sellerActiveListingEditSession->draftID = id;
    o.sellerActiveListingEditLLMProvider = LLMProvider::openAI;
    o.sellerActiveListingLegacyShippingDetailsEditsByID = {{id, {}}};
    o.sellerActiveListingLegacyReturnPolicyEditsByID = {{id, {}}};
    o.customItemSpecificEditorContext = CustomItemSpecificEditorContext(id, {}, {}, std::nullopt, "Size", "M");
    // These three tasks belong to the live edit session. A reset has to keep them in the state,
    // and the load task's token must stay uncancelled.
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

} // namespace quendral::test_support
