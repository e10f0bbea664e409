#pragma once
// One Fast ID row: the vision model identifies the item, unbacked operational
// claims are cut from its answer, the eBay search term is chosen, the item is
// priced from eBay comparables (with at most one narrower lookup), an eBay
// category is optionally chosen and priced within, and the row's result is
// filled. Only a failed identification fails the row; every later stage
// degrades instead. Everything outside goes through the Dependencies closures.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::FastIdentificationRowCoordinator {

/// The model that identifies the item; handed unchanged to the
/// identification and category-selection closures.
using LLMConfiguration = RunLLMConfiguration;

struct SelectedPhotos {
    std::vector<std::filesystem::path> imageFilePaths{};
    std::vector<std::string> displayNames{};

    friend bool operator==(const SelectedPhotos&, const SelectedPhotos&) = default;
};

/// One pricing lookup.
struct MarketPricingRequest {
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string targetTitleSuggestion{};
    std::string targetItemName{};
    std::string targetIdentifier{};     ///< trimmed
    std::string targetIdentifierType{}; ///< trimmed
    std::string modelConfidenceHint{};
    std::string fallbackShippingIncludedPrice{}; ///< trimmed
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    bool stopRequested = false; ///< the row always passes false
    std::vector<std::string> initialDecisionTraceParts{};

    friend bool operator==(const MarketPricingRequest&, const MarketPricingRequest&) = default;
};

/// The eBay access for market data. Holds credentials in memory only; the row
/// reads none of it and never logs or stores it.
struct PricingConfiguration : EbayCredentials {
    EbayEnvironment activeEnvironment = EbayEnvironment::production;
    bool hasPricingCredentials = false;
    bool shouldFetchApplicationToken = false;
    std::string tokenCallSkipReason{};
    bool canUseEbayPricing = false;

    friend bool operator==(const PricingConfiguration&, const PricingConfiguration&) = default;
};

/// The answer of one lookup; a skipped or failed lookup has no snapshot and
/// says why in `ebayMarketLookupError` and its trace parts. The row reads a
/// blank price as it reads "0.00": no price.
struct MarketPricingResponse : MarketPricing {
    std::string ebayBrowseQueryUsed{};
    std::optional<EbayBrowseMarketSnapshot> marketSnapshotForCategorySelection{};
    /// The request's initial parts followed by the lookup's own.
    std::vector<std::string> ebayDecisionTraceParts{};
};

struct CategorySelectionUsageSummary {
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
};

struct CategorySelectionRequest {
    ItemRunSuggestions suggestions{};
    std::optional<EbayBrowseMarketSnapshot> marketSnapshot{};
    std::shared_ptr<const std::vector<EbayCategoryOption>> availableCategories{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    bool stopRequested = false; ///< always false
    std::vector<std::string> initialDecisionTraceParts{};
    std::vector<std::filesystem::path> imageFilePaths{};
};

/// A blank `ebayCategoryID` means no category was chosen.
struct CategorySelectionResponse {
    std::string ebayCategoryPath{};
    std::string ebayCategoryID{};
    std::string ebayCategoryConfidence{};
    std::string ebayCategorySelectionNote{};
    std::string ebayCategorySelectionError{};
    std::string ebayMappingReferenceID{};
    std::vector<std::string> ebayDecisionTraceParts{};
    std::optional<CategorySelectionUsageSummary> usageSummary{}; ///< absent when no model call was made
};

/// The run log closures a row writes through and hands on to its pricing and
/// category closures. Without `appendLog` the row writes no line at all.
using LogClosures = RunLog;

/// What the identification closure is asked.
struct IdentificationRequest {
    LLMConfiguration llmConfiguration{};
    std::vector<std::filesystem::path> imageFilePaths{};
    std::string runTypeName{};
    std::string contextMarkdown{};
    std::string rowNote{};
    std::string additionalContextInstructions{};
    RunLogLineWriter retryLogger{}; ///< optional; the retry policy's lines
};

struct Dependencies {
    std::function<SelectedPhotos(const std::vector<ImportedImage>& images)> selectedRunPhotos;
    /// Writes the "AI Photo Count: " and "AI Photos: " lines to the sink.
    std::function<void(const SelectedPhotos& photos, const RunLogLineWriter& sink)> appendSelectedRunPhotoSummary;
    /// The shared category list of the run (EbayLeafCategoryFile::categories():
    /// the file is read once and shared, never copied or read again per row).
    std::function<std::shared_ptr<const std::vector<EbayCategoryOption>>()> availableEbayCategories;
    /// Throws when every attempt failed.
    std::function<LLMOperationResult<FastItemIdentificationAnalysis>(const IdentificationRequest& request)>
        fastIdentifyItemUsingSelectedLLM;
    /// Throws only a `CancellationError`.
    std::function<MarketPricingResponse(const MarketPricingRequest& request, const PricingConfiguration& configuration,
                                        const LogClosures& log)>
        resolveMarketPricing;
    /// Throws only a `CancellationError`.
    std::function<CategorySelectionResponse(const CategorySelectionRequest& request,
                                            const LLMConfiguration& llmConfiguration, const LogClosures& log)>
        resolveCategorySelection;
    /// The run's clock; required.
    std::function<Date()> now;
};

struct Request {
    ImageRow row{};
    int itemNumber = 1; ///< 1-based position in the run
    std::string note{}; ///< the seller's row note: the evidence for operational claims
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string effectiveRunAdditionalInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{}; ///< for the category stage only
    bool categorySuggestionsEnabled = false;
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    PricingConfiguration pricingConfiguration{};
    LLMConfiguration llmConfiguration{};
};

struct Response {
    RowRunResult rowResult{};
    RowQueueStatus queueStatus = RowQueueStatus::completed; ///< failed after a failed identification
    Date startedAt{};
    Date endedAt{};
    LLMUsageTotalsByStage llmUsageTotalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
    /// The row failed on an exhausted AI balance (its message may not say so).
    bool failedOnExhaustedBalance = false;
};

/// Throws only a `CancellationError` (the run puts the row back in the
/// queue).
Response run(const Request& request, const Dependencies& dependencies, const LogClosures& log);

/// A price text read after trimming and removing every "$" and ",": the
/// number when the whole rest is a finite number above 0, else nothing.
std::optional<double> parsedPositivePrice(std::string_view text);
/// Trimmed, non-empty texts in first-seen order; the first spelling of
/// case-insensitively equal texts wins.
std::vector<std::string> uniqueCaseInsensitiveStrings(const std::vector<std::string>& values);
/// The item suggestions with unbacked operational claims cut from the name,
/// search term, catalog term and title, and unbacked sentences dropped from
/// the notes.
ItemRunSuggestions sanitizedOperationalClaims(const ItemRunSuggestions& suggestions, std::string_view userNotes);

struct LocalFallbackCategoryRequest {
    const ItemRunSuggestions& suggestions;
    const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot;
    /// Cleaned and indexed once per shared list, not per row.
    const std::shared_ptr<const std::vector<EbayCategoryOption>>& availableCategories;
    const std::map<std::string, std::string>& knownFieldValuesByFieldName;
    std::string_view additionalContextInstructions;
};
/// The best of the available categories by local scoring, when the category
/// selection chose none.
std::optional<EbayCategoryOption> localFallbackCategory(const LocalFallbackCategoryRequest& request);

} // namespace quendral::FastIdentificationRowCoordinator
