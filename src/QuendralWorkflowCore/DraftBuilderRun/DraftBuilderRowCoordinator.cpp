#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayListingProjectionCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingMeasurementEvidenceCoordinator.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayPricingConditionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLines.h"

namespace quendral::DraftBuilderRowCoordinator {

namespace {

using RowMarketPricingResponse = DraftBuilderMarketPricingCoordinator::Response;

namespace RowCategoryStage = DraftBuilderCategorySelectionCoordinator;
namespace RowRequirementsStage = DraftBuilderCategoryFieldRequirementsCoordinator;
namespace RowFieldValuesStage = DraftBuilderFieldValueResolutionCoordinator;
using RowFieldValues = RowFieldValuesStage::Response;

/// The working values of one row, shared by its stages.
struct RowState {
    Date startedAt{};
    SharedCategoryFieldCatalog workingCatalog{};
    LLMUsageTotals usage{};
    SelectedPhotos selectedPhotos{};
    ItemRunSuggestions suggestions{};
    std::string rawResponseText{};
    std::map<std::string, std::string> presetFieldValues{};
    bool usedCombinedVision = false;
    /// The variant the row last resolved; `suggestions.productVariant` holds its word.
    ProductVariant productVariant = ProductVariant::unknown;
    bool isPart = false;
    bool initialIsPart = false;
    std::string detectedIdentifierType{};
    std::string detectedIdentifierValue{};
    std::string effectiveSearchTerm{};
    std::string fallbackPrice{};
    EbayBrowseSearchConfiguration initialBrowseConfiguration{};
    std::vector<std::string> decisionTrace{};
    RowMarketPricingResponse market{};
    std::string resolvedEPID{};
    std::string epidLookupSource{};
    std::string categoryPath{};
    std::string categoryID{};
    std::string categoryConfidence{};
    std::string categoryNote{};
    std::string categoryError{};
    std::string mappingReferenceID{};
    EbayCategoryRecommendationContext recommendationContext{};
    std::string requiredFields{};
    std::string recommendedFields{};
    std::string optionalFields{};
    std::string fieldSource{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};
    bool categoryTreeMismatch = false;
    bool fieldValuesResolved = false;
    bool partsCategoryUnavailable = false;
    bool hasExternalCorroboration = false;
    bool corroborationMissing = false;
    bool confidenceLowered = false;
    /// Whether the trace already says so (the variant reconciliation wrote it).
    bool corroborationMissingTraced = false;
    bool confidenceLoweredTraced = false;
    RowFieldValues fieldValues{};
    /// What the field values the row keeps carry in their trace, those of an
    /// earlier resolution included.
    bool identityReviewRequired = false;
    bool compatibilityClaimsRemoved = false;
    /// The first resolution's, when a parts category made the row resolve again.
    bool earlierIdentityReviewRequired = false;
    bool earlierCompatibilityClaimsRemoved = false;
    RowAttention earlierAttention{};
    /// Present once the row's category resolved a policy.
    std::optional<EbayResolvedCategoryPolicy> categoryPolicy{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string listingDescription{};
    std::string genericPartIdentity{};
    EbayListingProjection projection{};
    std::string preProjectionTitle{};
    std::string preProjectionSearchTerm{};
    std::string preProjectionCatalogSearchTerm{};
    std::string exactConditionFilter{};
    std::string compatibleConditionFilter{};
    std::vector<std::string> marketVariantFilters{};
};

/// The log closures of a row, each skipped when absent.
struct RowLog {
    const LogClosures& closures;
    const LLMConfiguration& configuration;
    const std::function<Date()>& clock;

    Date now() const { return clock(); }

    void line(const std::string& text) const { closures.line(text); }
    std::string sanitized(const std::string& text) const { return closures.sanitized(text); }
    void modelCallStarted() const
    {
        closures.endpointStarted(configuration.providerServiceName, "POST", configuration.inferenceEndpointPath);
    }
    void modelCallSucceeded() const
    {
        closures.endpointSucceeded(configuration.providerServiceName, "POST", configuration.inferenceEndpointPath, 200);
    }
    void modelCallFailed(const std::exception& error) const
    {
        closures.endpointFailed(configuration.providerServiceName, "POST", configuration.inferenceEndpointPath, error);
    }
};

std::string rowValueOrNone(const std::string& value, const char* none) { return value.empty() ? none : value; }

std::vector<std::string> rowFieldPairs(const std::map<std::string, std::string>& values)
{
    std::vector<std::string> pairs;
    for (const auto& [name, value] : values) {
        pairs.push_back(name);
        pairs.push_back(value);
    }
    return pairs;
}

std::string rowFilterKey(std::string_view filter)
{
    const std::string trimmedFilter = text::trimmed(filter);
    const std::size_t colon = trimmedFilter.find(':');
    if (colon == std::string::npos) return {};
    return text::lowercased(text::trimmed(std::string_view(trimmedFilter).substr(0, colon)));
}

/// A search term for a loose part names it as a replacement part.
std::string rowPartSearchTerm(const std::string& searchTerm)
{
    const std::string lower = text::lowercased(searchTerm);
    if (text::contains(lower, " part") || text::startsWith(lower, "part ")) return searchTerm;
    return text::trimmed(searchTerm) + " replacement part";
}

void recordRowUsage(RowState& state, const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage, const RowLog& log)
{
    LLMUsageAggregationCoordinator::record(
        {.usage = usage, .stage = stage, .appendLog = log.closures.appendLog, .recordedAt = log.now()}, state.usage);
}

const EbayCategoryPolicyLibraryBundle& rowPolicyLibrary(const Dependencies& dependencies)
{
    if (dependencies.categoryPolicyLibrary) return *dependencies.categoryPolicyLibrary;
    static const EbayCategoryPolicyLibraryBundle builtIn{
        .document = EbayCategoryPolicyCoordinator::fallbackLibrary(),
        .guidanceByResourceName = {},
        .fallbackReason = "No category policy library was given to the row."};
    return builtIn;
}

std::string rowPolicyPrompt(const EbayResolvedCategoryPolicy& policy, const Dependencies& dependencies)
{
    return EbayCategoryPolicyCoordinator::promptMarkdown(policy, rowPolicyLibrary(dependencies));
}

EbayResolvedCategoryPolicy presetCategoryPolicy(const Request& request, const Dependencies& dependencies)
{
    const EbayCategoryOption& option = *request.fixedRunCategoryOption;
    const auto& metadata = request.presetCategoryFieldResolution->requirements.fieldMetadata;
    return EbayCategoryPolicyCoordinator::resolvePolicy(
        rowPolicyLibrary(dependencies).document,
        {.marketplaceID = request.marketplaceID,
         .categoryTreeID = request.categoryFieldRequirementsConfiguration.storedEbayCategoryTreeID,
         .categoryID = option.categoryID,
         .categoryPath = option.categoryPath,
         .fieldMetadata = metadata});
}

/// The combined identification-and-fields call; throws what the call threw.
LLMOperationResult<PresetCategoryVisionAnalysis> runCombinedVision(const Request& request,
                                                                   const LLMConfiguration& configuration,
                                                                   const Dependencies& dependencies, RowState& state,
                                                                   const RowLog& log)
{
    log.modelCallStarted();
    const EbayCategoryOption& option = *request.fixedRunCategoryOption;
    const std::string context = mergedInstructions(
        {request.contextMarkdown, rowPolicyPrompt(presetCategoryPolicy(request, dependencies), dependencies)});
    try {
        if (!dependencies.analyzePresetCategoryUsingSelectedLLM) {
            throw std::runtime_error("Preset-category vision is unavailable.");
        }
        LLMOperationResult<PresetCategoryVisionAnalysis> result = dependencies.analyzePresetCategoryUsingSelectedLLM(
            {.identification = {.configuration = configuration,
                                .imageURLs = state.selectedPhotos.imageURLs,
                                .runTypeName = request.runContext.displayName,
                                .contextMarkdown = context,
                                .rowNote = request.note,
                                .additionalContextInstructions = request.additionalContextInstructions,
                                .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName},
             .presetCategoryPath = option.categoryPath,
             .presetCategoryID = option.categoryID,
             .targetFieldNames = request.presetCategoryCombinedTargetFieldNames,
             .conditionMetadata = request.presetCategoryFieldResolution->conditionMetadata});
        recordRowUsage(state, result.usage, LLMUsageStage::presetCategoryCombinedVision, log);
        log.modelCallSucceeded();
        return result;
    } catch (const std::exception& error) {
        log.modelCallFailed(error);
        throw;
    }
}

LLMOperationResult<std::string> runStandardIdentification(const Request& request, const LLMConfiguration& configuration,
                                                          const Dependencies& dependencies, RowState& state,
                                                          const RowLog& log)
{
    log.modelCallStarted();
    try {
        if (!dependencies.identifyItemUsingSelectedLLM) throw std::runtime_error("Item identification is unavailable.");
        LLMOperationResult<std::string> result = dependencies.identifyItemUsingSelectedLLM(
            {.configuration = configuration,
             .imageURLs = state.selectedPhotos.imageURLs,
             .runTypeName = request.runContext.displayName,
             .contextMarkdown = request.contextMarkdown,
             .rowNote = request.note,
             .additionalContextInstructions = request.additionalContextInstructions,
             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName});
        recordRowUsage(state, result.usage, LLMUsageStage::itemIdentification, log);
        log.modelCallSucceeded();
        return result;
    } catch (const std::exception& error) {
        log.modelCallFailed(error);
        throw;
    }
}

/// Identification, either path; throws only when the standard call fails.
void identifyRowItem(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
                     RowState& state, const RowLog& log)
{
    const bool combined = request.fixedRunCategoryOption && request.presetCategoryFieldResolution &&
                          !request.presetCategoryCombinedTargetFieldNames.empty();
    if (combined) {
        log.line("Preset Category Combined Vision: ENABLED");
        try {
            LLMOperationResult<PresetCategoryVisionAnalysis> result = runCombinedVision(request, configuration,
                                                                                        dependencies, state, log);
            state.suggestions = std::move(result.value.suggestions);
            state.presetFieldValues = std::move(result.value.fieldValuesByFieldName);
            state.rawResponseText = std::move(result.value.rawResponseText);
            state.usedCombinedVision = true;
            return;
        } catch (const std::exception& error) {
            log.line("WARNING: Preset-category combined vision failed: " + log.sanitized(error.what()));
            log.line("WARNING: Falling back to standard item identification for this group.");
        }
    }
    LLMOperationResult<std::string> result = runStandardIdentification(request, configuration, dependencies, state,
                                                                       log);
    state.suggestions = dependencies.extractSuggestions ? dependencies.extractSuggestions(result.value)
                                                        : ItemRunSuggestions{};
    state.presetFieldValues.clear();
    state.rawResponseText = std::move(result.value);
    state.usedCombinedVision = false;
}

/// The row's variant and its word in the suggestions, and the part flag.
void setRowProductVariant(RowState& state, ProductVariant variant)
{
    state.productVariant = variant;
    state.suggestions.productVariant = std::string(rawValue(variant));
    state.isPart = variant == ProductVariant::parts;
}

void cleanIdentification(const Request& request, RowState& state)
{
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
    ItemRunSuggestions& suggestions = state.suggestions;
    const std::string& userNotes = request.note;
    suggestions.itemName = Operational::sanitizedCompactListingText(suggestions.itemName, userNotes);
    const std::string searchTerm = Operational::sanitizedCompactListingText(suggestions.ebaySearchTerm, userNotes);
    const std::string catalogTerm = Operational::sanitizedCompactListingText(suggestions.ebayCatalogSearchTerm,
                                                                             userNotes);
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(searchTerm, suggestions.itemName,
                                                                                      catalogTerm);
    suggestions.ebayCatalogSearchTerm = catalogTerm;
    suggestions.ebayTitleSuggestion = EbayListingTextQualityCoordinator::sanitizedTitle(
        Operational::sanitizedCompactListingText(suggestions.ebayTitleSuggestion, userNotes), suggestions.itemName);
    suggestions.notes = Operational::sanitizedExplanation(suggestions.notes, userNotes);
    setRowProductVariant(state, EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
                                    suggestions.productVariant,
                                    {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                     suggestions.ebayCatalogSearchTerm, suggestions.notes, request.note},
                                    ""));
    state.initialIsPart = state.isPart;
    if (state.isPart) {
        suggestions.ebaySearchTerm = rowPartSearchTerm(suggestions.ebaySearchTerm);
        suggestions.ebayCatalogSearchTerm.clear();
    }
    state.effectiveSearchTerm = suggestions.ebaySearchTerm.empty() ? suggestions.itemName : suggestions.ebaySearchTerm;
    state.detectedIdentifierType = state.isPart ? std::string() : text::trimmed(suggestions.identifierType);
    state.detectedIdentifierValue = state.isPart ? std::string() : text::trimmed(suggestions.identifierValue);
    state.fallbackPrice = text::trimmed(suggestions.fallbackShippingIncludedPrice);

    state.decisionTrace = {
        "identifier_type=" + rowValueOrNone(state.detectedIdentifierType, "none"),
        "identifier_value=" + rowValueOrNone(state.detectedIdentifierValue, "none"),
        "search_term=" + rowValueOrNone(state.effectiveSearchTerm, "none"),
        "catalog_term=" + rowValueOrNone(text::trimmed(suggestions.ebayCatalogSearchTerm), "none"),
        "llm_fallback_shipping_price=" + rowValueOrNone(state.fallbackPrice, "none"),
    };
}

/// A preset trading-card category prices graded and ungraded cards apart from
/// the first lookup on.
void applyInitialProjection(const Request& request, const Dependencies& dependencies, RowState& state)
{
    state.initialBrowseConfiguration = request.browseSearchConfiguration;
    if (!request.fixedRunCategoryOption || !request.presetCategoryFieldResolution) return;
    const EbayResolvedCategoryPolicy policy = presetCategoryPolicy(request, dependencies);
    if (policy.conditionStrategy != EbayCategoryConditionStrategy::tradingCardGradedUngraded) return;
    std::map<std::string, std::string> values = state.presetFieldValues;
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) values[name] = value;
    const ItemRunSuggestions& suggestions = state.suggestions;
    const EbayListingProjection projection = EbayListingProjectionCoordinator::makeProjection(
        policy, {.fieldValuesByName = std::move(values),
                 .conditionMetadata = request.presetCategoryFieldResolution->conditionMetadata,
                 .conditionHint = "",
                 .itemNameFallback = suggestions.itemName,
                 .titleFallback = suggestions.ebayTitleSuggestion,
                 .searchTermFallback = suggestions.ebaySearchTerm,
                 .catalogSearchTermFallback = suggestions.ebayCatalogSearchTerm,
                 .titleCharacterLimit = 80});
    state.initialBrowseConfiguration.additionalFilters = mergingBrowseFilters(
        request.browseSearchConfiguration.additionalFilters, projection.browseFilters);
    std::vector<std::string> categoryIDs = request.browseSearchConfiguration.categoryIDs;
    categoryIDs.push_back(request.fixedRunCategoryOption->categoryID);
    state.initialBrowseConfiguration.categoryIDs = uniqueCaseInsensitiveStrings(categoryIDs);
    state.decisionTrace.push_back("initial_market_product_variant=" + std::string(rawValue(projection.productVariant)));
    if (!projection.browseFilters.empty()) {
        state.decisionTrace.push_back("initial_market_variant_filters=" + text::join(projection.browseFilters, "|"));
    }
}

void runInitialPricing(const Request& request, const Dependencies& dependencies, const LogClosures& closures,
                       RowState& state)
{
    const ItemRunSuggestions& suggestions = state.suggestions;
    const auto pricingRequest = DraftBuilderMarketPricingCoordinator::Request::make(
        {.searchTerm = state.effectiveSearchTerm,
         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .targetTitleSuggestion = suggestions.ebayTitleSuggestion,
         .targetItemName = suggestions.itemName,
         .targetIdentifier = state.detectedIdentifierValue,
         .targetIdentifierType = state.detectedIdentifierType,
         .modelConfidenceHint = suggestions.confidence,
         .fallbackShippingIncludedPrice = state.fallbackPrice,
         .browseSearchConfiguration = state.initialBrowseConfiguration,
         .stopRequested = request.stopRequested,
         .initialDecisionTraceParts = state.decisionTrace,
         .minimumComparableCountForMarketPrice = 5});
    state.market = dependencies.resolveMarketPricing
                       ? dependencies.resolveMarketPricing(pricingRequest, request.pricingConfiguration, closures)
                       : RowMarketPricingResponse{};
    state.decisionTrace = state.market.ebayDecisionTraceParts;
    state.resolvedEPID = state.market.ebayResolvedEPID;
    state.epidLookupSource = state.market.ebayEPIDLookupSource;
}

void mergeRowUsage(RowState& state, const std::optional<RowFieldValuesStage::UsageSummary>& summary)
{
    if (!summary) return;
    LLMUsageAggregationCoordinator::merge(
        LLMUsageTotals{.totalsByStage = summary->totalsByStage, .billableUsageRecords = summary->billableUsageRecords},
        state.usage);
}

SharedCategoryIndex rowCategoryIndex(const Request& request)
{
    if (request.availableEbayCategoryIndex) return request.availableEbayCategoryIndex;
    static const SharedCategoryIndex emptyIndex = EbayCategoryCandidateIndex::shared({});
    return request.availableEbayCategories ? EbayCategoryCandidateIndex::shared(*request.availableEbayCategories)
                                           : emptyIndex;
}

/// The recommendation step calls eBay with the requirements stage's access
/// and its stored category tree.
RowCategoryStage::EbayConfiguration rowCategoryEbayConfiguration(const Request& request)
{
    const RowRequirementsStage::EbayConfiguration& requirements = request.categoryFieldRequirementsConfiguration;
    RowCategoryStage::EbayConfiguration ebay{.marketplaceID = request.marketplaceID,
                                             .categoryTreeID = requirements.storedEbayCategoryTreeID};
    ebay.ebayCredentials() = requirements.ebayCredentials();
    return ebay;
}

void selectRowCategory(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
                       const LogClosures& closures, RowState& state)
{
    const RowCategoryStage::Request selection{.suggestions = state.suggestions,
                                              .marketSnapshot = state.market.marketSnapshotForCategorySelection,
                                              .availableCategories = rowCategoryIndex(request),
                                              .additionalContextInstructions = request.additionalContextInstructions,
                                              .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                                              .fixedCategoryOption = request.fixedRunCategoryOption,
                                              .stopRequested = request.stopRequested,
                                              .initialDecisionTraceParts = state.decisionTrace,
                                              .ebayConfiguration = rowCategoryEbayConfiguration(request),
                                              .imageFileURLs = state.selectedPhotos.imageURLs,
                                              .categoryRecommendationContext = {},
                                              .now = state.startedAt};
    if (!dependencies.resolveCategorySelection) return;
    const RowCategoryStage::Response response = dependencies.resolveCategorySelection(selection, configuration,
                                                                                      closures);
    state.categoryPath = response.ebayCategoryPath;
    state.categoryID = response.ebayCategoryID;
    state.categoryConfidence = response.ebayCategoryConfidence;
    state.categoryNote = response.ebayCategorySelectionNote;
    state.categoryError = response.ebayCategorySelectionError;
    state.mappingReferenceID = response.ebayMappingReferenceID;
    state.decisionTrace = response.ebayDecisionTraceParts;
    state.recommendationContext = response.categoryRecommendationContext;
    if (response.usageSummary) LLMUsageAggregationCoordinator::merge(*response.usageSummary, state.usage);
}

/// The category's field requirements, then its listing policy.
void resolveRequirementsAndPolicy(const Request& request, const Dependencies& dependencies, const LogClosures& closures,
                                  RowState& state, const RowLog& log)
{
    state.requiredFields.clear();
    state.recommendedFields.clear();
    state.optionalFields.clear();
    state.fieldSource.clear();
    state.requiredFieldNames.clear();
    state.recommendedFieldNames.clear();
    state.optionalFieldNames.clear();
    state.fieldMetadata.clear();
    state.conditionMetadata.clear();
    state.categoryTreeMismatch = false;
    state.categoryPolicy.reset();
    if (!state.categoryPath.empty() && dependencies.resolveCategoryFieldRequirements) {
        if (!state.workingCatalog) state.workingCatalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>();
        const RowRequirementsStage::Response response = dependencies.resolveCategoryFieldRequirements(
            {.categoryPath = state.categoryPath,
             .categoryID = state.categoryID,
             .fixedRunCategoryOption = request.fixedRunCategoryOption,
             .presetCategoryFieldResolution = request.presetCategoryFieldResolution,
             .stopRequested = request.stopRequested},
            request.categoryFieldRequirementsConfiguration, *state.workingCatalog, closures);
        state.requiredFields = response.ebayCategoryRequiredFields;
        state.recommendedFields = response.ebayCategoryRecommendedFields;
        state.optionalFields = response.ebayCategoryOptionalFields;
        state.fieldSource = response.ebayCategoryFieldSource;
        state.requiredFieldNames = response.ebayCategoryRequiredFieldNames;
        state.recommendedFieldNames = response.ebayCategoryRecommendedFieldNames;
        state.optionalFieldNames = response.ebayCategoryOptionalFieldNames;
        state.fieldMetadata = response.ebayCategoryFieldMetadata;
        state.conditionMetadata = response.ebayCategoryConditionMetadata;
        state.categoryTreeMismatch = response.categoryTreeMismatch;
        if (!state.fieldSource.empty()) state.decisionTrace.push_back("category_fields=" + state.fieldSource);
    }
    if (state.categoryID.empty() && state.categoryPath.empty()) return;
    state.categoryPolicy = EbayCategoryPolicyCoordinator::resolvePolicy(
        rowPolicyLibrary(dependencies).document,
        {.marketplaceID = request.marketplaceID,
         .categoryTreeID = request.categoryFieldRequirementsConfiguration.storedEbayCategoryTreeID,
         .categoryID = state.categoryID,
         .categoryPath = state.categoryPath,
         .fieldMetadata = state.fieldMetadata});
    const std::string archetype(rawValue(state.categoryPolicy->archetype));
    state.decisionTrace.push_back("category_policy=" + archetype);
    log.line("eBay Category Policy: " + archetype + " (" + text::join(state.categoryPolicy->templateIDs, ", ") + ")");
}

/// eBay rejected the stored tree for the category: one move to the next
/// supported category, never for a fixed run category.
void rollBackTreeMismatch(const Request& request, const Dependencies& dependencies, const LogClosures& closures,
                          RowState& state, const RowLog& log)
{
    if (request.fixedRunCategoryOption || !state.categoryTreeMismatch) return;
    const SharedCategoryIndex index = rowCategoryIndex(request);
    const std::optional<EbayCategoryOption> fallback = RowCategoryStage::fallbackCategoryAfterTreeMismatch(
        {.currentCategoryID = state.categoryID,
         .currentCategoryPath = state.categoryPath,
         .suggestions = state.suggestions,
         .availableCategories = *index,
         .recommendationContext = state.recommendationContext,
         .additionalContextInstructions = request.additionalContextInstructions,
         .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName});
    if (!fallback || text::equalsCaseInsensitive(fallback->categoryID, state.categoryID)) return;
    const std::string oldID = state.categoryID;
    state.categoryPath = fallback->categoryPath;
    state.categoryID = fallback->categoryID;
    state.decisionTrace.push_back("category_tree_rollback=" + oldID + "->" + state.categoryID);
    log.line("eBay Category Rollback: category " + oldID + " did not belong to the active category tree; selected " +
             state.categoryPath + ".");
    resolveRequirementsAndPolicy(request, dependencies, closures, state, log);
    state.categoryConfidence = confidenceWord(RowConfidence::medium);
    state.categoryNote = "eBay rejected the previous category tree, so the next supported Taxonomy category was "
                         "selected.";
    state.mappingReferenceID.clear();
}

RowFieldValues resolveRowFieldValues(const Request& request, const LLMConfiguration& configuration,
                                     const Dependencies& dependencies, const LogClosures& closures,
                                     const RowState& state)
{
    if (!dependencies.resolveFieldValueResolution) {
        RowFieldValues unresolved;
        unresolved.ebayDecisionTraceParts = state.decisionTrace;
        unresolved.trustedResolvedEPID = state.resolvedEPID;
        return unresolved;
    }
    const ItemRunSuggestions& suggestions = state.suggestions;
    const bool snapshotUsable = state.market.marketSnapshotForCategorySelection && !state.isPart;
    const std::string policyPrompt = state.categoryPolicy ? rowPolicyPrompt(*state.categoryPolicy, dependencies)
                                                          : std::string();
    const RowFieldValuesStage::Request fieldRequest{
        .initialDecisionTraceParts = state.decisionTrace,
        .requiredFieldNames = state.requiredFieldNames,
        .recommendedFieldNames = state.recommendedFieldNames,
        .optionalFieldNames = state.optionalFieldNames,
        .categoryFieldMetadata = state.fieldMetadata,
        .conditionMetadata = state.conditionMetadata,
        .categoryID = state.categoryID,
        .categoryPath = state.categoryPath,
        .marketSnapshotCatalogFieldValuesByFieldName =
            snapshotUsable ? state.market.marketSnapshotForCategorySelection->catalogFieldValuesByFieldName
                           : std::map<std::string, std::string>{},
        .marketSnapshotCatalogFieldSource =
            snapshotUsable ? state.market.marketSnapshotForCategorySelection->catalogFieldValuesSource : std::string(),
        .resolvedEPID = state.isPart ? std::string() : state.resolvedEPID,
        .dominantCondition = state.market.ebayDominantCondition,
        .detectedIdentifierType = state.detectedIdentifierType,
        .detectedIdentifierValue = state.detectedIdentifierValue,
        .legacyUPCValue = suggestions.upc,
        .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
        .presetCombinedFieldValuesByName = state.presetFieldValues,
        .usedPresetCategoryCombinedVision = state.usedCombinedVision,
        .fieldFillImageURLs = state.selectedPhotos.imageURLs,
        .itemNameHint = suggestions.itemName,
        .searchTermHint = suggestions.ebaySearchTerm,
        .titleHint = suggestions.ebayTitleSuggestion,
        .itemNotesHint = mergedInstructions({request.note, suggestions.notes}),
        .modelConfidence = suggestions.confidence,
        .productVariant = suggestions.productVariant,
        .visibleMeasurement = suggestions.visibleMeasurement,
        .measurementConfidence = suggestions.measurementConfidence,
        .userNotes = request.note,
        .additionalContextInstructions = mergedInstructions({request.additionalContextInstructions, policyPrompt}),
        .stopRequested = request.stopRequested};
    return dependencies.resolveFieldValueResolution(fieldRequest, configuration, request.fieldValueEbayConfiguration,
                                                    closures);
}

/// What checking a part's exact identity found.
struct PartIdentityFindings {
    /// Nothing beyond the model confirms the exact part.
    bool corroborationMissing = false;
    /// The identification confidence was lowered for it.
    bool confidenceLowered = false;
};

/// Checks the exact identity of an item of `variant` against what corroborates
/// it, lowers the identification confidence when nothing does, and logs both
/// findings.
PartIdentityFindings calibratePartIdentity(const Request& request, ProductVariant variant, RowState& state,
                                           const RowLog& log)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = state.suggestions;
    const Identity::PartIdentityEvidence evidence{
        .productVariant = std::string(rawValue(variant)),
        .detectedIdentifierType = state.detectedIdentifierType,
        .detectedIdentifierValue = state.detectedIdentifierValue,
        .hasExternalIdentityCorroboration = state.hasExternalCorroboration,
        .sellerProvidedFieldValuesByName = request.knownFieldValuesByFieldName};
    const std::string calibrated = Identity::calibratedPartIdentityConfidence(suggestions.confidence, evidence);
    PartIdentityFindings findings;
    findings.corroborationMissing = Identity::isUncorroboratedPartIdentity(evidence);
    if (findings.corroborationMissing) {
        log.line("Identification Corroboration: exact part identity has no external match or seller-provided "
                 "confirmation.");
    }
    findings.confidenceLowered = !text::equalsCaseInsensitive(calibrated, text::trimmed(suggestions.confidence));
    if (findings.confidenceLowered) {
        suggestions.confidence = calibrated;
        log.line("Identification Confidence: lowered to Medium because the exact part identity had no external match; "
                 "the specific identity was preserved.");
    }
    return findings;
}

/// A loose part is not sold under the whole product's identifiers: they and
/// the catalog search go, and the search names it as a replacement part.
void dropExactIdentity(RowState& state)
{
    state.detectedIdentifierType.clear();
    state.detectedIdentifierValue.clear();
    state.resolvedEPID.clear();
    state.suggestions.ebayCatalogSearchTerm.clear();
    state.suggestions.ebaySearchTerm = rowPartSearchTerm(state.suggestions.ebaySearchTerm);
}

/// The final evidence shows a loose part that no earlier stage flagged: the
/// row is relabelled and moved to the closest parts category when there is one.
void revalidatePartsCategory(const Request& request, const LLMConfiguration& configuration,
                             const Dependencies& dependencies, const LogClosures& closures, RowState& state,
                             const RowLog& log)
{
    ItemRunSuggestions& suggestions = state.suggestions;
    const RowFieldValues& first = state.fieldValues;
    std::vector<std::string> evidence{suggestions.itemName,
                                      suggestions.ebayTitleSuggestion,
                                      suggestions.ebaySearchTerm,
                                      suggestions.ebayCatalogSearchTerm,
                                      suggestions.notes,
                                      first.ebayListingDescription,
                                      request.note};
    const std::vector<std::string> pairs = rowFieldPairs(first.ebayCategoryFieldValuesByName);
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    const ProductVariant finalVariant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant, evidence, state.categoryPath);
    if (finalVariant != ProductVariant::parts || state.isPart || request.fixedRunCategoryOption) return;

    setRowProductVariant(state, ProductVariant::parts);
    const PartIdentityFindings findings = calibratePartIdentity(request, ProductVariant::parts, state, log);
    if (findings.corroborationMissing) state.corroborationMissing = true;
    if (findings.confidenceLowered) state.confidenceLowered = true;
    dropExactIdentity(state);

    std::map<std::string, std::string> known = request.knownFieldValuesByFieldName;
    for (const auto& [name, value] : first.ebayCategoryFieldValuesByName) known[name] = value;
    const SharedCategoryIndex index = rowCategoryIndex(request);
    const std::optional<EbayCategoryOption> candidate = RowCategoryStage::semanticallySupportedPartsCategory(
        {.currentCategoryID = state.categoryID,
         .currentCategoryPath = state.categoryPath,
         .suggestions = suggestions,
         .availableCategories = *index,
         .additionalContextInstructions = request.additionalContextInstructions,
         .knownFieldValuesByFieldName = known,
         .preferredCategoryPaths = state.recommendationContext.partsCategoryAnchorPaths()});
    if (!candidate || text::equalsCaseInsensitive(candidate->categoryID, state.categoryID)) {
        state.partsCategoryUnavailable = true;
        log.line("WARNING: Final item evidence indicates a part, but no matching parts category was available.");
        return;
    }
    mergeRowUsage(state, first.usageSummary);
    state.earlierIdentityReviewRequired = first.identityReview == RowFieldValuesStage::IdentityReview::required;
    state.earlierCompatibilityClaimsRemoved = first.compatibilityClaimsRemoved;
    state.earlierAttention = RowAttention::of(first);
    state.categoryPath = candidate->categoryPath;
    state.categoryID = candidate->categoryID;
    state.decisionTrace = first.ebayDecisionTraceParts;
    state.decisionTrace.push_back("category_revalidation=parts_semantics:" + state.categoryID);
    log.line("eBay Category Revalidation: final part/component evidence selected " + state.categoryPath);
    resolveRequirementsAndPolicy(request, dependencies, closures, state, log);
    state.fieldValues = resolveRowFieldValues(request, configuration, dependencies, closures, state);
    state.categoryConfidence = confidenceWord(RowConfidence::medium);
    state.categoryNote =
        "Final item evidence identifies a loose part or component, so the closest related parts category was selected.";
    state.epidLookupSource.clear();
}

/// Reconciles the product variant with the category and decides whether a
/// part's exact identity is corroborated by anything beyond the model.
void reconcileProductVariant(const Request& request, RowState& state, const RowLog& log)
{
    ItemRunSuggestions& suggestions = state.suggestions;
    const ProductVariant variant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant,
        {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
         suggestions.ebayCatalogSearchTerm, suggestions.notes, request.note},
        state.categoryPath);
    if (variant != state.productVariant) {
        state.decisionTrace.push_back("product_variant_reconciled=" + std::string(rawValue(variant)));
    }
    setRowProductVariant(state, variant);

    const RowMarketPricingResponse& initial = state.market;
    state.hasExternalCorroboration = (initial.ebayAnalyzedListingCount && *initial.ebayAnalyzedListingCount >= 2) ||
                                     (!text::isBlank(initial.ebayMatchedItemID) &&
                                      text::equalsCaseInsensitive(initial.ebayItemIDMatchConfidence, "high"));
    const PartIdentityFindings findings = calibratePartIdentity(request, variant, state, log);
    state.corroborationMissing = findings.corroborationMissing;
    if (state.corroborationMissing) {
        state.decisionTrace.push_back("identity_corroboration=not_found");
        state.corroborationMissingTraced = true;
    }
    state.confidenceLowered = findings.confidenceLowered;
    if (state.confidenceLowered) {
        state.decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
        state.confidenceLoweredTraced = true;
    }
    if (state.isPart) {
        dropExactIdentity(state);
        state.epidLookupSource.clear();
    } else {
        state.epidLookupSource = initial.ebayEPIDLookupSource;
    }
}

/// The guards on the field values the row keeps. Without a category policy
/// the row goes from here to the final block.
void applyGuardBlock(const Request& request, RowState& state)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = state.suggestions;
    RowFieldValues& fieldValues = state.fieldValues;
    state.decisionTrace = fieldValues.ebayDecisionTraceParts;
    if (state.partsCategoryUnavailable) {
        state.decisionTrace.push_back("category_revalidation=parts_category_unavailable");
    }
    state.resolvedEPID = fieldValues.trustedResolvedEPID;
    if (state.resolvedEPID.empty() || state.partsCategoryUnavailable) state.epidLookupSource.clear();
    mergeRowUsage(state, fieldValues.usageSummary);
    state.listingDescription = fieldValues.ebayListingDescription;
    state.identityReviewRequired = state.earlierIdentityReviewRequired ||
                                   fieldValues.identityReview == RowFieldValuesStage::IdentityReview::required;
    state.compatibilityClaimsRemoved = state.earlierCompatibilityClaimsRemoved ||
                                       fieldValues.compatibilityClaimsRemoved;
    if (state.corroborationMissing && !state.corroborationMissingTraced) {
        state.decisionTrace.push_back("identity_corroboration=not_found");
    }
    if (state.confidenceLowered && !state.confidenceLoweredTraced) {
        state.decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
    }
    if (state.compatibilityClaimsRemoved) {
        state.listingDescription = Identity::removingUnsupportedCompatibilityClaims(state.listingDescription);
    }
    if (!state.identityReviewRequired) return;

    const std::vector<std::string>& unverified = fieldValues.unverifiedIdentityValues;
    const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
    if (state.isPart) {
        std::vector<std::string> sourceParts{suggestions.itemName, suggestions.ebayTitleSuggestion,
                                             suggestions.ebaySearchTerm, state.listingDescription};
        sourceParts.insert(sourceParts.end(), pairs.begin(), pairs.end());
        const std::string identity = Identity::genericizedPartIdentity(text::join(sourceParts, "\n"), unverified);
        suggestions.itemName = identity;
        suggestions.ebayTitleSuggestion = identity;
        suggestions.ebaySearchTerm = identity;
        suggestions.ebayCatalogSearchTerm.clear();
        suggestions.confidence = confidenceWord(RowConfidence::low);
        state.decisionTrace.push_back("identity_text_guard=generic_part");
        state.genericPartIdentity = identity;
        state.listingDescription = Identity::genericizedPartDescription(state.listingDescription, unverified);
    } else {
        for (std::string* value : {&suggestions.itemName, &suggestions.ebayTitleSuggestion, &suggestions.ebaySearchTerm,
                                   &suggestions.ebayCatalogSearchTerm}) {
            *value = Identity::redactingUnverifiedValues(*value, unverified);
        }
        state.listingDescription = Identity::redactingUnverifiedValues(state.listingDescription, unverified);
    }
    std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                      suggestions.notes};
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    state.listingDescription = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
        state.listingDescription, fieldValues.ebayConditionGuess, request.note, request.additionalContextInstructions,
        text::join(evidence, " "));
    suggestions.notes = mergedInstructions(
        {suggestions.notes, "Identity needs seller verification; unverified exact item specifics were left blank."});
}

/// The category's item specifics projected into the listing texts; the
/// projection's texts are adopted at once.
void applyListingProjection(RowState& state)
{
    ItemRunSuggestions& suggestions = state.suggestions;
    const std::string conditionHint = !state.fieldValues.ebayConditionGuess.empty()
                                          ? state.fieldValues.ebayConditionGuess
                                          : state.market.ebayDominantCondition;
    state.projection = EbayListingProjectionCoordinator::makeProjection(
        *state.categoryPolicy, {.fieldValuesByName = state.fieldValues.ebayCategoryFieldValuesByName,
                                .conditionMetadata = state.conditionMetadata,
                                .conditionHint = conditionHint,
                                .itemNameFallback = suggestions.itemName,
                                .titleFallback = suggestions.ebayTitleSuggestion,
                                .searchTermFallback = suggestions.ebaySearchTerm,
                                .catalogSearchTermFallback = suggestions.ebayCatalogSearchTerm,
                                .titleCharacterLimit = 80});
    state.preProjectionTitle = suggestions.ebayTitleSuggestion;
    state.preProjectionSearchTerm = suggestions.ebaySearchTerm;
    state.preProjectionCatalogSearchTerm = suggestions.ebayCatalogSearchTerm;
    if (!state.projection.title.empty()) suggestions.ebayTitleSuggestion = state.projection.title;
    if (!state.projection.searchTerm.empty()) suggestions.ebaySearchTerm = state.projection.searchTerm;
    if (!state.projection.catalogSearchTerm.empty()) {
        suggestions.ebayCatalogSearchTerm = state.projection.catalogSearchTerm;
    }
}

/// After the text refinement: part wording, the pricing condition and the
/// filters the refined market search applies.
void adoptListingProjection(RowState& state, const RowLog& log)
{
    ItemRunSuggestions& suggestions = state.suggestions;
    if (state.isPart) {
        setRowProductVariant(state, ProductVariant::parts);
        suggestions.ebayCatalogSearchTerm.clear();
        suggestions.ebaySearchTerm = rowPartSearchTerm(suggestions.ebaySearchTerm);
    }
    // The refined search prices a part as a part, anything else as the
    // projection settled it (graded, ungraded or standard).
    const std::string variant = state.isPart ? std::string(rawValue(ProductVariant::parts))
                                             : std::string(rawValue(state.projection.productVariant));
    const EbayPricingConditionCoordinator::Plan plan = EbayPricingConditionCoordinator::resolve(
        state.fieldValues.ebayConditionGuess, variant, state.conditionMetadata);
    state.exactConditionFilter = plan.exactFilter;
    state.compatibleConditionFilter = plan.compatibleFilter;
    state.marketVariantFilters = mergingBrowseFilters(
        state.projection.browseFilters,
        plan.exactFilter.empty() ? std::vector<std::string>{} : std::vector<std::string>{plan.exactFilter});
    state.decisionTrace.push_back("product_variant=" + variant);
    if (!plan.exactFilter.empty()) {
        state.decisionTrace.push_back(
            "pricing_condition=" + text::replacingAll(text::replacingAll(plan.selectedCondition, "|", "/"), ";", ","));
        state.decisionTrace.push_back("pricing_condition_filter=" + plan.exactFilter);
        log.line("eBay Pricing Condition: " + plan.selectedCondition);
        log.line("eBay Pricing Condition Filter: " + plan.exactFilter);
    }
    if (!state.projection.usedFieldNames.empty()) {
        state.decisionTrace.push_back("listing_projection_fields=" + text::join(state.projection.usedFieldNames, "|"));
    }
    log.line("eBay Product Variant: " + std::string(rawValue(state.projection.productVariant)));
    log.line("Category-Aware Title: " + suggestions.ebayTitleSuggestion);
    log.line("Category-Aware Search Term: " + suggestions.ebaySearchTerm);
    for (const std::string& warning : state.projection.warnings) log.line("WARNING: " + warning);
    if (!text::equalsCaseInsensitive(suggestions.ebayTitleSuggestion, state.preProjectionTitle)) {
        state.decisionTrace.push_back("listing_title_refined=true");
    }
}

/// The category-aware title, search terms and description; each proposed text
/// is taken only when it passes its quality check.
void refineListingText(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
                       RowState& state, const RowLog& log)
{
    if (request.stopRequested) {
        state.decisionTrace.push_back("listing_text_refinement=skipped_stop_requested");
        return;
    }
    ItemRunSuggestions& suggestions = state.suggestions;
    const RowFieldValues& fieldValues = state.fieldValues;
    log.modelCallStarted();
    LLMOperationResult<EbayListingTextRefinement> answer;
    try {
        if (!dependencies.refineListingTextUsingSelectedLLM) {
            throw std::runtime_error("Listing text refinement is unavailable.");
        }
        answer = dependencies.refineListingTextUsingSelectedLLM(
            {.configuration = configuration,
             .categoryPath = state.categoryPath,
             .categoryID = state.categoryID,
             .categoryPolicyMarkdown = rowPolicyPrompt(*state.categoryPolicy, dependencies),
             .itemName = suggestions.itemName,
             .currentTitle = suggestions.ebayTitleSuggestion,
             .currentSearchTerm = suggestions.ebaySearchTerm,
             .currentCatalogSearchTerm = suggestions.ebayCatalogSearchTerm,
             .currentDescription = state.listingDescription,
             .descriptionInstructions = request.additionalContextInstructions,
             .fieldValuesByName = fieldValues.ebayCategoryFieldValuesByName});
    } catch (const std::exception& error) {
        log.modelCallFailed(error);
        state.decisionTrace.push_back("listing_text_refinement=failed_retained_initial");
        log.line("WARNING: Category-aware listing text refinement failed; retained initial text: " +
                 log.sanitized(error.what()));
        return;
    }
    recordRowUsage(state, answer.usage, LLMUsageStage::listingTextRefinement, log);
    log.modelCallSucceeded();
    const EbayListingTextQualityCoordinator::Resolution resolution = EbayListingTextQualityCoordinator::resolve(
        {.proposed = answer.value,
         .itemName = suggestions.itemName,
         .currentTitle = suggestions.ebayTitleSuggestion,
         .currentSearchTerm = suggestions.ebaySearchTerm,
         .currentCatalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .currentDescription = state.listingDescription,
         .titleCharacterLimit = 80});
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
    suggestions.ebayTitleSuggestion = Operational::sanitizedCompactListingText(resolution.title, request.note);
    suggestions.ebaySearchTerm = Operational::sanitizedCompactListingText(resolution.searchTerm, request.note);
    suggestions.ebayCatalogSearchTerm = Operational::sanitizedCompactListingText(resolution.catalogSearchTerm,
                                                                                 request.note);
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(
        suggestions.ebaySearchTerm, suggestions.itemName, suggestions.ebayCatalogSearchTerm);
    std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                      suggestions.notes};
    const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    const std::string description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
        resolution.description, fieldValues.ebayConditionGuess, request.note, request.additionalContextInstructions,
        text::join(evidence, " "));
    const auto outcome = [](bool accepted) { return accepted ? "accepted" : "retained"; };
    state.decisionTrace.push_back(std::string("listing_text_refinement=title:") + outcome(resolution.acceptedTitle) +
                                  ",search:" + outcome(resolution.acceptedSearchTerm) +
                                  ",catalog:" + outcome(resolution.acceptedCatalogSearchTerm) +
                                  ",description:" + outcome(resolution.acceptedDescription));
    for (const std::string& reason : resolution.rejectionReasons) log.line("WARNING: Category-aware " + reason + ".");
    state.listingDescription = description;
}

/// The refined market search with the row's final category, terms and
/// filters; the row keeps the stronger pricing.
void refineRowMarketPricing(const Request& request, const Dependencies& dependencies, const LogClosures& closures,
                            RowState& state)
{
    MarketRefinementState pricing{.market = state.market,
                                  .resolvedEPID = state.resolvedEPID,
                                  .epidLookupSource = state.epidLookupSource,
                                  .decisionTrace = state.decisionTrace};
    const ItemRunSuggestions& suggestions = state.suggestions;
    refineMarketPricing(request,
                        {.initialPricing = state.market,
                         .initialBrowseConfiguration = state.initialBrowseConfiguration,
                         .initialIsPart = state.initialIsPart,
                         .isPart = state.isPart,
                         .searchTerm = suggestions.ebaySearchTerm,
                         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
                         .title = suggestions.ebayTitleSuggestion,
                         .preProjectionSearchTerm = state.preProjectionSearchTerm,
                         .preProjectionCatalogSearchTerm = state.preProjectionCatalogSearchTerm,
                         .preProjectionTitle = state.preProjectionTitle,
                         .itemName = suggestions.itemName,
                         .confidence = suggestions.confidence,
                         .detectedIdentifierValue = state.detectedIdentifierValue,
                         .detectedIdentifierType = state.detectedIdentifierType,
                         .fallbackPrice = state.fallbackPrice,
                         .categoryID = state.categoryID,
                         .exactFilter = state.exactConditionFilter,
                         .compatibleFilter = state.compatibleConditionFilter,
                         .marketVariantFilters = state.marketVariantFilters,
                         .trustedEPID = state.fieldValues.trustedResolvedEPID},
                        dependencies, closures, pricing);
    state.market = std::move(pricing.market);
    state.resolvedEPID = std::move(pricing.resolvedEPID);
    state.epidLookupSource = std::move(pricing.epidLookupSource);
    state.decisionTrace = std::move(pricing.decisionTrace);
}

Response finishRow(const Request& request, RowState& state, const RowLog& log)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = state.suggestions;
    const RowFieldValues& fieldValues = state.fieldValues;
    const bool identityReview = state.identityReviewRequired;
    const bool compatibilityRemoved = state.compatibilityClaimsRemoved;

    if (compatibilityRemoved) {
        state.listingDescription = Identity::removingUnsupportedCompatibilityClaims(state.listingDescription);
        state.decisionTrace.push_back("final_compatibility_guard=applied");
    }
    if (identityReview) {
        const std::vector<std::string>& unverified = fieldValues.unverifiedIdentityValues;
        if (state.isPart) {
            const std::string identity =
                !state.genericPartIdentity.empty()
                    ? state.genericPartIdentity
                    : Identity::genericizedPartIdentity(
                          mergedInstructions({suggestions.itemName, suggestions.ebayTitleSuggestion}), unverified);
            suggestions.itemName = identity;
            suggestions.ebayTitleSuggestion = identity;
            suggestions.ebaySearchTerm = identity;
            suggestions.ebayCatalogSearchTerm.clear();
            suggestions.confidence = confidenceWord(RowConfidence::low);
            state.listingDescription = Identity::genericizedPartDescription(state.listingDescription, unverified);
        } else {
            for (std::string* value : {&suggestions.itemName, &suggestions.ebayTitleSuggestion,
                                       &suggestions.ebaySearchTerm, &suggestions.ebayCatalogSearchTerm}) {
                *value = Identity::redactingUnverifiedValues(*value, unverified);
            }
            state.listingDescription = Identity::redactingUnverifiedValues(state.listingDescription, unverified);
        }
        std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion,
                                          suggestions.ebaySearchTerm, suggestions.notes};
        const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
        evidence.insert(evidence.end(), pairs.begin(), pairs.end());
        state.listingDescription = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
            state.listingDescription, fieldValues.ebayConditionGuess, request.note,
            request.additionalContextInstructions, text::join(evidence, " "));
        state.decisionTrace.push_back("final_identity_guard=applied");
    }

    const std::optional<std::string> sentence = ListingMeasurementEvidenceCoordinator::validatedMeasurementSentence(
        suggestions.visibleMeasurement, suggestions.measurementConfidence);
    std::vector<std::string> knownValues;
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) knownValues.push_back(value);
    const bool hasReading = !text::isBlank(suggestions.visibleMeasurement);
    state.listingDescription = ListingMeasurementEvidenceCoordinator::sanitizedDescription(
        {.description = state.listingDescription,
         .measurementSentence = sentence,
         .sellerEvidenceText = mergedInstructions({request.note, text::join(knownValues, " ")}),
         .rejectUnvalidatedMeasurements = hasReading});
    if (sentence) {
        state.decisionTrace.push_back("visible_measurement=accepted");
        log.line("Visible Measurement: " + *sentence);
    } else if (hasReading) {
        state.decisionTrace.push_back("visible_measurement=rejected_uncertain");
        log.line("Visible Measurement: ignored because the ruler or tape reading was not medium or high confidence.");
    }

    suggestions.ebayTitleSuggestion = EbayListingTextQualityCoordinator::sanitizedTitle(suggestions.ebayTitleSuggestion,
                                                                                        suggestions.itemName);
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(
        suggestions.ebaySearchTerm, suggestions.itemName, suggestions.ebayCatalogSearchTerm);
    const std::string traceText = text::join(state.decisionTrace, " -> ");

    const RowMarketPricingResponse& market = state.market;
    RowRunResult result = RowRunResult::make(
        {
            .rowID = request.row.id,
            .runTypeID = request.runContext.id,
            .runTypeName = request.runContext.displayName,
            .status = RowRunStatus::success,
            .identifiedItem = suggestions.itemName,
            .modelConfidence = suggestions.confidence,
            .identificationNotes = suggestions.notes,
            .extractedUPC = suggestions.upc,
            .extractedIdentifierType = state.detectedIdentifierType,
            .extractedIdentifierValue = state.detectedIdentifierValue,
            .ebaySearchTermSuggestion = suggestions.ebaySearchTerm,
            .ebayCatalogSearchSuggestion = suggestions.ebayCatalogSearchTerm,
            .ebayTitleSuggestion = suggestions.ebayTitleSuggestion,
            .ebayListingDescription = state.listingDescription,
            .ebayCategoryPath = state.categoryPath,
            .ebayCategoryID = state.categoryID,
            .ebayCategoryConfidence = state.categoryConfidence,
            .ebayCategorySelectionNote = state.categoryNote,
            .ebayCategorySelectionError = state.categoryError,
            .ebayMappingReferenceID = state.mappingReferenceID,
            .ebayCategoryRequiredFields = state.requiredFields,
            .ebayCategoryRecommendedFields = state.recommendedFields,
            .ebayCategoryOptionalFields = state.optionalFields,
            .ebayCatalogLockedFields = fieldValues.ebayCatalogLockedFields,
            .ebayCatalogFieldValuesJSON = fieldValues.ebayCatalogFieldValuesJSON,
            .ebayCategoryFieldValuesJSON = fieldValues.ebayCategoryFieldValuesJSON,
            .ebayConditionGuess = fieldValues.ebayConditionGuess,
            .conditionConfidence = fieldValues.conditionConfidence,
            .conditionEvidence = fieldValues.conditionEvidence,
            .ebayBrowseQuery = market.ebayBrowseQueryUsed,
            .ebayDecisionTrace = traceText,
            .rawResponse = state.rawResponseText,
            .runAt = log.now(),
            .imageCount = static_cast<int>(request.row.images.size()),
        },
        market);
    // The row's own EPID: a part drops it, and a refinement keeps it only when
    // the field values trusted the same product.
    result.ebayResolvedEPID = state.resolvedEPID;
    result.ebayEPIDLookupSource = state.epidLookupSource;

    if (log.closures.appendLog) {
        const auto optionalLine = [&](const char* label, const std::string& value) {
            if (!value.empty()) log.line(label + value);
        };
        log.line("Result: SUCCESS");
        log.line("Identified Item: " + suggestions.itemName);
        log.line("Extracted UPC: " + rowValueOrNone(suggestions.upc, "(none)"));
        log.line("Extracted Identifier Type: " + rowValueOrNone(state.detectedIdentifierType, "(none)"));
        log.line("Extracted Identifier Value: " + rowValueOrNone(state.detectedIdentifierValue, "(none)"));
        log.line("Decision Trace: " + traceText);
        log.line("eBay Search Term Suggestion: " + suggestions.ebaySearchTerm);
        log.line("eBay Catalog Search Suggestion: " + suggestions.ebayCatalogSearchTerm);
        log.line("eBay Title Suggestion: " + suggestions.ebayTitleSuggestion);
        optionalLine("eBay Listing Description: ", state.listingDescription);
        optionalLine("LLM Fallback Shipping-Included Price: ", state.fallbackPrice);
        log.line("eBay Category: " + rowValueOrNone(state.categoryPath, "(none)"));
        log.line("eBay Category ID: " + rowValueOrNone(state.categoryID, "(none)"));
        optionalLine("eBay Category Confidence: ", state.categoryConfidence);
        optionalLine("eBay Category Note: ", state.categoryNote);
        optionalLine("eBay Category Error: ", state.categoryError);
        optionalLine("eBay Category Required Fields (Display): ", state.requiredFields);
        optionalLine("eBay Category Recommended Fields (Display): ", state.recommendedFields);
        optionalLine("eBay Category Optional Fields (Display): ", state.optionalFields);
        optionalLine("eBay Catalog Locked Fields: ", fieldValues.ebayCatalogLockedFields);
        optionalLine("eBay Condition Guess: ", fieldValues.ebayConditionGuess);
        optionalLine("eBay Category Field Values JSON: ", fieldValues.ebayCategoryFieldValuesJSON);
        optionalLine("Confidence: ", suggestions.confidence);
        optionalLine("Notes: ", suggestions.notes);
        log.line("Raw Response: " + state.rawResponseText);
    }
    RunRowLines::writeUsageSummary(log.closures, request.itemNumber, state.usage.totalsByStage);
    return {.rowResult = result,
            .queueStatus = RowQueueStatus::completed,
            .startedAt = state.startedAt,
            .endedAt = log.now(),
            .updatedCategoryFieldCatalog = state.workingCatalog,
            .llmUsageTotalsByStage = state.usage.totalsByStage,
            .billableUsageRecords = state.usage.billableUsageRecords,
            .attention = state.earlierAttention.merging(RowAttention::of(fieldValues))};
}

Response failedRow(const Request& request, RowState& state, const RowLog& log, const std::string& sanitizedError)
{
    return {.rowResult = RunRowLines::failedResult({.row = request.row,
                                                    .itemNumber = request.itemNumber,
                                                    .runContext = request.runContext,
                                                    .sanitizedError = sanitizedError,
                                                    .decisionTrace = "run_failed:" + sanitizedError,
                                                    .runAt = log.now()},
                                                   state.usage.totalsByStage, log.closures),
            .queueStatus = RowQueueStatus::failed,
            .startedAt = state.startedAt,
            .endedAt = log.now(),
            .updatedCategoryFieldCatalog = state.workingCatalog,
            .llmUsageTotalsByStage = state.usage.totalsByStage,
            .billableUsageRecords = state.usage.billableUsageRecords};
}

} // namespace

RowAttention RowAttention::of(const RowFieldValues& fieldValues)
{
    return {.photoFieldFillFailed = fieldValues.photoFieldFillFailed,
            .requiredFieldsMissing = !fieldValues.missingRequiredFieldNames.empty(),
            .identityReview = fieldValues.identityReview};
}

RowAttention RowAttention::merging(const RowAttention& other) const
{
    return {.photoFieldFillFailed = photoFieldFillFailed || other.photoFieldFillFailed,
            .requiredFieldsMissing = requiredFieldsMissing || other.requiredFieldsMissing,
            .identityReview = std::max(identityReview, other.identityReview)};
}

bool RowAttention::needsAttention() const
{
    return photoFieldFillFailed || requiredFieldsMissing || identityReview != RowFieldValuesStage::IdentityReview::none;
}

std::string mergedInstructions(const std::vector<std::string>& texts)
{
    std::vector<std::string> kept;
    for (const std::string& part : texts) {
        std::string trimmedPart = text::trimmed(part);
        if (!trimmedPart.empty()) kept.push_back(std::move(trimmedPart));
    }
    return text::join(kept, "\n\n");
}

std::vector<std::string> uniqueCaseInsensitiveStrings(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

std::vector<std::string> mergingBrowseFilters(const std::vector<std::string>& base,
                                              const std::vector<std::string>& overridingWith)
{
    std::set<std::string> overrideKeys;
    for (const std::string& filter : overridingWith) {
        std::string key = rowFilterKey(filter);
        if (!key.empty()) overrideKeys.insert(std::move(key));
    }
    std::vector<std::string> merged;
    for (const std::string& filter : base) {
        const std::string key = rowFilterKey(filter);
        if (key.empty() || overrideKeys.count(key) == 0) merged.push_back(filter);
    }
    merged.insert(merged.end(), overridingWith.begin(), overridingWith.end());
    return uniqueCaseInsensitiveStrings(merged);
}

Response run(const Request& request, const LLMConfiguration& configuration, const Dependencies& dependencies,
             const LogClosures& closures)
{
    RowState state;
    state.startedAt = dependencies.now();
    state.workingCatalog = request.categoryFieldCatalog;
    const RowLog log{closures, configuration, dependencies.now};

    RunRowLines::writeHeader(closures, request.row, request.itemNumber, request.note);
    if (dependencies.selectedRunPhotos) state.selectedPhotos = dependencies.selectedRunPhotos(request.row.images);
    if (dependencies.appendSelectedRunPhotoSummary) {
        dependencies.appendSelectedRunPhotoSummary(state.selectedPhotos,
                                                   [&log](const std::string& line) { log.line(line); });
    }

    try {
        identifyRowItem(request, configuration, dependencies, state, log);
    } catch (const std::exception& error) {
        Response failed = failedRow(request, state, log, log.sanitized(error.what()));
        failed.failedOnExhaustedBalance = LLMProviderFailureCoordinator::isInsufficientBalanceError(error);
        return failed;
    }
    cleanIdentification(request, state);
    applyInitialProjection(request, dependencies, state);
    runInitialPricing(request, dependencies, closures, state);
    selectRowCategory(request, configuration, dependencies, closures, state);
    resolveRequirementsAndPolicy(request, dependencies, closures, state, log);
    rollBackTreeMismatch(request, dependencies, closures, state, log);
    reconcileProductVariant(request, state, log);
    state.fieldValues = resolveRowFieldValues(request, configuration, dependencies, closures, state);
    revalidatePartsCategory(request, configuration, dependencies, closures, state, log);
    applyGuardBlock(request, state);
    if (state.categoryPolicy) {
        applyListingProjection(state);
        refineListingText(request, configuration, dependencies, state, log);
        adoptListingProjection(state, log);
        refineRowMarketPricing(request, dependencies, closures, state);
    }
    return finishRow(request, state, log);
}

} // namespace quendral::DraftBuilderRowCoordinator
