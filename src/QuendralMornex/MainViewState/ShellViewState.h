#pragma once
// The main view's own state for the shell: navigation, sheets and panels, the
// run setup form, the confirmation flags, drop targets, and the photo viewer
// and comparables contexts. A plain value: the main view owns the one copy,
// screens read it and change it through the main view, and a change is seen
// by comparing the old value with the new one. Nothing here is written to
// disk; a new window starts from these defaults.
//
// The photos and rows being dragged live in the window's drag state
// (`MainViewDragState`), which the drop handlers share; the run setup
// instructions live in their own buffer (`RunSetupInstructionsBuffer`).

#include <map>
#include <optional>
#include <set>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

namespace quendral {

struct ShellViewState {
    // Navigation.
    MainScreenMode mainScreenMode = MainScreenMode::draftBuilder;
    /// The current workflow's run setup has been applied and continued.
    bool hasCompletedWorkflowSetup = false;
    std::optional<Uuid> currentWorkflowTemplateID{};

    // Sheets, panels and importers: a value shows it, dismissing resets it.
    /// The importer that adds photos to the photo library.
    bool showingImporter = false;
    /// The row the photo importer adds to; reset when the importer finishes.
    std::optional<Uuid> listingRowPhotoImportTarget{};
    /// The saved draft the photo importer adds to; reset when the importer finishes.
    std::optional<Uuid> savedDraftPhotoImportTarget{};
    bool showingProfileSheet = false;
    bool showingEbayAccountDataSheet = false;
    bool showingLogsSheet = false;
    bool showingResultsSheet = false;
    bool showingActivityCenter = false;
    /// The report open in the AI Usage screen's detail.
    std::optional<RunUsageReport> selectedRunUsageReport{};
    std::optional<PhotoViewerContext> photoViewerContext{};
    std::optional<PricingCompsUsedContext> pricingCompsUsedContext{};

    // Run setup template sheets.
    bool showingRunSetupTemplatePicker = false;
    /// Chosen in the picker; applied once the picker has gone.
    std::optional<Uuid> pendingRunSetupTemplateIDFromPicker{};
    /// The preset whose run setup sheet is open; none: no run setup sheet.
    std::optional<RunPresetID> activeRunSetupPresetID{};
    std::optional<RunSetupTemplateSaveContext> runSetupTemplateSaveContext{};

    // The run setup form; packed into a `RunSetupDraftSnapshot` one to one,
    // with the instructions from the main view's buffer.
    std::optional<Uuid> activeRunSetupTemplateID{};
    RunPhotosPerRowOption runSetupPhotosPerRowOption = RunPhotosPerRowOption::custom;
    bool runSetupCategorySuggestionsEnabled = false;
    FastIdentificationMode runSetupFastIdentificationMode = FastIdentificationMode::standard;
    ListingDescriptionDetailLevel runSetupListingDescriptionDetailLevel = ListingDescriptionDetailLevel::standard;
    /// None: the profile's provider.
    std::optional<LLMProvider> runSetupLLMProviderOverride{};
    std::map<std::string, std::string> runSetupFieldValuesByName{};
    std::set<std::string> runSetupClearedFieldNames{};
    std::string runSetupPreferredCategoryID{};
    std::string runSetupPreferredCategoryPath{};
    std::map<std::string, std::string> runSetupDraftDefaultFieldValuesByName{};
    std::set<std::string> runSetupClearedDraftDefaultFieldNames{};
    std::optional<TradingShippingDetailsSnapshot> runSetupDraftDefaultLegacyShippingDetails{};
    DraftCategoryEditMetadata runSetupCategoryMetadata{};
    std::optional<std::string> runSetupCategoryMetadataStatusMessage{};

    // The rest of the form.
    bool runSetupIsRefreshingCategoryMetadata = false;
    std::optional<RunSetupCategoryPickerContext> runSetupCategoryPickerContext{};
    /// The one form field whose searchable dropdown is open.
    std::optional<std::string> expandedRunSetupDropdownFieldName{};
    /// Skips the next automatic collapse of that dropdown.
    bool suppressNextRunSetupDropdownAutoCollapse = false;

    // Confirmation flags: each shows its dialog while true.
    bool showingFixedCountBuildConfirmation = false;
    bool showingFixedCountRunConfirmation = false;
    bool showingGeneralRunConfirmation = false;
    bool showingResetConfirmation = false;
    bool showingSellerListingsClearCacheConfirmation = false;
    bool showingDraftDeleteConfirmation = false;
    bool showingPublishedDraftDeleteConfirmation = false;
    bool showingPublishedDraftDuplicateConfirmation = false;
    bool showingDraftPoolDeleteConfirmation = false;
    /// A workspace reset is under way (not a dialog).
    bool isResettingWorkspace = false;

    // Run workspace rows and drop targets.
    /// The row expanded in the run workspace; after a run, the draft queue's selected row.
    std::optional<Uuid> expandedRunRowID{};
    /// Files from outside are over the photo library.
    bool isPoolFileDropTargeted = false;
    std::optional<Uuid> rowPhotoDropTargetRowID{};
    std::optional<Uuid> savedDraftPhotoDropTargetDraftID{};

    friend bool operator==(const ShellViewState&, const ShellViewState&) = default;
};

} // namespace quendral
