#pragma once
// The two kinds of run, the setup of one run with its options, and the run
// contexts (instruction texts) a run draws on: which context a category
// selects and which contexts a context builds on.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

// ---------------------------------------------------------------------------
// RunPresetID

enum class RunPresetID { generalItemIdentification, fastItemIdentification };

inline constexpr auto runPresetIDTable = makeEnumTable<RunPresetID>(
    EnumCase<RunPresetID>{RunPresetID::generalItemIdentification, "general-item-identification"},
    EnumCase<RunPresetID>{RunPresetID::fastItemIdentification, "fast-item-identification"});

/// Draft Builder first, then Fast ID.
inline constexpr std::array<RunPresetID, 2> allRunPresetIDs = runPresetIDTable.allCases();

constexpr std::string_view rawValue(RunPresetID preset) { return runPresetIDTable.raw(preset); }
constexpr std::string_view id(RunPresetID preset) { return rawValue(preset); }
/// Exact, case-sensitive match; nothing for any other text.
constexpr std::optional<RunPresetID> runPresetIDFromRawValue(std::string_view raw)
{
    return runPresetIDTable.fromRaw(raw);
}

/// Written as its value text; any other text fails the enclosing record.
void to_json(nlohmann::json& json, const RunPresetID& value);
void from_json(const nlohmann::json& json, RunPresetID& value);

/// Which workflow a preset runs; never stored.
enum class RunPresetWorkflowStyle { draftBuilder, fastID };

// ---------------------------------------------------------------------------
// EbayBrowseSearchConfiguration

/// What a preset or a run adds to the eBay Browse searches of its comparables
/// lookups.
struct EbayBrowseSearchConfiguration {
    std::vector<std::string> additionalFilters{}; ///< extra filter expressions ("conditionIds:{3000}")
    std::vector<std::string> categoryIDs{};       ///< categories the searches are limited to

    /// Both lists empty.
    static const EbayBrowseSearchConfiguration& standard();

    friend bool operator==(const EbayBrowseSearchConfiguration&, const EbayBrowseSearchConfiguration&) = default;
};

/// "additionalFilters" is always written, "categoryIDs" only when not empty.
/// Reading: a missing or null key gives an empty list.
void to_json(nlohmann::json& json, const EbayBrowseSearchConfiguration& value);
void from_json(const nlohmann::json& json, EbayBrowseSearchConfiguration& value);

// ---------------------------------------------------------------------------
// RunPresetDefinition

/// One of the two built-in run presets. Every text that depends on the kind
/// of run is decided by `id` alone, whatever the stored fields hold.
struct RunPresetDefinition {
    RunPresetID id = RunPresetID::generalItemIdentification;
    std::string title{};
    std::string workflowName{};
    std::string systemImage{}; ///< a symbol name ("play.circle.fill")
    std::string description{};
    std::string setupTitle{};
    std::string setupDescription{};
    std::string runContextID{};      ///< the preset's default run context
    std::string fixedCategoryID{};   ///< empty for none
    std::string fixedCategoryPath{}; ///< empty for none
    EbayBrowseSearchConfiguration browseSearchConfiguration{};

    static const RunPresetDefinition& generalItemIdentification();
    static const RunPresetDefinition& fastItemIdentification();
    /// Draft Builder, then Fast ID.
    static const std::vector<RunPresetDefinition>& all();

    RunPresetWorkflowStyle workflowStyle() const;
    /// A run needs the seller's eBay credentials besides the AI key.
    bool requiresEbayServices() const;
    bool supportsCategoryDefaults() const;
    bool supportsDraftDefaults() const;
    bool supportsRunSetupTemplates() const;

    std::string_view runActionTitle() const;
    std::string_view runActionInProgressTitle() const;
    std::string_view stopRunActionTitle() const;
    std::string_view runOperationTitle() const;
    std::string_view runPreparationSummary() const;
    std::string_view runProgressLabelPrefix() const;
    std::string_view runCompletionSummaryPrefix() const;
    std::string_view runStoppedSummaryPrefix() const;
    std::string_view runResultsFileLabel() const;
    std::string_view missingAPIKeyActionDescription() const;
    std::string_view runContextSetupDescription() const;
    std::string_view resultsNavigationDetailText() const;
    std::string_view emptyWorkflowDetailText() const;
    std::string_view requiresRunContextSelectionMessage() const;
    std::string_view invalidRunContextSummary() const;
    std::string_view unreadableRunContextMessage() const;
    /// "Preparing draft build for 3 groups.", "… for 1 group.".
    std::string runPreparationSummary(int groupCount) const;

    friend bool operator==(const RunPresetDefinition&, const RunPresetDefinition&) = default;
};

/// The built-in definition of a preset.
const RunPresetDefinition& runPresetDefinition(RunPresetID preset);

/// All eleven keys are written and required.
void to_json(nlohmann::json& json, const RunPresetDefinition& value);
void from_json(const nlohmann::json& json, RunPresetDefinition& value);

// ---------------------------------------------------------------------------
// Run options

/// How rows are built: `custom` leaves grouping to the seller, a number builds
/// rows of exactly that many photos.
enum class RunPhotosPerRowOption { custom, one, two, three, four, five, six, seven, eight, nine, ten, eleven, twelve };

inline constexpr auto runPhotosPerRowOptionTable = makeEnumTable<RunPhotosPerRowOption>(
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::custom, "custom"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::one, "1"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::two, "2"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::three, "3"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::four, "4"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::five, "5"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::six, "6"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::seven, "7"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::eight, "8"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::nine, "9"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::ten, "10"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::eleven, "11"},
    EnumCase<RunPhotosPerRowOption>{RunPhotosPerRowOption::twelve, "12"});

inline constexpr std::array<RunPhotosPerRowOption, 13> allRunPhotosPerRowOptions =
    runPhotosPerRowOptionTable.allCases();

constexpr std::string_view rawValue(RunPhotosPerRowOption option) { return runPhotosPerRowOptionTable.raw(option); }
constexpr std::string_view id(RunPhotosPerRowOption option) { return rawValue(option); }
constexpr std::optional<RunPhotosPerRowOption> runPhotosPerRowOptionFromRawValue(std::string_view raw)
{
    return runPhotosPerRowOptionTable.fromRaw(raw);
}
/// "Custom", or the count ("1" to "12").
std::string_view displayName(RunPhotosPerRowOption option);
/// Nothing for `custom`, else 1 to 12.
std::optional<int> fixedPhotoCount(RunPhotosPerRowOption option);

void to_json(nlohmann::json& json, const RunPhotosPerRowOption& value);
void from_json(const nlohmann::json& json, RunPhotosPerRowOption& value);

/// How long and detailed generated listing descriptions are.
enum class ListingDescriptionDetailLevel { concise, standard, detailed };

inline constexpr auto listingDescriptionDetailLevelTable = makeEnumTable<ListingDescriptionDetailLevel>(
    EnumCase<ListingDescriptionDetailLevel>{ListingDescriptionDetailLevel::concise, "concise"},
    EnumCase<ListingDescriptionDetailLevel>{ListingDescriptionDetailLevel::standard, "standard"},
    EnumCase<ListingDescriptionDetailLevel>{ListingDescriptionDetailLevel::detailed, "detailed"});

inline constexpr std::array<ListingDescriptionDetailLevel, 3> allListingDescriptionDetailLevels =
    listingDescriptionDetailLevelTable.allCases();

constexpr std::string_view rawValue(ListingDescriptionDetailLevel level)
{
    return listingDescriptionDetailLevelTable.raw(level);
}
constexpr std::string_view id(ListingDescriptionDetailLevel level) { return rawValue(level); }
constexpr std::optional<ListingDescriptionDetailLevel> listingDescriptionDetailLevelFromRawValue(std::string_view raw)
{
    return listingDescriptionDetailLevelTable.fromRaw(raw);
}
std::string_view displayName(ListingDescriptionDetailLevel level);
std::string_view setupDescription(ListingDescriptionDetailLevel level);

void to_json(nlohmann::json& json, const ListingDescriptionDetailLevel& value);
void from_json(const nlohmann::json& json, ListingDescriptionDetailLevel& value);

/// The AI option of a Fast ID run.
enum class FastIdentificationMode { economy, standard };

inline constexpr auto fastIdentificationModeTable = makeEnumTable<FastIdentificationMode>(
    EnumCase<FastIdentificationMode>{FastIdentificationMode::economy, "economy"},
    EnumCase<FastIdentificationMode>{FastIdentificationMode::standard, "standard"});

inline constexpr std::array<FastIdentificationMode, 2> allFastIdentificationModes =
    fastIdentificationModeTable.allCases();

constexpr std::string_view rawValue(FastIdentificationMode mode) { return fastIdentificationModeTable.raw(mode); }
constexpr std::string_view id(FastIdentificationMode mode) { return rawValue(mode); }
constexpr std::optional<FastIdentificationMode> fastIdentificationModeFromRawValue(std::string_view raw)
{
    return fastIdentificationModeTable.fromRaw(raw);
}
std::string_view displayName(FastIdentificationMode mode);
std::string_view setupDescription(FastIdentificationMode mode);

void to_json(nlohmann::json& json, const FastIdentificationMode& value);
void from_json(const nlohmann::json& json, FastIdentificationMode& value);

/// The phase of fixed-count row building: photos taken in and reviewed in the
/// library, then the built rows reviewed. Held in memory only.
enum class FixedCountRowBuildPhase { intake, builtReview };

inline constexpr auto fixedCountRowBuildPhaseTable = makeEnumTable<FixedCountRowBuildPhase>(
    EnumCase<FixedCountRowBuildPhase>{FixedCountRowBuildPhase::intake, "intake"},
    EnumCase<FixedCountRowBuildPhase>{FixedCountRowBuildPhase::builtReview, "builtReview"});

constexpr std::string_view rawValue(FixedCountRowBuildPhase phase) { return fixedCountRowBuildPhaseTable.raw(phase); }
constexpr std::optional<FixedCountRowBuildPhase> fixedCountRowBuildPhaseFromRawValue(std::string_view raw)
{
    return fixedCountRowBuildPhaseTable.fromRaw(raw);
}

// ---------------------------------------------------------------------------
// RunSessionConfiguration

/// The setup of one run. A plain value: every text is kept exactly as given.
struct RunSessionConfiguration {
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    std::string runContextID{};
    std::string additionalInstructions{};
    RunPhotosPerRowOption photosPerRowOption = RunPhotosPerRowOption::custom;
    bool categorySuggestionsEnabled = true;
    FastIdentificationMode fastIdentificationMode = FastIdentificationMode::standard;
    ListingDescriptionDetailLevel listingDescriptionDetailLevel = ListingDescriptionDetailLevel::standard;
    /// The AI provider for this run instead of the profile's.
    std::optional<LLMProvider> llmProviderOverride{};
    std::string preferredCategoryID{}; ///< empty when no category was chosen
    std::string preferredCategoryPath{};
    /// Values that hold for every row of the run (the setup's category-backed defaults).
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    /// Fields the seller emptied in setup; a default does not refill them.
    std::set<std::string> clearedKnownFieldNames{};
    /// Values every draft of the run starts with.
    std::map<std::string, std::string> defaultDraftFieldValuesByFieldName{};
    std::set<std::string> clearedDraftDefaultFieldNames{};
    std::optional<TradingShippingDetailsSnapshot> defaultLegacyShippingDetails{};
    EbayBrowseSearchConfiguration browseSearchConfiguration{};

    /// The starting setups of the two presets.
    static const RunSessionConfiguration& generalItemIdentification();
    static const RunSessionConfiguration& fastItemIdentification();

    friend bool operator==(const RunSessionConfiguration&, const RunSessionConfiguration&) = default;
};

/// Every key is written but an absent provider override or shipping details.
/// Reading is tolerant only for "categorySuggestionsEnabled" (true, false for
/// Fast ID), "fastIdentificationMode" and "listingDescriptionDetailLevel"
/// (standard), "llmProviderOverride" (read leniently by name) and
/// "defaultLegacyShippingDetails"; every other key is required.
void to_json(nlohmann::json& json, const RunSessionConfiguration& value);
void from_json(const nlohmann::json& json, RunSessionConfiguration& value);

// ---------------------------------------------------------------------------
// Run contexts

/// The general context every other context builds on.
inline constexpr std::string_view generalItemIdentificationRunContextID = "general-item-identification";

/// One available run context: a Markdown instruction file whose name without
/// ".md" is the id.
struct RunContextDefinition {
    std::string id{};
    std::string displayName{};
    Url fileURL{};

    friend bool operator==(const RunContextDefinition&, const RunContextDefinition&) = default;
};

/// All three keys required; the URL is written as its text.
void to_json(nlohmann::json& json, const RunContextDefinition& value);
void from_json(const nlohmann::json& json, RunContextDefinition& value);

/// A context resolved for a run: the layers whose texts apply, most general
/// first and the selected context last, and the instruction text built from them.
struct ResolvedRunContextComposition {
    RunContextDefinition selectedContext{};
    std::vector<RunContextDefinition> layers{};
    std::string combinedMarkdown{};

    std::vector<std::string> layerIDs() const;
    /// Display names in layer order joined by " -> "; empty without layers.
    std::string layerDisplayName() const;

    friend bool operator==(const ResolvedRunContextComposition&, const ResolvedRunContextComposition&) = default;
};

void to_json(nlohmann::json& json, const ResolvedRunContextComposition& value);
void from_json(const nlohmann::json& json, ResolvedRunContextComposition& value);

/// One rule that sends a category to a run context: by category id, by whole
/// category path ("A \ B \ C"), or by fragments that must (or must not) occur
/// in the path. Fragments compare as lower-cased letters, marks and digits
/// only, so "cell phones & smartphones" matches across spacing and punctuation.
struct CategoryRunContextPointer {
    std::vector<std::string> categoryIDs{};
    std::vector<std::string> exactCategoryPaths{};
    std::vector<std::string> requiredPathSubstrings{};
    std::vector<std::string> excludedPathSubstrings{};
    std::string runContextID{};

    /// A cleaned rule: a non-blank `categoryID` and `categoryPath` are appended
    /// to their lists, every list entry is trimmed and blank ones dropped; the
    /// context id is kept as given.
    static CategoryRunContextPointer make(std::string_view categoryID, std::string_view categoryPath,
                                          std::vector<std::string> categoryIDs,
                                          std::vector<std::string> exactCategoryPaths,
                                          std::vector<std::string> requiredPathSubstrings,
                                          std::vector<std::string> excludedPathSubstrings, std::string runContextID);

    /// A listed id or an exact path always matches; otherwise every required
    /// fragment and no excluded fragment must occur in the path.
    bool matches(std::string_view categoryID, std::string_view categoryPath) const;

    /// The fixed rules in the order they are tried; the first match wins.
    static const std::vector<CategoryRunContextPointer>& all();
    static const CategoryRunContextPointer& sportsTradingCardSingles();
    static const CategoryRunContextPointer& nonSportTradingCardSingles();
    static const CategoryRunContextPointer& pokemonCards();
    static const CategoryRunContextPointer& magicTheGatheringCards();
    static const CategoryRunContextPointer& yugiohCards();
    static const CategoryRunContextPointer& smartwatches();
    static const CategoryRunContextPointer& cellPhones();
    static const CategoryRunContextPointer& laptopsAndNetbooks();
    static const CategoryRunContextPointer& desktopsAndAllInOnes();
    static const CategoryRunContextPointer& tablets();
    static const CategoryRunContextPointer& sneakers();
    static const CategoryRunContextPointer& jeans();
    static const CategoryRunContextPointer& luxuryBags();
    static const CategoryRunContextPointer& luxuryWatches();
    static const CategoryRunContextPointer& fineJewelry();
    static const CategoryRunContextPointer& autoPartsFitment();
    static const CategoryRunContextPointer& mensClothing();
    static const CategoryRunContextPointer& womensClothing();
    static const CategoryRunContextPointer& boysClothing();
    static const CategoryRunContextPointer& girlsClothing();
    static const CategoryRunContextPointer& babyToddlerClothing();

    friend bool operator==(const CategoryRunContextPointer&, const CategoryRunContextPointer&) = default;
};

/// All five keys required; values taken as they stand.
void to_json(nlohmann::json& json, const CategoryRunContextPointer& value);
void from_json(const nlohmann::json& json, CategoryRunContextPointer& value);

/// The direct parents of one run context.
struct RunContextInheritancePointer {
    std::string contextID{};
    std::vector<std::string> parentContextIDs{};

    /// The fixed table; its only root is "general-item-identification".
    static const std::vector<RunContextInheritancePointer>& all();
    /// The direct parents of any context id (trimmed, compared without regard
    /// to case): the table's row, nothing for the general context or a blank
    /// id, and the general context for any id the table does not list.
    static std::vector<std::string> parentContextIDsFor(std::string_view contextID);

    static const RunContextInheritancePointer& tradingCardsGeneral();
    static const RunContextInheritancePointer& collectibleCardGames();
    static const RunContextInheritancePointer& consumerElectronicsGeneral();
    static const RunContextInheritancePointer& fashionGeneral();
    static const RunContextInheritancePointer& watchesGeneral();
    static const RunContextInheritancePointer& jewelryGeneral();
    static const RunContextInheritancePointer& autoPartsGeneral();
    static const RunContextInheritancePointer& sportsCards();
    static const RunContextInheritancePointer& sportsTradingCardSingles();
    static const RunContextInheritancePointer& nonSportTradingCardSingles();
    static const RunContextInheritancePointer& pokemonCards();
    static const RunContextInheritancePointer& magicTheGatheringCards();
    static const RunContextInheritancePointer& yugiohCards();
    static const RunContextInheritancePointer& cellPhones();
    static const RunContextInheritancePointer& laptopsDesktops();
    static const RunContextInheritancePointer& tablets();
    static const RunContextInheritancePointer& smartwatches();
    static const RunContextInheritancePointer& clothingGeneral();
    static const RunContextInheritancePointer& jeans();
    static const RunContextInheritancePointer& sneakers();
    static const RunContextInheritancePointer& purses();
    static const RunContextInheritancePointer& luxuryBags();
    static const RunContextInheritancePointer& luxuryWatches();
    static const RunContextInheritancePointer& fineJewelry();
    static const RunContextInheritancePointer& autoPartsFitment();

    friend bool operator==(const RunContextInheritancePointer&, const RunContextInheritancePointer&) = default;
};

/// Both keys required.
void to_json(nlohmann::json& json, const RunContextInheritancePointer& value);
void from_json(const nlohmann::json& json, RunContextInheritancePointer& value);

} // namespace quendral
