#pragma once
// The editable state of the run setup screen for one preset, how it opens,
// how a chosen category goes into it, and how it becomes the configuration
// of a run. Category-backed fields belong to the Draft Builder preset only:
// for Fast ID the category, its metadata and its field values are dropped.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// What the setup screen shows and edits. Held by the screen only; never written to a file.
struct RunSetupDraftSnapshot {
    std::string additionalInstructions{};
    RunPhotosPerRowOption photosPerRowOption = RunPhotosPerRowOption::custom;
    bool categorySuggestionsEnabled = true;
    FastIdentificationMode fastIdentificationMode = FastIdentificationMode::standard;
    ListingDescriptionDetailLevel listingDescriptionDetailLevel = ListingDescriptionDetailLevel::standard;
    std::optional<LLMProvider> llmProviderOverride{};
    /// Item specifics the seller knows for every row (category-backed fields).
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    /// Category-backed fields the seller emptied; they stay blank.
    std::set<std::string> clearedKnownFieldNames{};
    std::string preferredCategoryID{};
    std::string preferredCategoryPath{};
    /// Draft-default publish fields edited on the screen (reserved "__ebay_" keys).
    std::map<std::string, std::string> draftDefaultFieldValuesByFieldName{};
    std::set<std::string> clearedDraftDefaultFieldNames{};
    std::optional<TradingShippingDetailsSnapshot> draftDefaultLegacyShippingDetails{};
    DraftCategoryEditMetadata categoryMetadata{};
    /// The line under the category; absent when there is nothing to say.
    std::optional<std::string> categoryMetadataStatusMessage{};
    /// The template the screen is showing.
    std::optional<Uuid> activeTemplateID{};

    friend bool operator==(const RunSetupDraftSnapshot&, const RunSetupDraftSnapshot&) = default;
};

namespace RunSetupDraftCoordinator {

inline constexpr std::string_view categorySelectionPrompt =
    "Select an eBay category to unlock category-backed defaults for this Draft Builder setup.";

/// Every list and the map empty.
DraftCategoryEditMetadata emptyCategoryMetadata();

struct LoadRequest {
    RunPresetDefinition preset{};
    /// A configuration to open with (a template's, a remembered one).
    std::optional<RunSessionConfiguration> initialConfiguration{};
    /// The template `initialConfiguration` came from.
    std::optional<Uuid> sourceTemplateID{};
    /// The configuration applied to the workflow now.
    RunSessionConfiguration activeRunConfiguration{};
    /// The template the applied configuration came from.
    std::optional<Uuid> currentWorkflowTemplateID{};
    /// The applied configuration may be reopened when no initial one is given.
    bool useActiveRunConfigurationFallback = false;
};

struct LoadDependencies {
    /// Brings a stored configuration up to date (the store's configuration
    /// normaliser with its run-context resolver).
    std::function<RunSessionConfiguration(const RunSessionConfiguration&)> normalizeConfiguration;
    /// The categories offered, in order; matching takes the first hit. The
    /// application passes the stored leaf categories of the default
    /// marketplace (the category hierarchy storage's `loadStoredCategories`
    /// on its leaf-category file) filtered by
    /// `RunSetupCategoryWorkflowCoordinator::availableCategoryOptions`.
    std::function<std::vector<EbayCategoryOption>()> availableCategories;
    /// Field and condition metadata of a category id; must answer for any id,
    /// also one not in the list and the empty one. The application passes the
    /// store's `draftCategoryEditMetadata(categoryID)` over its cached category
    /// field catalog.
    std::function<DraftCategoryEditMetadata(const std::string& categoryID)> categoryMetadata;
};

/// The first option whose id equals the trimmed id (ignoring case), else the
/// first whose path equals the trimmed path, returned as the list has it;
/// else an option of the trimmed id and path; nothing when both are blank.
std::optional<EbayCategoryOption> resolvedCategoryOption(std::string_view categoryID, std::string_view categoryPath,
                                                         const std::vector<EbayCategoryOption>& availableCategories);

/// The category a setup names; either text may be blank.
struct PreferredCategory {
    std::string_view categoryID{};
    std::string_view categoryPath{};
};

/// As resolvedCategoryOption, with the preset's fixed id and path standing in
/// (each on its own) for a blank preferred id or path.
std::optional<EbayCategoryOption> selectedCategory(const RunPresetDefinition& preset, PreferredCategory preferred,
                                                   const std::vector<EbayCategoryOption>& availableCategories);

/// "<preset id>|<id>|<path>" of the effective selection: changes exactly when
/// the selection does. "general-item-identification||" with none.
std::string categorySelectionKey(const RunPresetDefinition& preset, PreferredCategory preferred,
                                 const std::vector<EbayCategoryOption>& availableCategories);

/// The snapshot the screen opens with: from the initial configuration
/// (normalised), else the applied one when the fallback allows it and its
/// preset matches, else the preset's default configuration.
RunSetupDraftSnapshot load(const LoadRequest& request, const LoadDependencies& dependencies);

/// The snapshot with `category` (or, without one, the preset's fixed
/// category) put in. A different category drops the known field values and
/// cleared names; the metadata is asked for again either way.
RunSetupDraftSnapshot applyingSelectedCategory(const std::optional<EbayCategoryOption>& category,
                                               const RunSetupDraftSnapshot& snapshot, const RunPresetDefinition& preset,
                                               const LoadDependencies& dependencies);

struct BuildConfigurationRequest {
    RunPresetDefinition preset{};
    RunSetupDraftSnapshot snapshot{};
    /// The draft-default values seeded from the seller's settings.
    std::map<std::string, std::string> initialDraftDefaultFieldValues{};
    std::optional<TradingShippingDetailsSnapshot> initialDraftDefaultLegacyShippingDetails{};
};

struct BuildConfigurationDependencies {
    std::function<std::vector<EbayCategoryOption>()> availableCategories;
    /// The run context of a category (the store's resolver; the default context when none matches).
    std::function<std::string(const std::string& categoryID, const std::string& categoryPath)> resolveRunContextID;
    std::function<std::string(std::string_view)> normalizeFieldKey;
};

/// The run configuration of a snapshot. Fast ID keeps only the run options;
/// Draft Builder adds the resolved category, the cleaned known fields, and the
/// seeded draft defaults overlaid by the screen's edits, less every field the
/// seller cleared (matched by normalised key).
RunSessionConfiguration buildConfiguration(const BuildConfigurationRequest& request,
                                           const BuildConfigurationDependencies& dependencies);

} // namespace RunSetupDraftCoordinator
} // namespace quendral
