#pragma once
// The category stage of a Draft Builder or Fast ID row: chooses the eBay leaf
// category from, in this order, the run preset's fixed category, eBay's own
// recommendations (Taxonomy suggestions and the Inventory Mapping service),
// the model's choice among the available categories, and a local choice from
// the item's signals; then up to three evidence guards (strong market
// evidence, a loose part, an ordinary ISBN book) may replace the choice. It
// never fails: every outcome, including "no category at all", is a Response.
//
// The category list arrives prepared (EbayCategoryCandidateIndex, cleaned,
// sorted and tokenised once per list), so a row never re-cleans or re-sorts
// the tens of thousands of leaves:
//   const auto categories = DraftBuilderCategorySelectionCoordinator::preparedAvailableCategories(
//       leafCategoryFile.categories()); // the same index while the file is unchanged
//   const auto response = DraftBuilderCategorySelectionCoordinator::resolve(
//       {.suggestions = s, .marketSnapshot = snapshot, .availableCategories = categories, ...},
//       llmConfiguration, dependencies, logClosures);
// The row then takes the Response over as its category values.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryRecommendationModels.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {

/// The model settings of the stage. `resolve` reads only the service name and
/// the endpoint path (for the endpoint log lines) and hands the whole value to
/// `selectCategory`.
using LLMConfiguration = RunLLMConfiguration;

/// The eBay access of the recommendation step; passed unchanged to the three
/// eBay closures.
struct EbayConfiguration : EbayCredentials {
    std::string marketplaceID{};
    std::string categoryTreeID{};

    friend bool operator==(const EbayConfiguration&, const EbayConfiguration&) = default;
};

/// The row to categorise.
struct Request {
    ItemRunSuggestions suggestions{};
    /// Comparable listings of the pricing stage; without it the model is not asked.
    std::optional<EbayBrowseMarketSnapshot> marketSnapshot{};
    /// The leaf categories to choose from, prepared once per list
    /// (`EbayCategoryCandidateIndex::shared`). Absent counts as an empty list.
    std::shared_ptr<const EbayCategoryCandidateIndex> availableCategories{};
    /// The run's additional instructions.
    std::string additionalContextInstructions{};
    /// Item specifics already known.
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    /// The category fixed by the run's preset. While present (valid or not) no guard runs.
    std::optional<EbayCategoryOption> fixedCategoryOption{};
    /// The seller asked the run to stop: no eBay recommendation calls and no model call.
    bool stopRequested = false;
    /// Decision-trace parts so far; the response's trace begins with them.
    std::vector<std::string> initialDecisionTraceParts{};
    /// Absent: the recommendation step is skipped.
    std::optional<EbayConfiguration> ebayConfiguration{};
    /// The row's photo files, uploaded for the Inventory Mapping request.
    std::vector<Url> imageFileURLs{};
    /// eBay recommendations known before the stage.
    EbayCategoryRecommendationContext categoryRecommendationContext{};
    /// When the row runs, from the caller's clock: it stamps the model's usage
    /// and dates the collectible-book evidence.
    Date now{};
};

/// The model usage of the stage: per-stage totals and billable records.
using UsageSummary = LLMUsageTotals;

/// The chosen category.
struct Response {
    /// Empty when none was chosen.
    std::string ebayCategoryPath{};
    /// Empty when none was chosen; a local choice may carry a path without an id.
    std::string ebayCategoryID{};
    /// "Preset", "High", "Medium", "Low" or the confidence an eBay recommendation gave.
    std::string ebayCategoryConfidence{};
    /// Why this category.
    std::string ebayCategorySelectionNote{};
    /// Empty, or "No eBay categories were available to select.".
    std::string ebayCategorySelectionError{};
    /// The Inventory Mapping reference of an adopted eBay recommendation, else empty.
    std::string ebayMappingReferenceID{};
    /// The request's trace parts followed by this stage's.
    std::vector<std::string> ebayDecisionTraceParts{};
    /// Absent when no model answer recorded usage.
    std::optional<UsageSummary> usageSummary{};
    /// The recommendation step's context when it ran, else the request's.
    EbayCategoryRecommendationContext categoryRecommendationContext{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// Receives the log lines of the service request runner; the stage passes none.
using RequestLogger = std::function<void(const std::string& line)>;

/// What the model is asked to choose from (the arguments of `selectCategory`).
struct CategorySelectionCall {
    const LLMConfiguration& configuration;
    const ItemRunSuggestions& suggestions;
    const EbayBrowseMarketSnapshot& marketSnapshot;
    /// The working category list: the request's, merged with eBay's
    /// recommended categories when the recommendation step ran.
    const EbayCategoryCandidateIndex& availableCategories;
    const EbayCategoryRecommendationContext& recommendationContext;
    const std::string& additionalContextInstructions;
    const std::map<std::string, std::string>& knownFieldValuesByFieldName;
    /// Retry notices of the shared retry policy; empty when the stage has no log.
    RequestLogger retryLogger{};
};

/// The closures the app store supplies. `selectCategory` is required; the
/// other three default to "no suggestions", "no images" and "no mapping".
struct Dependencies {
    /// The model's category answer; throws when the call fails.
    std::function<LLMOperationResult<EbayCategorySelection>(const CategorySelectionCall& call)> selectCategory;
    /// Taxonomy category suggestions for a query; throws on failure.
    std::function<std::vector<EbayTaxonomyCategoryRecommendation>(
        const std::string& query, const EbayConfiguration& configuration, const RequestLogger& requestLogger)>
        fetchTaxonomySuggestions = [](const std::string&, const EbayConfiguration&, const RequestLogger&) {
            return std::vector<EbayTaxonomyCategoryRecommendation>{};
        };
    /// Uploads the photo files; returns their hosted addresses; throws on failure.
    std::function<std::vector<std::string>(const std::vector<Url>& imageFileURLs,
                                           const EbayConfiguration& configuration, const RequestLogger& requestLogger)>
        uploadMappingImages = [](const std::vector<Url>&, const EbayConfiguration&, const RequestLogger&) {
            return std::vector<std::string>{};
        };
    /// The Inventory Mapping service's category, or none; throws on failure.
    std::function<std::optional<EbayInventoryMappingRecommendation>(
        const EbayInventoryMappingCoordinator::Request& request, const EbayConfiguration& configuration,
        const RequestLogger& requestLogger)>
        fetchInventoryMapping =
            [](const EbayInventoryMappingCoordinator::Request&, const EbayConfiguration&, const RequestLogger&) {
                return std::optional<EbayInventoryMappingRecommendation>{};
            };
};

/// The caller's log closures; every member may be empty (nothing is logged,
/// everything else happens as usual). `sanitizeMessage` cleans every error
/// description before it is logged or stored; empty leaves texts unchanged.
/// Endpoint calls name the model endpoint: `providerServiceName`, "POST",
/// `inferenceEndpointPath`.
using LogClosures = RunLog;

/// The prepared form of a local leaf list (`EbayLeafCategoryFile::categories()`),
/// made once per list and shared; an absent list gives an empty one.
std::shared_ptr<const EbayCategoryCandidateIndex> preparedAvailableCategories(const SharedCategoryList& categories);

/// Chooses the row's category. Awaits at most the recommendation step (up to
/// four eBay calls, one after another) and then the model. Throws only a
/// `CancellationError` (a Stop or a quit); every other failure is in the response.
Response resolve(const Request& request, const LLMConfiguration& llmConfiguration, const Dependencies& dependencies,
                 const LogClosures& logClosures = {});

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
