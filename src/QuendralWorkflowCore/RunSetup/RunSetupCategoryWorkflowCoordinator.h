#pragma once
// The category side of the setup screen: the categories that can be picked,
// the current one, the picker's context, what a pick does to the snapshot,
// and the two synchronous halves of a category metadata refresh (decide and
// show the loading state; apply the fetched metadata unless the selection
// changed meanwhile).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"

namespace quendral {

/// What the category picker opens with; identified by its preset.
struct RunSetupCategoryPickerContext {
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    EbayCategoryOption currentCategory{};
    std::vector<EbayCategoryOption> allCategories{};

    RunPresetID id() const { return presetID; }

    friend bool operator==(const RunSetupCategoryPickerContext&, const RunSetupCategoryPickerContext&) = default;
};

struct RunSetupCategorySelectionResult {
    RunSetupDraftSnapshot snapshot{};
    bool isRefreshingCategoryMetadata = false;
    bool shouldClearPickerContext = false;
    bool shouldClearExpandedDropdownFieldName = false;

    friend bool operator==(const RunSetupCategorySelectionResult&, const RunSetupCategorySelectionResult&) = default;
};

struct RunSetupCategoryMetadataRefreshStartResult {
    /// The snapshot to show while the refresh runs.
    RunSetupDraftSnapshot snapshot{};
    /// The category selection key when the refresh started.
    std::string requestKey{};
    std::optional<EbayCategoryOption> selectedCategory{};
    bool shouldFetchMetadata = false;
    bool isRefreshingCategoryMetadata = false;

    friend bool operator==(const RunSetupCategoryMetadataRefreshStartResult&,
                           const RunSetupCategoryMetadataRefreshStartResult&) = default;
};

struct RunSetupCategoryMetadataRefreshCompletionRequest {
    std::string requestedSelectionKey{};
    /// The key of the selection on screen now.
    std::string currentSelectionKey{};
    EbayCategoryOption selectedCategory{};
    /// The snapshot on screen now, with the edits made during the fetch.
    RunSetupDraftSnapshot snapshot{};
    DraftCategoryEditMetadata refreshedMetadata{};
    /// Why the fetch failed; `refreshedMetadata` is then meaningless.
    std::optional<std::string> fetchFailure{};

    friend bool operator==(const RunSetupCategoryMetadataRefreshCompletionRequest&,
                           const RunSetupCategoryMetadataRefreshCompletionRequest&) = default;
};

struct RunSetupCategoryMetadataRefreshCompletionResult {
    RunSetupDraftSnapshot snapshot{};
    bool isRefreshingCategoryMetadata = false;

    friend bool operator==(const RunSetupCategoryMetadataRefreshCompletionResult&,
                           const RunSetupCategoryMetadataRefreshCompletionResult&) = default;
};

namespace RunSetupCategoryWorkflowCoordinator {

inline constexpr std::string_view loadingStatusMessage = "Loading category defaults from taxonomy...";
/// Followed by the reason, when the metadata fetch failed.
inline constexpr std::string_view fetchFailedStatusPrefix = "Category defaults could not be loaded from taxonomy: ";

/// The main view fills these with the operations of RunSetupDraftCoordinator
/// and RunSetupCategoryDefaultsCoordinator.
struct Dependencies {
    /// `RunSetupDraftCoordinator::applyingSelectedCategory` with the load dependencies.
    std::function<RunSetupDraftSnapshot(const std::optional<EbayCategoryOption>&, const RunSetupDraftSnapshot&,
                                        const RunPresetDefinition&)>
        applySelectedCategory;
    /// `RunSetupCategoryDefaultsCoordinator::metadataRefreshPreparation`.
    std::function<RunSetupCategoryDefaultsCoordinator::MetadataRefreshPreparation(
        const RunSetupCategoryDefaultsCoordinator::MetadataRefreshPreparationRequest&)>
        metadataRefreshPreparation;
    /// `RunSetupCategoryDefaultsCoordinator::reconciledFieldState`.
    std::function<RunSetupFieldState(const RunSetupCategoryDefaultsCoordinator::ReconcileRequest&)> reconcileFieldState;
    /// `RunSetupCategoryDefaultsCoordinator::metadataStatusMessage`.
    std::function<std::optional<std::string>(const RunSetupCategoryDefaultsCoordinator::CategoryFieldsRequest&)>
        metadataStatusMessage;
};

/// The options with a non-blank id, in order and unchanged.
std::vector<EbayCategoryOption> availableCategoryOptions(const std::vector<EbayCategoryOption>& categories);

/// The snapshot's category, the preset's fixed id and path standing in for
/// blank ones; may be an option that is not in the list.
std::optional<EbayCategoryOption> selectedCategory(const RunPresetDefinition& preset,
                                                   const RunSetupDraftSnapshot& snapshot,
                                                   const std::vector<EbayCategoryOption>& availableCategories);

std::string selectionKey(const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
                         const std::vector<EbayCategoryOption>& availableCategories);

/// Nothing when no category can be picked.
std::optional<RunSetupCategoryPickerContext> pickerContext(const RunPresetDefinition& preset,
                                                           const RunSetupDraftSnapshot& snapshot,
                                                           const std::vector<EbayCategoryOption>& allCategories);

/// A pick closes the picker and the dropdowns; it starts no fetch.
RunSetupCategorySelectionResult applySelectedCategory(const std::optional<EbayCategoryOption>& category,
                                                      const RunPresetDefinition& preset,
                                                      const RunSetupDraftSnapshot& snapshot,
                                                      const Dependencies& dependencies);

/// The first half of a refresh: a fetch for the selected category (with the
/// loading text while the held metadata offers no field), or, without one,
/// the metadata emptied and the preparation's message shown.
RunSetupCategoryMetadataRefreshStartResult beginMetadataRefresh(
    const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
    const std::vector<EbayCategoryOption>& availableCategories, const Dependencies& dependencies);

/// The second half: nothing when the selection changed during the fetch.
/// Otherwise the snapshot on screen gets the fetched metadata and its field
/// state reconciled with it. A failed fetch keeps the metadata and the field
/// values as they are and says so in the status message.
std::optional<RunSetupCategoryMetadataRefreshCompletionResult> completeMetadataRefresh(
    const RunSetupCategoryMetadataRefreshCompletionRequest& request, const Dependencies& dependencies);

} // namespace RunSetupCategoryWorkflowCoordinator
} // namespace quendral
