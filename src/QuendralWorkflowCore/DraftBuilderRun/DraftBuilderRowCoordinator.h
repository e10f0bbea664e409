#pragma once
// One row of a Draft Builder run: a row of photos becomes the material of a
// listing draft. The row never reaches a provider or eBay itself; the model
// calls, the parsing, the photo selection and the stages come in as closures,
// and everything it produces goes out in the Response and the log closures.
//
// The category list and the category field catalog are large and read by
// every row, so they travel as shared, immutable values: the run reads the
// list once and every row's request points at the same one.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderMarketPricingCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral {
class EbayCategoryCandidateIndex;
struct EbayCategoryPolicyLibraryBundle;
} // namespace quendral

namespace quendral::DraftBuilderRowCoordinator {

/// The run's vision model. The key is handed to the model closures only.
using LLMConfiguration = RunLLMConfiguration;

/// The photos sent to every vision call of the row, in send order.
struct SelectedPhotos {
    std::vector<Url> imageURLs{};
    std::vector<std::string> displayNames{};

    friend bool operator==(const SelectedPhotos&, const SelectedPhotos&) = default;
};

using SharedCategoryList = std::shared_ptr<const std::vector<EbayCategoryOption>>;
using SharedCategoryIndex = std::shared_ptr<const EbayCategoryCandidateIndex>;
/// One catalog per run, updated in place by the field requirements stage as
/// rows fetch entries (rows run one at a time), so no row copies it.
using SharedCategoryFieldCatalog = std::shared_ptr<EbayCategoryFieldCatalogSnapshot>;

/// One row to process, built by the run loop.
struct Request {
    ImageRow row{};
    /// 1-based position of the row in the run ("Group 3").
    int itemNumber = 1;
    std::string note{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string additionalContextInstructions{};
    /// Item specifics the seller gave; they win over model values.
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    std::string marketplaceID{};
    /// Whether a stop was requested when the loop built this request.
    bool stopRequested = false;
    /// The run's leaf categories, read once per run; never null once the run
    /// prepared it (an empty list otherwise).
    SharedCategoryList availableEbayCategories{};
    /// The same list prepared for scoring, shared by every row.
    SharedCategoryIndex availableEbayCategoryIndex{};
    std::optional<EbayCategoryOption> fixedRunCategoryOption{};
    std::optional<DraftCategoryFieldResolution> presetCategoryFieldResolution{};
    /// Empty turns the combined vision call off.
    std::vector<std::string> presetCategoryCombinedTargetFieldNames{};
    DraftBuilderMarketPricingCoordinator::PricingConfiguration pricingConfiguration{};
    /// Its tree id and credentials also feed the category selection.
    DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration categoryFieldRequirementsConfiguration{};
    DraftBuilderFieldValueResolutionCoordinator::EbayConfiguration fieldValueEbayConfiguration{};
    /// The catalog as the previous row left it.
    SharedCategoryFieldCatalog categoryFieldCatalog{};
};

/// Why a finished row's draft needs the seller's attention. A run takes it
/// from what its field value resolutions found; a stored result keeps only
/// its trace text, which `DraftBuilderWorkflowCoordinator::storedRowAttention`
/// reads back.
struct RowAttention {
    /// A photo field fill call failed.
    bool photoFieldFillFailed = false;
    /// Required item specifics were left without a value.
    bool requiredFieldsMissing = false;
    /// The strongest review of the item's exact identity that was asked for.
    DraftBuilderFieldValueResolutionCoordinator::IdentityReview identityReview =
        DraftBuilderFieldValueResolutionCoordinator::IdentityReview::none;

    /// What one field value resolution found.
    static RowAttention of(const DraftBuilderFieldValueResolutionCoordinator::Response& fieldValues);
    /// Either finding: each flag set by either, the stronger review.
    RowAttention merging(const RowAttention& other) const;
    bool needsAttention() const;

    friend bool operator==(const RowAttention&, const RowAttention&) = default;
};

/// The outcome of one row.
struct Response {
    RowRunResult rowResult{};
    RowQueueStatus queueStatus = RowQueueStatus::completed;
    Date startedAt{};
    Date endedAt{};
    SharedCategoryFieldCatalog updatedCategoryFieldCatalog{};
    LLMUsageTotalsByStage llmUsageTotalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
    /// The row failed on an exhausted AI balance (its message may not say so).
    bool failedOnExhaustedBalance = false;
    /// What the seller should look at in the row's draft; none for a failed row.
    RowAttention attention{};
};

/// Retry notices of the shared retry policy; the row passes none.
using RetryLogger = std::function<void(const std::string& line)>;

/// The arguments of the standard identification call.
struct IdentificationCall {
    const LLMConfiguration& configuration;
    const std::vector<Url>& imageURLs;
    const std::string& runTypeName;
    const std::string& contextMarkdown;
    const std::string& rowNote;
    const std::string& additionalContextInstructions;
    const std::map<std::string, std::string>& knownFieldValuesByFieldName;
    RetryLogger retryLogger{};
};

/// The arguments of the combined identification-and-fields call.
struct PresetCategoryCall {
    IdentificationCall identification;
    const std::string& presetCategoryPath;
    const std::string& presetCategoryID;
    const std::vector<std::string>& targetFieldNames;
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata;
};

/// The arguments of the category-aware listing text call.
struct ListingTextRefinementCall {
    const LLMConfiguration& configuration;
    std::string categoryPath;
    std::string categoryID;
    std::string categoryPolicyMarkdown;
    std::string itemName;
    std::string currentTitle;
    std::string currentSearchTerm;
    std::string currentCatalogSearchTerm;
    std::string currentDescription;
    std::string descriptionInstructions;
    std::map<std::string, std::string> fieldValuesByName;
    RetryLogger retryLogger{};
};

/// The closures the store supplies. The three model closures throw on failure;
/// the stage closures never throw.
struct Dependencies {
    std::function<SelectedPhotos(const std::vector<ImportedImage>& photos)> selectedRunPhotos{};
    std::function<void(const SelectedPhotos& photos, const RunLogLineWriter& writeLine)>
        appendSelectedRunPhotoSummary{};
    std::function<LLMOperationResult<std::string>(const IdentificationCall& call)> identifyItemUsingSelectedLLM{};
    std::function<LLMOperationResult<PresetCategoryVisionAnalysis>(const PresetCategoryCall& call)>
        analyzePresetCategoryUsingSelectedLLM{};
    std::function<LLMOperationResult<EbayListingTextRefinement>(const ListingTextRefinementCall& call)>
        refineListingTextUsingSelectedLLM{};
    std::function<ItemRunSuggestions(const std::string& rawResponseText)> extractSuggestions{};
    std::function<DraftBuilderMarketPricingCoordinator::Response(
        const DraftBuilderMarketPricingCoordinator::Request& request,
        const DraftBuilderMarketPricingCoordinator::PricingConfiguration& configuration,
        const DraftBuilderMarketPricingCoordinator::LogClosures& log)>
        resolveMarketPricing{};
    std::function<DraftBuilderCategorySelectionCoordinator::Response(
        const DraftBuilderCategorySelectionCoordinator::Request& request,
        const DraftBuilderCategorySelectionCoordinator::LLMConfiguration& configuration,
        const DraftBuilderCategorySelectionCoordinator::LogClosures& log)>
        resolveCategorySelection{};
    /// Reads the run's catalog in place and updates it when it fetched an entry.
    std::function<DraftBuilderCategoryFieldRequirementsCoordinator::Response(
        const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryContext& context,
        const DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration& configuration,
        EbayCategoryFieldCatalogSnapshot& catalog,
        const DraftBuilderCategoryFieldRequirementsCoordinator::Logging& log)>
        resolveCategoryFieldRequirements{};
    std::function<DraftBuilderFieldValueResolutionCoordinator::Response(
        const DraftBuilderFieldValueResolutionCoordinator::Request& request,
        const DraftBuilderFieldValueResolutionCoordinator::LLMConfiguration& llmConfiguration,
        const DraftBuilderFieldValueResolutionCoordinator::EbayConfiguration& ebayConfiguration,
        const DraftBuilderFieldValueResolutionCoordinator::Logging& log)>
        resolveFieldValueResolution{};
    /// The run's clock: the row's start and end, its result and its usage
    /// records are stamped from it. Required.
    std::function<Date()> now{};
    /// The category policy library, loaded once for the run and shared by its
    /// rows; absent: the built-in library.
    std::shared_ptr<const EbayCategoryPolicyLibraryBundle> categoryPolicyLibrary{};
};

/// The run's log closures; every member may be empty.
using LogClosures = RunLog;

/// Runs one row: header lines, photo selection, identification, the first
/// market pricing, the guards and the result. Only a failed identification
/// fails the row; throws only a `CancellationError` (the run puts the row
/// back in the queue).
Response run(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
             const LogClosures& log);

// ---------------------------------------------------------------------------
// The row's text and filter operations

/// The non-empty trimmed texts joined by a blank line.
std::string mergedInstructions(const std::vector<std::string>& texts);
/// Trimmed, empty ones dropped, the first of each group equal ignoring case kept.
std::vector<std::string> uniqueCaseInsensitiveStrings(const std::vector<std::string>& values);
/// The base filters, with each override replacing the base filter of the same
/// key (the text before ":", compared ignoring case) and new keys appended.
std::vector<std::string> mergingBrowseFilters(const std::vector<std::string>& base,
                                              const std::vector<std::string>& overridingWith);

// ---------------------------------------------------------------------------
// The second market pricing of a row, with its final category and filters

/// What the refined search is built from and judged against.
struct MarketRefinementInput {
    const DraftBuilderMarketPricingCoordinator::Response& initialPricing;
    const EbayBrowseSearchConfiguration& initialBrowseConfiguration;
    /// The part flag when the first pricing ran, and now.
    bool initialIsPart = false;
    bool isPart = false;
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string title{};
    /// The texts just before the listing projection was adopted.
    std::string preProjectionSearchTerm{};
    std::string preProjectionCatalogSearchTerm{};
    std::string preProjectionTitle{};
    std::string itemName{};
    std::string confidence{};
    std::string detectedIdentifierValue{};
    std::string detectedIdentifierType{};
    std::string fallbackPrice{};
    std::string categoryID{};
    /// The pricing-condition plan's filters.
    std::string exactFilter{};
    std::string compatibleFilter{};
    std::vector<std::string> marketVariantFilters{};
    std::string trustedEPID{};
};

/// The row's pricing as the refinement leaves it.
struct MarketRefinementState {
    DraftBuilderMarketPricingCoordinator::Response market{};
    std::string resolvedEPID{};
    std::string epidLookupSource{};
    std::vector<std::string> decisionTrace{};
};

/// Why the first pricing may not stand for the item as it is now known.
struct InitialPricingCompatibility {
    bool isVariantCompatible = true;
    /// The item turned out to be a loose part after the first pricing.
    bool becamePartAfterInitialPricing = false;
};

/// Whether `refined` replaces `initial`. A refined lookup that produced no
/// snapshot never replaces a first pricing that has one, unless the item
/// became a part after the first pricing: a failed lookup is no better
/// evidence than a first pricing that only lacked a filter.
bool shouldAdoptRefinedMarketPricing(const DraftBuilderMarketPricingCoordinator::Response& initial,
                                     const DraftBuilderMarketPricingCoordinator::Response& refined,
                                     InitialPricingCompatibility compatibility = {});

/// Retry the concise identification query when the refined query found no
/// priced comparables although the first one did.
bool shouldRetrySimplifiedMarketPricing(const DraftBuilderMarketPricingCoordinator::Response& initial,
                                        const DraftBuilderMarketPricingCoordinator::Response& refined,
                                        std::string_view initialSearchTerm, std::string_view refinedSearchTerm);

/// Runs the refined search (and at most an expansion and a retry) when it is
/// worth it, and keeps the stronger pricing in `state`. Throws only a
/// `CancellationError`.
void refineMarketPricing(const Request& request, const MarketRefinementInput& input, const Dependencies& dependencies,
                         const LogClosures& log, MarketRefinementState& state);

} // namespace quendral::DraftBuilderRowCoordinator
