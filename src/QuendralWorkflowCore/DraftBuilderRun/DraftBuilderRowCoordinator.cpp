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

// ---------------------------------------------------------------------------
// The row's states. Each stage takes the ones it reads and returns or changes
// only the ones it writes.

/// What every stage reads and none changes: the row, the run's model, its
/// closures and log, the row's start and the photos every vision call sends.
struct RowRun {
    const Request& request;
    const LLMConfiguration& configuration;
    const Dependencies& dependencies;
    const LogClosures& closures;
    Date startedAt{};
    SelectedPhotos photos{};

    Date now() const { return dependencies.now(); }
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

/// What the stages record as they go: the decision trace and the model usage.
struct RowTrail {
    std::vector<std::string> decisionTrace{};
    LLMUsageTotals usage{};
};

/// The model's identification answer.
struct RowIdentification {
    ItemRunSuggestions suggestions{};
    std::string rawResponseText{};
    /// The combined call's field values; empty after the standard call.
    std::map<std::string, std::string> presetFieldValues{};
    bool usedCombinedVision = false;
};

/// The item as the row currently describes it.
struct RowItem {
    ItemRunSuggestions suggestions{};
    /// The variant the row last resolved; `suggestions.productVariant` holds its word.
    ProductVariant productVariant = ProductVariant::unknown;
    bool isPart = false;
    /// The part flag when the first pricing ran.
    bool initialIsPart = false;
    std::string detectedIdentifierType{};
    std::string detectedIdentifierValue{};
    std::string effectiveSearchTerm{};
    std::string fallbackPrice{};

    /// The variant, its word in the suggestions, and the part flag.
    void setProductVariant(ProductVariant variant)
    {
        productVariant = variant;
        suggestions.productVariant = std::string(rawValue(variant));
        isPart = variant == ProductVariant::parts;
    }
};

/// The row's market pricing and the product id it carries.
struct RowPricing {
    RowMarketPricingResponse market{};
    std::string resolvedEPID{};
    std::string epidLookupSource{};
    /// The first lookup's search; the refined lookup is judged against it.
    EbayBrowseSearchConfiguration initialBrowseConfiguration{};
};

/// The row's eBay category as selected.
struct RowCategory {
    std::string path{};
    std::string id{};
    std::string confidence{};
    std::string note{};
    std::string error{};
    std::string mappingReferenceID{};
    EbayCategoryRecommendationContext recommendationContext{};
};

/// What the category asks of the listing: its fields and, once resolved, its policy.
struct RowCategoryFields {
    std::string requiredFields{};
    std::string recommendedFields{};
    std::string optionalFields{};
    std::string fieldSource{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    bool categoryTreeMismatch = false;
    std::optional<EbayResolvedCategoryPolicy> policy{};
};

/// What checking a part's exact identity found, and whether the trace says so yet.
struct RowIdentityChecks {
    bool hasExternalCorroboration = false;
    /// Nothing beyond the model confirms the exact part.
    bool corroborationMissing = false;
    /// The identification confidence was lowered for it.
    bool confidenceLowered = false;
    bool corroborationMissingTraced = false;
    bool confidenceLoweredTraced = false;
};

/// The field values the row keeps, and what an earlier resolution found
/// before a parts category replaced it.
struct RowFieldFindings {
    RowFieldValues values{};
    /// The evidence showed a part, but no parts category was there to move to.
    bool partsCategoryUnavailable = false;
    bool earlierIdentityReviewRequired = false;
    bool earlierCompatibilityClaimsRemoved = false;
    RowAttention earlierAttention{};
};

/// The listing description and what the guards decided about the item's identity.
struct RowListing {
    std::string description{};
    /// The neutral name a part unconfirmed in its exact identity is listed under.
    std::string genericPartIdentity{};
    /// Over every field value resolution of the row.
    bool identityReviewRequired = false;
    bool compatibilityClaimsRemoved = false;
};

/// The category's projection into the listing texts, and the filters of the
/// refined market search.
struct RowProjection {
    EbayListingProjection projection{};
    /// The texts just before the projection was adopted.
    std::string preProjectionTitle{};
    std::string preProjectionSearchTerm{};
    std::string preProjectionCatalogSearchTerm{};
    std::string exactConditionFilter{};
    std::string compatibleConditionFilter{};
    std::vector<std::string> marketVariantFilters{};
};

// ---------------------------------------------------------------------------
// Small rules of the row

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

void recordRowUsage(RowTrail& trail, const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage,
                    const RowRun& row)
{
    LLMUsageAggregationCoordinator::record(
        {.usage = usage, .stage = stage, .appendLog = row.closures.appendLog, .recordedAt = row.now()}, trail.usage);
}

void mergeRowUsage(RowTrail& trail, const std::optional<RowFieldValuesStage::UsageSummary>& summary)
{
    if (!summary) return;
    LLMUsageAggregationCoordinator::merge(
        LLMUsageTotals{.totalsByStage = summary->totalsByStage, .billableUsageRecords = summary->billableUsageRecords},
        trail.usage);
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

// ---------------------------------------------------------------------------
// Identification

/// The combined identification-and-fields call; throws what the call threw.
LLMOperationResult<PresetCategoryVisionAnalysis> runCombinedVision(const RowRun& row, RowTrail& trail)
{
    const Request& request = row.request;
    const Dependencies& dependencies = row.dependencies;
    row.modelCallStarted();
    const EbayCategoryOption& option = *request.fixedRunCategoryOption;
    const std::string context = mergedInstructions(
        {request.contextMarkdown, rowPolicyPrompt(presetCategoryPolicy(request, dependencies), dependencies)});
    try {
        if (!dependencies.analyzePresetCategoryUsingSelectedLLM) {
            throw std::runtime_error("Preset-category vision is unavailable.");
        }
        LLMOperationResult<PresetCategoryVisionAnalysis> result = dependencies.analyzePresetCategoryUsingSelectedLLM(
            {.identification = {.configuration = row.configuration,
                                .imageURLs = row.photos.imageURLs,
                                .runTypeName = request.runContext.displayName,
                                .contextMarkdown = context,
                                .rowNote = request.note,
                                .additionalContextInstructions = request.additionalContextInstructions,
                                .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName},
             .presetCategoryPath = option.categoryPath,
             .presetCategoryID = option.categoryID,
             .targetFieldNames = request.presetCategoryCombinedTargetFieldNames,
             .conditionMetadata = request.presetCategoryFieldResolution->conditionMetadata});
        recordRowUsage(trail, result.usage, LLMUsageStage::presetCategoryCombinedVision, row);
        row.modelCallSucceeded();
        return result;
    } catch (const std::exception& error) {
        row.modelCallFailed(error);
        throw;
    }
}

LLMOperationResult<std::string> runStandardIdentification(const RowRun& row, RowTrail& trail)
{
    const Request& request = row.request;
    row.modelCallStarted();
    try {
        if (!row.dependencies.identifyItemUsingSelectedLLM) {
            throw std::runtime_error("Item identification is unavailable.");
        }
        LLMOperationResult<std::string> result = row.dependencies.identifyItemUsingSelectedLLM(
            {.configuration = row.configuration,
             .imageURLs = row.photos.imageURLs,
             .runTypeName = request.runContext.displayName,
             .contextMarkdown = request.contextMarkdown,
             .rowNote = request.note,
             .additionalContextInstructions = request.additionalContextInstructions,
             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName});
        recordRowUsage(trail, result.usage, LLMUsageStage::itemIdentification, row);
        row.modelCallSucceeded();
        return result;
    } catch (const std::exception& error) {
        row.modelCallFailed(error);
        throw;
    }
}

/// Identification, either path; throws only when the standard call fails.
RowIdentification identifyRowItem(const RowRun& row, RowTrail& trail)
{
    const Request& request = row.request;
    const bool combined = request.fixedRunCategoryOption && request.presetCategoryFieldResolution &&
                          !request.presetCategoryCombinedTargetFieldNames.empty();
    if (combined) {
        row.line("Preset Category Combined Vision: ENABLED");
        try {
            LLMOperationResult<PresetCategoryVisionAnalysis> result = runCombinedVision(row, trail);
            return {.suggestions = std::move(result.value.suggestions),
                    .rawResponseText = std::move(result.value.rawResponseText),
                    .presetFieldValues = std::move(result.value.fieldValuesByFieldName),
                    .usedCombinedVision = true};
        } catch (const std::exception& error) {
            row.line("WARNING: Preset-category combined vision failed: " + row.sanitized(error.what()));
            row.line("WARNING: Falling back to standard item identification for this group.");
        }
    }
    LLMOperationResult<std::string> result = runStandardIdentification(row, trail);
    RowIdentification identification;
    identification.suggestions = row.dependencies.extractSuggestions
                                     ? row.dependencies.extractSuggestions(result.value)
                                     : ItemRunSuggestions{};
    identification.rawResponseText = std::move(result.value);
    return identification;
}

/// The answer's texts with unbacked claims cut, the variant resolved, and
/// the identifiers and terms the first pricing searches with; starts the trace.
RowItem cleanIdentification(const Request& request, ItemRunSuggestions suggestions,
                            std::vector<std::string>& decisionTrace)
{
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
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
    const ProductVariant variant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant,
        {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
         suggestions.ebayCatalogSearchTerm, suggestions.notes, request.note},
        "");
    RowItem item{.suggestions = std::move(suggestions)};
    item.setProductVariant(variant);
    item.initialIsPart = item.isPart;
    if (item.isPart) {
        item.suggestions.ebaySearchTerm = rowPartSearchTerm(item.suggestions.ebaySearchTerm);
        item.suggestions.ebayCatalogSearchTerm.clear();
    }
    const ItemRunSuggestions& cleaned = item.suggestions;
    item.effectiveSearchTerm = cleaned.ebaySearchTerm.empty() ? cleaned.itemName : cleaned.ebaySearchTerm;
    item.detectedIdentifierType = item.isPart ? std::string() : text::trimmed(cleaned.identifierType);
    item.detectedIdentifierValue = item.isPart ? std::string() : text::trimmed(cleaned.identifierValue);
    item.fallbackPrice = text::trimmed(cleaned.fallbackShippingIncludedPrice);

    decisionTrace = {
        "identifier_type=" + rowValueOrNone(item.detectedIdentifierType, "none"),
        "identifier_value=" + rowValueOrNone(item.detectedIdentifierValue, "none"),
        "search_term=" + rowValueOrNone(item.effectiveSearchTerm, "none"),
        "catalog_term=" + rowValueOrNone(text::trimmed(cleaned.ebayCatalogSearchTerm), "none"),
        "llm_fallback_shipping_price=" + rowValueOrNone(item.fallbackPrice, "none"),
    };
    return item;
}

// ---------------------------------------------------------------------------
// The first market pricing

/// The first lookup's search. A preset trading-card category prices graded
/// and ungraded cards apart from the first lookup on.
EbayBrowseSearchConfiguration initialBrowseConfiguration(const RowRun& row, const RowItem& item,
                                                         const std::map<std::string, std::string>& presetFieldValues,
                                                         std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    EbayBrowseSearchConfiguration browse = request.browseSearchConfiguration;
    if (!request.fixedRunCategoryOption || !request.presetCategoryFieldResolution) return browse;
    const EbayResolvedCategoryPolicy policy = presetCategoryPolicy(request, row.dependencies);
    if (policy.conditionStrategy != EbayCategoryConditionStrategy::tradingCardGradedUngraded) return browse;
    std::map<std::string, std::string> values = presetFieldValues;
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) values[name] = value;
    const ItemRunSuggestions& suggestions = item.suggestions;
    const EbayListingProjection projection = EbayListingProjectionCoordinator::makeProjection(
        policy, {.fieldValuesByName = std::move(values),
                 .conditionMetadata = request.presetCategoryFieldResolution->conditionMetadata,
                 .conditionHint = "",
                 .itemNameFallback = suggestions.itemName,
                 .titleFallback = suggestions.ebayTitleSuggestion,
                 .searchTermFallback = suggestions.ebaySearchTerm,
                 .catalogSearchTermFallback = suggestions.ebayCatalogSearchTerm,
                 .titleCharacterLimit = 80});
    browse.additionalFilters = mergingBrowseFilters(request.browseSearchConfiguration.additionalFilters,
                                                    projection.browseFilters);
    std::vector<std::string> categoryIDs = request.browseSearchConfiguration.categoryIDs;
    categoryIDs.push_back(request.fixedRunCategoryOption->categoryID);
    browse.categoryIDs = uniqueCaseInsensitiveStrings(categoryIDs);
    decisionTrace.push_back("initial_market_product_variant=" + std::string(rawValue(projection.productVariant)));
    if (!projection.browseFilters.empty()) {
        decisionTrace.push_back("initial_market_variant_filters=" + text::join(projection.browseFilters, "|"));
    }
    return browse;
}

RowPricing priceRowInitially(const RowRun& row, const RowItem& item, EbayBrowseSearchConfiguration browse,
                             std::vector<std::string>& decisionTrace)
{
    const ItemRunSuggestions& suggestions = item.suggestions;
    const auto pricingRequest = DraftBuilderMarketPricingCoordinator::Request::make(
        {.searchTerm = item.effectiveSearchTerm,
         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .targetTitleSuggestion = suggestions.ebayTitleSuggestion,
         .targetItemName = suggestions.itemName,
         .targetIdentifier = item.detectedIdentifierValue,
         .targetIdentifierType = item.detectedIdentifierType,
         .modelConfidenceHint = suggestions.confidence,
         .fallbackShippingIncludedPrice = item.fallbackPrice,
         .browseSearchConfiguration = browse,
         .stopRequested = row.request.stopRequested,
         .initialDecisionTraceParts = decisionTrace,
         .minimumComparableCountForMarketPrice = 5});
    RowPricing pricing{.initialBrowseConfiguration = std::move(browse)};
    if (row.dependencies.resolveMarketPricing) {
        pricing.market = row.dependencies.resolveMarketPricing(pricingRequest, row.request.pricingConfiguration,
                                                               row.closures);
    }
    decisionTrace = pricing.market.ebayDecisionTraceParts;
    pricing.resolvedEPID = pricing.market.ebayResolvedEPID;
    pricing.epidLookupSource = pricing.market.ebayEPIDLookupSource;
    return pricing;
}

// ---------------------------------------------------------------------------
// Category, its fields and its policy

RowCategory selectRowCategory(const RowRun& row, const RowItem& item, const RowPricing& pricing, RowTrail& trail)
{
    const Request& request = row.request;
    const RowCategoryStage::Request selection{.suggestions = item.suggestions,
                                              .marketSnapshot = pricing.market.marketSnapshotForCategorySelection,
                                              .availableCategories = rowCategoryIndex(request),
                                              .additionalContextInstructions = request.additionalContextInstructions,
                                              .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                                              .fixedCategoryOption = request.fixedRunCategoryOption,
                                              .stopRequested = request.stopRequested,
                                              .initialDecisionTraceParts = trail.decisionTrace,
                                              .ebayConfiguration = rowCategoryEbayConfiguration(request),
                                              .imageFileURLs = row.photos.imageURLs,
                                              .categoryRecommendationContext = {},
                                              .now = row.startedAt};
    if (!row.dependencies.resolveCategorySelection) return {};
    const RowCategoryStage::Response response = row.dependencies.resolveCategorySelection(
        selection, row.configuration, row.closures);
    trail.decisionTrace = response.ebayDecisionTraceParts;
    if (response.usageSummary) LLMUsageAggregationCoordinator::merge(*response.usageSummary, trail.usage);
    return {.path = response.ebayCategoryPath,
            .id = response.ebayCategoryID,
            .confidence = response.ebayCategoryConfidence,
            .note = response.ebayCategorySelectionNote,
            .error = response.ebayCategorySelectionError,
            .mappingReferenceID = response.ebayMappingReferenceID,
            .recommendationContext = response.categoryRecommendationContext};
}

/// The category's field requirements, then its listing policy.
RowCategoryFields resolveRequirementsAndPolicy(const RowRun& row, const RowCategory& category,
                                               SharedCategoryFieldCatalog& catalog,
                                               std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    RowCategoryFields fields;
    if (!category.path.empty() && row.dependencies.resolveCategoryFieldRequirements) {
        if (!catalog) catalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>();
        const RowRequirementsStage::Response response = row.dependencies.resolveCategoryFieldRequirements(
            {.categoryPath = category.path,
             .categoryID = category.id,
             .fixedRunCategoryOption = request.fixedRunCategoryOption,
             .presetCategoryFieldResolution = request.presetCategoryFieldResolution,
             .stopRequested = request.stopRequested},
            request.categoryFieldRequirementsConfiguration, *catalog, row.closures);
        fields.requiredFields = response.ebayCategoryRequiredFields;
        fields.recommendedFields = response.ebayCategoryRecommendedFields;
        fields.optionalFields = response.ebayCategoryOptionalFields;
        fields.fieldSource = response.ebayCategoryFieldSource;
        fields.requiredFieldNames = response.ebayCategoryRequiredFieldNames;
        fields.recommendedFieldNames = response.ebayCategoryRecommendedFieldNames;
        fields.optionalFieldNames = response.ebayCategoryOptionalFieldNames;
        fields.fieldMetadata = response.ebayCategoryFieldMetadata;
        fields.conditionMetadata = response.ebayCategoryConditionMetadata;
        fields.categoryTreeMismatch = response.categoryTreeMismatch;
        if (!fields.fieldSource.empty()) decisionTrace.push_back("category_fields=" + fields.fieldSource);
    }
    if (category.id.empty() && category.path.empty()) return fields;
    fields.policy = EbayCategoryPolicyCoordinator::resolvePolicy(
        rowPolicyLibrary(row.dependencies).document,
        {.marketplaceID = request.marketplaceID,
         .categoryTreeID = request.categoryFieldRequirementsConfiguration.storedEbayCategoryTreeID,
         .categoryID = category.id,
         .categoryPath = category.path,
         .fieldMetadata = fields.fieldMetadata});
    const std::string archetype(rawValue(fields.policy->archetype));
    decisionTrace.push_back("category_policy=" + archetype);
    row.line("eBay Category Policy: " + archetype + " (" + text::join(fields.policy->templateIDs, ", ") + ")");
    return fields;
}

/// eBay rejected the stored tree for the category: one move to the next
/// supported category, never for a fixed run category.
void rollBackTreeMismatch(const RowRun& row, const RowItem& item, RowCategory& category, RowCategoryFields& fields,
                          SharedCategoryFieldCatalog& catalog, std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    if (request.fixedRunCategoryOption || !fields.categoryTreeMismatch) return;
    const SharedCategoryIndex index = rowCategoryIndex(request);
    const std::optional<EbayCategoryOption> fallback = RowCategoryStage::fallbackCategoryAfterTreeMismatch(
        {.currentCategoryID = category.id,
         .currentCategoryPath = category.path,
         .suggestions = item.suggestions,
         .availableCategories = *index,
         .recommendationContext = category.recommendationContext,
         .additionalContextInstructions = request.additionalContextInstructions,
         .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName});
    if (!fallback || text::equalsCaseInsensitive(fallback->categoryID, category.id)) return;
    const std::string oldID = category.id;
    category.path = fallback->categoryPath;
    category.id = fallback->categoryID;
    decisionTrace.push_back("category_tree_rollback=" + oldID + "->" + category.id);
    row.line("eBay Category Rollback: category " + oldID + " did not belong to the active category tree; selected " +
             category.path + ".");
    fields = resolveRequirementsAndPolicy(row, category, catalog, decisionTrace);
    category.confidence = confidenceWord(RowConfidence::medium);
    category.note = "eBay rejected the previous category tree, so the next supported Taxonomy category was selected.";
    category.mappingReferenceID.clear();
}

// ---------------------------------------------------------------------------
// The item's exact identity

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
PartIdentityFindings calibratePartIdentity(const RowRun& row, ProductVariant variant, bool hasExternalCorroboration,
                                           RowItem& item)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = item.suggestions;
    const Identity::PartIdentityEvidence evidence{
        .productVariant = std::string(rawValue(variant)),
        .detectedIdentifierType = item.detectedIdentifierType,
        .detectedIdentifierValue = item.detectedIdentifierValue,
        .hasExternalIdentityCorroboration = hasExternalCorroboration,
        .sellerProvidedFieldValuesByName = row.request.knownFieldValuesByFieldName};
    const std::string calibrated = Identity::calibratedPartIdentityConfidence(suggestions.confidence, evidence);
    PartIdentityFindings findings;
    findings.corroborationMissing = Identity::isUncorroboratedPartIdentity(evidence);
    if (findings.corroborationMissing) {
        row.line("Identification Corroboration: exact part identity has no external match or seller-provided "
                 "confirmation.");
    }
    findings.confidenceLowered = !text::equalsCaseInsensitive(calibrated, text::trimmed(suggestions.confidence));
    if (findings.confidenceLowered) {
        suggestions.confidence = calibrated;
        row.line("Identification Confidence: lowered to Medium because the exact part identity had no external match; "
                 "the specific identity was preserved.");
    }
    return findings;
}

/// A loose part is not sold under the whole product's identifiers: they, the
/// product id and the catalog search go, and the search names it as a
/// replacement part.
void dropExactIdentity(RowItem& item, std::string& resolvedEPID)
{
    item.detectedIdentifierType.clear();
    item.detectedIdentifierValue.clear();
    resolvedEPID.clear();
    item.suggestions.ebayCatalogSearchTerm.clear();
    item.suggestions.ebaySearchTerm = rowPartSearchTerm(item.suggestions.ebaySearchTerm);
}

/// Reconciles the product variant with the category and decides whether a
/// part's exact identity is corroborated by anything beyond the model.
RowIdentityChecks reconcileProductVariant(const RowRun& row, const RowCategory& category, RowItem& item,
                                          RowPricing& pricing, std::vector<std::string>& decisionTrace)
{
    const ItemRunSuggestions& suggestions = item.suggestions;
    const ProductVariant variant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant,
        {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
         suggestions.ebayCatalogSearchTerm, suggestions.notes, row.request.note},
        category.path);
    if (variant != item.productVariant) {
        decisionTrace.push_back("product_variant_reconciled=" + std::string(rawValue(variant)));
    }
    item.setProductVariant(variant);

    const RowMarketPricingResponse& initial = pricing.market;
    RowIdentityChecks checks;
    checks.hasExternalCorroboration = (initial.ebayAnalyzedListingCount && *initial.ebayAnalyzedListingCount >= 2) ||
                                      (!text::isBlank(initial.ebayMatchedItemID) &&
                                       text::equalsCaseInsensitive(initial.ebayItemIDMatchConfidence, "high"));
    const PartIdentityFindings findings = calibratePartIdentity(row, variant, checks.hasExternalCorroboration, item);
    checks.corroborationMissing = findings.corroborationMissing;
    if (checks.corroborationMissing) {
        decisionTrace.push_back("identity_corroboration=not_found");
        checks.corroborationMissingTraced = true;
    }
    checks.confidenceLowered = findings.confidenceLowered;
    if (checks.confidenceLowered) {
        decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
        checks.confidenceLoweredTraced = true;
    }
    if (item.isPart) {
        dropExactIdentity(item, pricing.resolvedEPID);
        pricing.epidLookupSource.clear();
    } else {
        pricing.epidLookupSource = initial.ebayEPIDLookupSource;
    }
    return checks;
}

// ---------------------------------------------------------------------------
// Field values and their guards

RowFieldValues resolveRowFieldValues(const RowRun& row, const RowIdentification& identification,
                                     const RowItem& item, const RowCategory& category,
                                     const RowCategoryFields& fields, const RowPricing& pricing,
                                     const std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    const Dependencies& dependencies = row.dependencies;
    if (!dependencies.resolveFieldValueResolution) {
        RowFieldValues unresolved;
        unresolved.ebayDecisionTraceParts = decisionTrace;
        unresolved.trustedResolvedEPID = pricing.resolvedEPID;
        return unresolved;
    }
    const ItemRunSuggestions& suggestions = item.suggestions;
    const auto& snapshot = pricing.market.marketSnapshotForCategorySelection;
    const bool snapshotUsable = snapshot && !item.isPart;
    const std::string policyPrompt = fields.policy ? rowPolicyPrompt(*fields.policy, dependencies) : std::string();
    const RowFieldValuesStage::Request fieldRequest{
        .initialDecisionTraceParts = decisionTrace,
        .requiredFieldNames = fields.requiredFieldNames,
        .recommendedFieldNames = fields.recommendedFieldNames,
        .optionalFieldNames = fields.optionalFieldNames,
        .categoryFieldMetadata = fields.fieldMetadata,
        .conditionMetadata = fields.conditionMetadata,
        .categoryID = category.id,
        .categoryPath = category.path,
        .marketSnapshotCatalogFieldValuesByFieldName =
            snapshotUsable ? snapshot->catalogFieldValuesByFieldName : std::map<std::string, std::string>{},
        .marketSnapshotCatalogFieldSource = snapshotUsable ? snapshot->catalogFieldValuesSource : std::string(),
        .resolvedEPID = item.isPart ? std::string() : pricing.resolvedEPID,
        .dominantCondition = pricing.market.ebayDominantCondition,
        .detectedIdentifierType = item.detectedIdentifierType,
        .detectedIdentifierValue = item.detectedIdentifierValue,
        .legacyUPCValue = suggestions.upc,
        .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
        .presetCombinedFieldValuesByName = identification.presetFieldValues,
        .usedPresetCategoryCombinedVision = identification.usedCombinedVision,
        .fieldFillImageURLs = row.photos.imageURLs,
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
    return dependencies.resolveFieldValueResolution(fieldRequest, row.configuration,
                                                    request.fieldValueEbayConfiguration, row.closures);
}

/// The row's states a parts category replaces when the final evidence shows
/// a loose part.
struct RowRevalidation {
    RowItem& item;
    RowCategory& category;
    RowCategoryFields& fields;
    RowIdentityChecks& checks;
    RowPricing& pricing;
    SharedCategoryFieldCatalog& catalog;
    RowTrail& trail;
};

/// The final evidence shows a loose part that no earlier stage flagged: the
/// row is relabelled and moved to the closest parts category when there is
/// one, and its field values are resolved again there.
RowFieldFindings revalidatePartsCategory(const RowRun& row, const RowIdentification& identification,
                                         RowFieldValues first, const RowRevalidation& states)
{
    const Request& request = row.request;
    RowItem& item = states.item;
    RowCategory& category = states.category;
    ItemRunSuggestions& suggestions = item.suggestions;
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
        suggestions.productVariant, evidence, category.path);
    if (finalVariant != ProductVariant::parts || item.isPart || request.fixedRunCategoryOption) {
        return {.values = std::move(first)};
    }

    item.setProductVariant(ProductVariant::parts);
    const PartIdentityFindings findings = calibratePartIdentity(row, ProductVariant::parts,
                                                                states.checks.hasExternalCorroboration, item);
    if (findings.corroborationMissing) states.checks.corroborationMissing = true;
    if (findings.confidenceLowered) states.checks.confidenceLowered = true;
    dropExactIdentity(item, states.pricing.resolvedEPID);

    std::map<std::string, std::string> known = request.knownFieldValuesByFieldName;
    for (const auto& [name, value] : first.ebayCategoryFieldValuesByName) known[name] = value;
    const SharedCategoryIndex index = rowCategoryIndex(request);
    const std::optional<EbayCategoryOption> candidate = RowCategoryStage::semanticallySupportedPartsCategory(
        {.currentCategoryID = category.id,
         .currentCategoryPath = category.path,
         .suggestions = suggestions,
         .availableCategories = *index,
         .additionalContextInstructions = request.additionalContextInstructions,
         .knownFieldValuesByFieldName = known,
         .preferredCategoryPaths = category.recommendationContext.partsCategoryAnchorPaths()});
    if (!candidate || text::equalsCaseInsensitive(candidate->categoryID, category.id)) {
        row.line("WARNING: Final item evidence indicates a part, but no matching parts category was available.");
        return {.values = std::move(first), .partsCategoryUnavailable = true};
    }
    RowTrail& trail = states.trail;
    mergeRowUsage(trail, first.usageSummary);
    RowFieldFindings findingsAfterMove{
        .earlierIdentityReviewRequired = first.identityReview == RowFieldValuesStage::IdentityReview::required,
        .earlierCompatibilityClaimsRemoved = first.compatibilityClaimsRemoved,
        .earlierAttention = RowAttention::of(first)};
    category.path = candidate->categoryPath;
    category.id = candidate->categoryID;
    trail.decisionTrace = first.ebayDecisionTraceParts;
    trail.decisionTrace.push_back("category_revalidation=parts_semantics:" + category.id);
    row.line("eBay Category Revalidation: final part/component evidence selected " + category.path);
    states.fields = resolveRequirementsAndPolicy(row, category, states.catalog, trail.decisionTrace);
    findingsAfterMove.values = resolveRowFieldValues(row, identification, item, category, states.fields,
                                                     states.pricing, trail.decisionTrace);
    category.confidence = confidenceWord(RowConfidence::medium);
    category.note =
        "Final item evidence identifies a loose part or component, so the closest related parts category was selected.";
    states.pricing.epidLookupSource.clear();
    return findingsAfterMove;
}

/// The guards on the field values the row keeps. Without a category policy
/// the row goes from here to the final guards.
RowListing applyGuardBlock(const RowRun& row, const RowFieldFindings& findings, const RowIdentityChecks& checks,
                           RowItem& item, RowPricing& pricing, RowTrail& trail)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = item.suggestions;
    const RowFieldValues& fieldValues = findings.values;
    std::vector<std::string>& decisionTrace = trail.decisionTrace;
    decisionTrace = fieldValues.ebayDecisionTraceParts;
    if (findings.partsCategoryUnavailable) {
        decisionTrace.push_back("category_revalidation=parts_category_unavailable");
    }
    pricing.resolvedEPID = fieldValues.trustedResolvedEPID;
    if (pricing.resolvedEPID.empty() || findings.partsCategoryUnavailable) pricing.epidLookupSource.clear();
    mergeRowUsage(trail, fieldValues.usageSummary);
    RowListing listing{.description = fieldValues.ebayListingDescription};
    listing.identityReviewRequired = findings.earlierIdentityReviewRequired ||
                                     fieldValues.identityReview == RowFieldValuesStage::IdentityReview::required;
    listing.compatibilityClaimsRemoved = findings.earlierCompatibilityClaimsRemoved ||
                                         fieldValues.compatibilityClaimsRemoved;
    if (checks.corroborationMissing && !checks.corroborationMissingTraced) {
        decisionTrace.push_back("identity_corroboration=not_found");
    }
    if (checks.confidenceLowered && !checks.confidenceLoweredTraced) {
        decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
    }
    if (listing.compatibilityClaimsRemoved) {
        listing.description = Identity::removingUnsupportedCompatibilityClaims(listing.description);
    }
    if (!listing.identityReviewRequired) return listing;

    const std::vector<std::string>& unverified = fieldValues.unverifiedIdentityValues;
    const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
    if (item.isPart) {
        std::vector<std::string> sourceParts{suggestions.itemName, suggestions.ebayTitleSuggestion,
                                             suggestions.ebaySearchTerm, listing.description};
        sourceParts.insert(sourceParts.end(), pairs.begin(), pairs.end());
        const std::string identity = Identity::genericizedPartIdentity(text::join(sourceParts, "\n"), unverified);
        suggestions.itemName = identity;
        suggestions.ebayTitleSuggestion = identity;
        suggestions.ebaySearchTerm = identity;
        suggestions.ebayCatalogSearchTerm.clear();
        suggestions.confidence = confidenceWord(RowConfidence::low);
        decisionTrace.push_back("identity_text_guard=generic_part");
        listing.genericPartIdentity = identity;
        listing.description = Identity::genericizedPartDescription(listing.description, unverified);
    } else {
        for (std::string* value : {&suggestions.itemName, &suggestions.ebayTitleSuggestion, &suggestions.ebaySearchTerm,
                                   &suggestions.ebayCatalogSearchTerm}) {
            *value = Identity::redactingUnverifiedValues(*value, unverified);
        }
        listing.description = Identity::redactingUnverifiedValues(listing.description, unverified);
    }
    std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                      suggestions.notes};
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    listing.description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
        listing.description, fieldValues.ebayConditionGuess, row.request.note,
        row.request.additionalContextInstructions, text::join(evidence, " "));
    suggestions.notes = mergedInstructions(
        {suggestions.notes, "Identity needs seller verification; unverified exact item specifics were left blank."});
    return listing;
}

// ---------------------------------------------------------------------------
// The category-aware listing

/// The category's item specifics projected into the listing texts; the
/// projection's texts are adopted at once.
RowProjection applyListingProjection(const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                                     const RowPricing& pricing, RowItem& item)
{
    ItemRunSuggestions& suggestions = item.suggestions;
    const std::string conditionHint = !fieldValues.ebayConditionGuess.empty() ? fieldValues.ebayConditionGuess
                                                                              : pricing.market.ebayDominantCondition;
    RowProjection projected;
    projected.projection = EbayListingProjectionCoordinator::makeProjection(
        *fields.policy, {.fieldValuesByName = fieldValues.ebayCategoryFieldValuesByName,
                         .conditionMetadata = fields.conditionMetadata,
                         .conditionHint = conditionHint,
                         .itemNameFallback = suggestions.itemName,
                         .titleFallback = suggestions.ebayTitleSuggestion,
                         .searchTermFallback = suggestions.ebaySearchTerm,
                         .catalogSearchTermFallback = suggestions.ebayCatalogSearchTerm,
                         .titleCharacterLimit = 80});
    projected.preProjectionTitle = suggestions.ebayTitleSuggestion;
    projected.preProjectionSearchTerm = suggestions.ebaySearchTerm;
    projected.preProjectionCatalogSearchTerm = suggestions.ebayCatalogSearchTerm;
    const EbayListingProjection& projection = projected.projection;
    if (!projection.title.empty()) suggestions.ebayTitleSuggestion = projection.title;
    if (!projection.searchTerm.empty()) suggestions.ebaySearchTerm = projection.searchTerm;
    if (!projection.catalogSearchTerm.empty()) suggestions.ebayCatalogSearchTerm = projection.catalogSearchTerm;
    return projected;
}

/// The category-aware title, search terms and description; each proposed text
/// is taken only when it passes its quality check.
void refineListingText(const RowRun& row, const RowCategory& category, const RowCategoryFields& fields,
                       const RowFieldValues& fieldValues, RowItem& item, RowListing& listing, RowTrail& trail)
{
    const Request& request = row.request;
    if (request.stopRequested) {
        trail.decisionTrace.push_back("listing_text_refinement=skipped_stop_requested");
        return;
    }
    ItemRunSuggestions& suggestions = item.suggestions;
    row.modelCallStarted();
    LLMOperationResult<EbayListingTextRefinement> answer;
    try {
        if (!row.dependencies.refineListingTextUsingSelectedLLM) {
            throw std::runtime_error("Listing text refinement is unavailable.");
        }
        answer = row.dependencies.refineListingTextUsingSelectedLLM(
            {.configuration = row.configuration,
             .categoryPath = category.path,
             .categoryID = category.id,
             .categoryPolicyMarkdown = rowPolicyPrompt(*fields.policy, row.dependencies),
             .itemName = suggestions.itemName,
             .currentTitle = suggestions.ebayTitleSuggestion,
             .currentSearchTerm = suggestions.ebaySearchTerm,
             .currentCatalogSearchTerm = suggestions.ebayCatalogSearchTerm,
             .currentDescription = listing.description,
             .descriptionInstructions = request.additionalContextInstructions,
             .fieldValuesByName = fieldValues.ebayCategoryFieldValuesByName});
    } catch (const std::exception& error) {
        row.modelCallFailed(error);
        trail.decisionTrace.push_back("listing_text_refinement=failed_retained_initial");
        row.line("WARNING: Category-aware listing text refinement failed; retained initial text: " +
                 row.sanitized(error.what()));
        return;
    }
    recordRowUsage(trail, answer.usage, LLMUsageStage::listingTextRefinement, row);
    row.modelCallSucceeded();
    const EbayListingTextQualityCoordinator::Resolution resolution = EbayListingTextQualityCoordinator::resolve(
        {.proposed = answer.value,
         .itemName = suggestions.itemName,
         .currentTitle = suggestions.ebayTitleSuggestion,
         .currentSearchTerm = suggestions.ebaySearchTerm,
         .currentCatalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .currentDescription = listing.description,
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
    trail.decisionTrace.push_back(std::string("listing_text_refinement=title:") + outcome(resolution.acceptedTitle) +
                                  ",search:" + outcome(resolution.acceptedSearchTerm) +
                                  ",catalog:" + outcome(resolution.acceptedCatalogSearchTerm) +
                                  ",description:" + outcome(resolution.acceptedDescription));
    for (const std::string& reason : resolution.rejectionReasons) row.line("WARNING: Category-aware " + reason + ".");
    listing.description = description;
}

/// After the text refinement: part wording, the pricing condition and the
/// filters the refined market search applies.
void adoptListingProjection(const RowRun& row, const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                            RowItem& item, RowProjection& projected, std::vector<std::string>& decisionTrace)
{
    ItemRunSuggestions& suggestions = item.suggestions;
    const EbayListingProjection& projection = projected.projection;
    if (item.isPart) {
        item.setProductVariant(ProductVariant::parts);
        suggestions.ebayCatalogSearchTerm.clear();
        suggestions.ebaySearchTerm = rowPartSearchTerm(suggestions.ebaySearchTerm);
    }
    // The refined search prices a part as a part, anything else as the
    // projection settled it (graded, ungraded or standard).
    const std::string variant = item.isPart ? std::string(rawValue(ProductVariant::parts))
                                            : std::string(rawValue(projection.productVariant));
    const EbayPricingConditionCoordinator::Plan plan = EbayPricingConditionCoordinator::resolve(
        fieldValues.ebayConditionGuess, variant, fields.conditionMetadata);
    projected.exactConditionFilter = plan.exactFilter;
    projected.compatibleConditionFilter = plan.compatibleFilter;
    projected.marketVariantFilters = mergingBrowseFilters(
        projection.browseFilters,
        plan.exactFilter.empty() ? std::vector<std::string>{} : std::vector<std::string>{plan.exactFilter});
    decisionTrace.push_back("product_variant=" + variant);
    if (!plan.exactFilter.empty()) {
        decisionTrace.push_back(
            "pricing_condition=" + text::replacingAll(text::replacingAll(plan.selectedCondition, "|", "/"), ";", ","));
        decisionTrace.push_back("pricing_condition_filter=" + plan.exactFilter);
        row.line("eBay Pricing Condition: " + plan.selectedCondition);
        row.line("eBay Pricing Condition Filter: " + plan.exactFilter);
    }
    if (!projection.usedFieldNames.empty()) {
        decisionTrace.push_back("listing_projection_fields=" + text::join(projection.usedFieldNames, "|"));
    }
    row.line("eBay Product Variant: " + std::string(rawValue(projection.productVariant)));
    row.line("Category-Aware Title: " + suggestions.ebayTitleSuggestion);
    row.line("Category-Aware Search Term: " + suggestions.ebaySearchTerm);
    for (const std::string& warning : projection.warnings) row.line("WARNING: " + warning);
    if (!text::equalsCaseInsensitive(suggestions.ebayTitleSuggestion, projected.preProjectionTitle)) {
        decisionTrace.push_back("listing_title_refined=true");
    }
}

/// The refined market search with the row's final category, terms and
/// filters; the row keeps the stronger pricing.
void refineRowMarketPricing(const RowRun& row, const RowItem& item, const RowCategory& category,
                            const RowProjection& projected, const RowFieldValues& fieldValues, RowPricing& pricing,
                            std::vector<std::string>& decisionTrace)
{
    MarketRefinementState refined{.market = pricing.market,
                                  .resolvedEPID = pricing.resolvedEPID,
                                  .epidLookupSource = pricing.epidLookupSource,
                                  .decisionTrace = decisionTrace};
    const ItemRunSuggestions& suggestions = item.suggestions;
    refineMarketPricing(row.request,
                        {.initialPricing = pricing.market,
                         .initialBrowseConfiguration = pricing.initialBrowseConfiguration,
                         .initialIsPart = item.initialIsPart,
                         .isPart = item.isPart,
                         .searchTerm = suggestions.ebaySearchTerm,
                         .catalogSearchTerm = suggestions.ebayCatalogSearchTerm,
                         .title = suggestions.ebayTitleSuggestion,
                         .preProjectionSearchTerm = projected.preProjectionSearchTerm,
                         .preProjectionCatalogSearchTerm = projected.preProjectionCatalogSearchTerm,
                         .preProjectionTitle = projected.preProjectionTitle,
                         .itemName = suggestions.itemName,
                         .confidence = suggestions.confidence,
                         .detectedIdentifierValue = item.detectedIdentifierValue,
                         .detectedIdentifierType = item.detectedIdentifierType,
                         .fallbackPrice = item.fallbackPrice,
                         .categoryID = category.id,
                         .exactFilter = projected.exactConditionFilter,
                         .compatibleFilter = projected.compatibleConditionFilter,
                         .marketVariantFilters = projected.marketVariantFilters,
                         .trustedEPID = fieldValues.trustedResolvedEPID},
                        row.dependencies, row.closures, refined);
    pricing.market = std::move(refined.market);
    pricing.resolvedEPID = std::move(refined.resolvedEPID);
    pricing.epidLookupSource = std::move(refined.epidLookupSource);
    decisionTrace = std::move(refined.decisionTrace);
}

// ---------------------------------------------------------------------------
// The row's end

/// The last guards over the texts the row keeps: unsupported compatibility
/// claims, an unconfirmed identity, unvalidated measurements, the title and
/// the search term.
void applyFinalGuards(const RowRun& row, const RowFieldValues& fieldValues, RowItem& item, RowListing& listing,
                      std::vector<std::string>& decisionTrace)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    const Request& request = row.request;
    ItemRunSuggestions& suggestions = item.suggestions;
    if (listing.compatibilityClaimsRemoved) {
        listing.description = Identity::removingUnsupportedCompatibilityClaims(listing.description);
        decisionTrace.push_back("final_compatibility_guard=applied");
    }
    if (listing.identityReviewRequired) {
        const std::vector<std::string>& unverified = fieldValues.unverifiedIdentityValues;
        if (item.isPart) {
            const std::string identity =
                !listing.genericPartIdentity.empty()
                    ? listing.genericPartIdentity
                    : Identity::genericizedPartIdentity(
                          mergedInstructions({suggestions.itemName, suggestions.ebayTitleSuggestion}), unverified);
            suggestions.itemName = identity;
            suggestions.ebayTitleSuggestion = identity;
            suggestions.ebaySearchTerm = identity;
            suggestions.ebayCatalogSearchTerm.clear();
            suggestions.confidence = confidenceWord(RowConfidence::low);
            listing.description = Identity::genericizedPartDescription(listing.description, unverified);
        } else {
            for (std::string* value : {&suggestions.itemName, &suggestions.ebayTitleSuggestion,
                                       &suggestions.ebaySearchTerm, &suggestions.ebayCatalogSearchTerm}) {
                *value = Identity::redactingUnverifiedValues(*value, unverified);
            }
            listing.description = Identity::redactingUnverifiedValues(listing.description, unverified);
        }
        std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion,
                                          suggestions.ebaySearchTerm, suggestions.notes};
        const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
        evidence.insert(evidence.end(), pairs.begin(), pairs.end());
        listing.description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
            listing.description, fieldValues.ebayConditionGuess, request.note, request.additionalContextInstructions,
            text::join(evidence, " "));
        decisionTrace.push_back("final_identity_guard=applied");
    }

    const std::optional<std::string> sentence = ListingMeasurementEvidenceCoordinator::validatedMeasurementSentence(
        suggestions.visibleMeasurement, suggestions.measurementConfidence);
    std::vector<std::string> knownValues;
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) knownValues.push_back(value);
    const bool hasReading = !text::isBlank(suggestions.visibleMeasurement);
    listing.description = ListingMeasurementEvidenceCoordinator::sanitizedDescription(
        {.description = listing.description,
         .measurementSentence = sentence,
         .sellerEvidenceText = mergedInstructions({request.note, text::join(knownValues, " ")}),
         .rejectUnvalidatedMeasurements = hasReading});
    if (sentence) {
        decisionTrace.push_back("visible_measurement=accepted");
        row.line("Visible Measurement: " + *sentence);
    } else if (hasReading) {
        decisionTrace.push_back("visible_measurement=rejected_uncertain");
        row.line("Visible Measurement: ignored because the ruler or tape reading was not medium or high confidence.");
    }

    suggestions.ebayTitleSuggestion = EbayListingTextQualityCoordinator::sanitizedTitle(suggestions.ebayTitleSuggestion,
                                                                                        suggestions.itemName);
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(
        suggestions.ebaySearchTerm, suggestions.itemName, suggestions.ebayCatalogSearchTerm);
}

/// Everything a finished row's result is written from.
struct RowOutcome {
    const RowIdentification& identification;
    const RowItem& item;
    const RowPricing& pricing;
    const RowCategory& category;
    const RowCategoryFields& fields;
    const RowFieldFindings& findings;
    const RowListing& listing;
    const RowTrail& trail;
    const SharedCategoryFieldCatalog& catalog;
};

Response finishedRow(const RowRun& row, const RowOutcome& outcome)
{
    const Request& request = row.request;
    const ItemRunSuggestions& suggestions = outcome.item.suggestions;
    const RowFieldValues& fieldValues = outcome.findings.values;
    const RowCategory& category = outcome.category;
    const RowCategoryFields& fields = outcome.fields;
    const RowMarketPricingResponse& market = outcome.pricing.market;
    const std::string& description = outcome.listing.description;
    const std::string& rawResponseText = outcome.identification.rawResponseText;
    const std::string traceText = text::join(outcome.trail.decisionTrace, " -> ");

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
            .extractedIdentifierType = outcome.item.detectedIdentifierType,
            .extractedIdentifierValue = outcome.item.detectedIdentifierValue,
            .ebaySearchTermSuggestion = suggestions.ebaySearchTerm,
            .ebayCatalogSearchSuggestion = suggestions.ebayCatalogSearchTerm,
            .ebayTitleSuggestion = suggestions.ebayTitleSuggestion,
            .ebayListingDescription = description,
            .ebayCategoryPath = category.path,
            .ebayCategoryID = category.id,
            .ebayCategoryConfidence = category.confidence,
            .ebayCategorySelectionNote = category.note,
            .ebayCategorySelectionError = category.error,
            .ebayMappingReferenceID = category.mappingReferenceID,
            .ebayCategoryRequiredFields = fields.requiredFields,
            .ebayCategoryRecommendedFields = fields.recommendedFields,
            .ebayCategoryOptionalFields = fields.optionalFields,
            .ebayCatalogLockedFields = fieldValues.ebayCatalogLockedFields,
            .ebayCatalogFieldValuesJSON = fieldValues.ebayCatalogFieldValuesJSON,
            .ebayCategoryFieldValuesJSON = fieldValues.ebayCategoryFieldValuesJSON,
            .ebayConditionGuess = fieldValues.ebayConditionGuess,
            .conditionConfidence = fieldValues.conditionConfidence,
            .conditionEvidence = fieldValues.conditionEvidence,
            .ebayBrowseQuery = market.ebayBrowseQueryUsed,
            .ebayDecisionTrace = traceText,
            .rawResponse = rawResponseText,
            .runAt = row.now(),
            .imageCount = static_cast<int>(request.row.images.size()),
        },
        market);
    // The row's own EPID: a part drops it, and a refinement keeps it only when
    // the field values trusted the same product.
    result.ebayResolvedEPID = outcome.pricing.resolvedEPID;
    result.ebayEPIDLookupSource = outcome.pricing.epidLookupSource;

    if (row.closures.appendLog) {
        const auto optionalLine = [&](const char* label, const std::string& value) {
            if (!value.empty()) row.line(label + value);
        };
        row.line("Result: SUCCESS");
        row.line("Identified Item: " + suggestions.itemName);
        row.line("Extracted UPC: " + rowValueOrNone(suggestions.upc, "(none)"));
        row.line("Extracted Identifier Type: " + rowValueOrNone(outcome.item.detectedIdentifierType, "(none)"));
        row.line("Extracted Identifier Value: " + rowValueOrNone(outcome.item.detectedIdentifierValue, "(none)"));
        row.line("Decision Trace: " + traceText);
        row.line("eBay Search Term Suggestion: " + suggestions.ebaySearchTerm);
        row.line("eBay Catalog Search Suggestion: " + suggestions.ebayCatalogSearchTerm);
        row.line("eBay Title Suggestion: " + suggestions.ebayTitleSuggestion);
        optionalLine("eBay Listing Description: ", description);
        optionalLine("LLM Fallback Shipping-Included Price: ", outcome.item.fallbackPrice);
        row.line("eBay Category: " + rowValueOrNone(category.path, "(none)"));
        row.line("eBay Category ID: " + rowValueOrNone(category.id, "(none)"));
        optionalLine("eBay Category Confidence: ", category.confidence);
        optionalLine("eBay Category Note: ", category.note);
        optionalLine("eBay Category Error: ", category.error);
        optionalLine("eBay Category Required Fields (Display): ", fields.requiredFields);
        optionalLine("eBay Category Recommended Fields (Display): ", fields.recommendedFields);
        optionalLine("eBay Category Optional Fields (Display): ", fields.optionalFields);
        optionalLine("eBay Catalog Locked Fields: ", fieldValues.ebayCatalogLockedFields);
        optionalLine("eBay Condition Guess: ", fieldValues.ebayConditionGuess);
        optionalLine("eBay Category Field Values JSON: ", fieldValues.ebayCategoryFieldValuesJSON);
        optionalLine("Confidence: ", suggestions.confidence);
        optionalLine("Notes: ", suggestions.notes);
        row.line("Raw Response: " + rawResponseText);
    }
    const LLMUsageTotals& usage = outcome.trail.usage;
    RunRowLines::writeUsageSummary(row.closures, request.itemNumber, usage.totalsByStage);
    return {.rowResult = result,
            .queueStatus = RowQueueStatus::completed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .updatedCategoryFieldCatalog = outcome.catalog,
            .llmUsageTotalsByStage = usage.totalsByStage,
            .billableUsageRecords = usage.billableUsageRecords,
            .attention = outcome.findings.earlierAttention.merging(RowAttention::of(fieldValues))};
}

Response failedRow(const RowRun& row, const RowTrail& trail, const SharedCategoryFieldCatalog& catalog,
                   const std::exception& error)
{
    const Request& request = row.request;
    const std::string sanitizedError = row.sanitized(error.what());
    return {.rowResult = RunRowLines::failedResult({.row = request.row,
                                                    .itemNumber = request.itemNumber,
                                                    .runContext = request.runContext,
                                                    .sanitizedError = sanitizedError,
                                                    .decisionTrace = "run_failed:" + sanitizedError,
                                                    .runAt = row.now()},
                                                   trail.usage.totalsByStage, row.closures),
            .queueStatus = RowQueueStatus::failed,
            .startedAt = row.startedAt,
            .endedAt = row.now(),
            .updatedCategoryFieldCatalog = catalog,
            .llmUsageTotalsByStage = trail.usage.totalsByStage,
            .billableUsageRecords = trail.usage.billableUsageRecords,
            .failedOnExhaustedBalance = LLMProviderFailureCoordinator::isInsufficientBalanceError(error)};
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
    const Date startedAt = dependencies.now();
    RunRowLines::writeHeader(closures, request.row, request.itemNumber, request.note);
    SelectedPhotos photos;
    if (dependencies.selectedRunPhotos) photos = dependencies.selectedRunPhotos(request.row.images);
    if (dependencies.appendSelectedRunPhotoSummary) {
        dependencies.appendSelectedRunPhotoSummary(photos, [&closures](const std::string& line) { closures.line(line); });
    }
    const RowRun row{.request = request,
                     .configuration = configuration,
                     .dependencies = dependencies,
                     .closures = closures,
                     .startedAt = startedAt,
                     .photos = std::move(photos)};
    SharedCategoryFieldCatalog catalog = request.categoryFieldCatalog;
    RowTrail trail;

    RowIdentification identification;
    try {
        identification = identifyRowItem(row, trail);
    } catch (const std::exception& error) {
        return failedRow(row, trail, catalog, error);
    }
    RowItem item = cleanIdentification(request, std::move(identification.suggestions), trail.decisionTrace);
    RowPricing pricing = priceRowInitially(
        row, item, initialBrowseConfiguration(row, item, identification.presetFieldValues, trail.decisionTrace),
        trail.decisionTrace);
    RowCategory category = selectRowCategory(row, item, pricing, trail);
    RowCategoryFields fields = resolveRequirementsAndPolicy(row, category, catalog, trail.decisionTrace);
    rollBackTreeMismatch(row, item, category, fields, catalog, trail.decisionTrace);
    RowIdentityChecks checks = reconcileProductVariant(row, category, item, pricing, trail.decisionTrace);
    const RowFieldFindings findings = revalidatePartsCategory(
        row, identification,
        resolveRowFieldValues(row, identification, item, category, fields, pricing, trail.decisionTrace),
        {.item = item,
         .category = category,
         .fields = fields,
         .checks = checks,
         .pricing = pricing,
         .catalog = catalog,
         .trail = trail});
    RowListing listing = applyGuardBlock(row, findings, checks, item, pricing, trail);
    if (fields.policy) {
        RowProjection projected = applyListingProjection(fields, findings.values, pricing, item);
        refineListingText(row, category, fields, findings.values, item, listing, trail);
        adoptListingProjection(row, fields, findings.values, item, projected, trail.decisionTrace);
        refineRowMarketPricing(row, item, category, projected, findings.values, pricing, trail.decisionTrace);
    }
    applyFinalGuards(row, findings.values, item, listing, trail.decisionTrace);
    return finishedRow(row, {.identification = identification,
                             .item = item,
                             .pricing = pricing,
                             .category = category,
                             .fields = fields,
                             .findings = findings,
                             .listing = listing,
                             .trail = trail,
                             .catalog = catalog});
}

} // namespace quendral::DraftBuilderRowCoordinator
