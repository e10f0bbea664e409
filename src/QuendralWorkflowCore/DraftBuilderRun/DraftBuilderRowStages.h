#pragma once
// The stages of a Draft Builder row and the narrow states they pass on. Each
// stage takes the states it reads and returns, or changes, only the ones it
// writes; `DraftBuilderRowCoordinator::run` strings them together. Only the
// row coordinator's own files include this header.

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"

namespace quendral::DraftBuilderRowCoordinator::stages {

using RowMarketPricingResponse = DraftBuilderMarketPricingCoordinator::Response;

namespace RowCategoryStage = DraftBuilderCategorySelectionCoordinator;
namespace RowRequirementsStage = DraftBuilderCategoryFieldRequirementsCoordinator;
namespace RowFieldValuesStage = DraftBuilderFieldValueResolutionCoordinator;
using RowFieldValues = RowFieldValuesStage::Response;

// ---------------------------------------------------------------------------
// The row's states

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

/// What checking a part's exact identity found.
struct PartIdentityFindings {
    /// Nothing beyond the model confirms the exact part.
    bool corroborationMissing = false;
    /// The identification confidence was lowered for it.
    bool confidenceLowered = false;
};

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

// ---------------------------------------------------------------------------
// Small rules of the row

std::string rowValueOrNone(const std::string& value, const char* none);

std::vector<std::string> rowFieldPairs(const std::map<std::string, std::string>& values);

/// A search term for a loose part names it as a replacement part.
std::string rowPartSearchTerm(const std::string& searchTerm);

void recordRowUsage(RowTrail& trail, const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage, const RowRun& row);

void mergeRowUsage(RowTrail& trail, const std::optional<RowFieldValuesStage::UsageSummary>& summary);

const EbayCategoryPolicyLibraryBundle& rowPolicyLibrary(const Dependencies& dependencies);

std::string rowPolicyPrompt(const EbayResolvedCategoryPolicy& policy, const Dependencies& dependencies);

EbayResolvedCategoryPolicy presetCategoryPolicy(const Request& request, const Dependencies& dependencies);

SharedCategoryIndex rowCategoryIndex(const Request& request);

// ---------------------------------------------------------------------------
// Identification and the item's exact identity

/// Identification, either path; throws only when the standard call fails.
RowIdentification identifyRowItem(const RowRun& row, RowTrail& trail);

/// The answer's texts with unbacked claims cut, the variant resolved, and
/// the identifiers and terms the first pricing searches with; starts the trace.
RowItem cleanIdentification(const Request& request, ItemRunSuggestions suggestions,
                            std::vector<std::string>& decisionTrace);

/// Checks the exact identity of an item of `variant` against what corroborates
/// it, lowers the identification confidence when nothing does, and logs both
/// findings.
PartIdentityFindings calibratePartIdentity(const RowRun& row, ProductVariant variant, bool hasExternalCorroboration,
                                           RowItem& item);

/// A loose part is not sold under the whole product's identifiers: they, the
/// product id and the catalog search go, and the search names it as a
/// replacement part.
void dropExactIdentity(RowItem& item, std::string& resolvedEPID);

/// Reconciles the product variant with the category and decides whether a
/// part's exact identity is corroborated by anything beyond the model.
RowIdentityChecks reconcileProductVariant(const RowRun& row, const RowCategory& category, RowItem& item,
                                          RowPricing& pricing, std::vector<std::string>& decisionTrace);

// ---------------------------------------------------------------------------
// Market pricing

/// The first lookup's search. A preset trading-card category prices graded
/// and ungraded cards apart from the first lookup on.
EbayBrowseSearchConfiguration initialBrowseConfiguration(const RowRun& row, const RowItem& item,
                                                         const std::map<std::string, std::string>& presetFieldValues,
                                                         std::vector<std::string>& decisionTrace);

RowPricing priceRowInitially(const RowRun& row, const RowItem& item, EbayBrowseSearchConfiguration browse,
                             std::vector<std::string>& decisionTrace);

/// The refined market search with the row's final category, terms and
/// filters; the row keeps the stronger pricing.
void refineRowMarketPricing(const RowRun& row, const RowItem& item, const RowCategory& category,
                            const RowProjection& projected, const RowFieldValues& fieldValues, RowPricing& pricing,
                            std::vector<std::string>& decisionTrace);

// ---------------------------------------------------------------------------
// Category, its fields and policy, and the field values

RowCategory selectRowCategory(const RowRun& row, const RowItem& item, const RowPricing& pricing, RowTrail& trail);

/// The category's field requirements, then its listing policy.
RowCategoryFields resolveRequirementsAndPolicy(const RowRun& row, const RowCategory& category,
                                               SharedCategoryFieldCatalog& catalog,
                                               std::vector<std::string>& decisionTrace);

/// eBay rejected the stored tree for the category: one move to the next
/// supported category, never for a fixed run category.
void rollBackTreeMismatch(const RowRun& row, const RowItem& item, RowCategory& category, RowCategoryFields& fields,
                          SharedCategoryFieldCatalog& catalog, std::vector<std::string>& decisionTrace);

RowFieldValues resolveRowFieldValues(const RowRun& row, const RowIdentification& identification, const RowItem& item,
                                     const RowCategory& category, const RowCategoryFields& fields,
                                     const RowPricing& pricing, const std::vector<std::string>& decisionTrace);

/// The final evidence shows a loose part that no earlier stage flagged: the
/// row is relabelled and moved to the closest parts category when there is
/// one, and its field values are resolved again there.
RowFieldFindings revalidatePartsCategory(const RowRun& row, const RowIdentification& identification,
                                         RowFieldValues first, const RowRevalidation& states);

// ---------------------------------------------------------------------------
// Guards and the category-aware listing

/// The guards on the field values the row keeps. Without a category policy
/// the row goes from here to the final guards.
RowListing applyGuardBlock(const RowRun& row, const RowFieldFindings& findings, const RowIdentityChecks& checks,
                           RowItem& item, RowPricing& pricing, RowTrail& trail);

/// The category's item specifics projected into the listing texts; the
/// projection's texts are adopted at once.
RowProjection applyListingProjection(const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                                     const RowPricing& pricing, RowItem& item);

/// The category-aware title, search terms and description; each proposed text
/// is taken only when it passes its quality check.
void refineListingText(const RowRun& row, const RowCategory& category, const RowCategoryFields& fields,
                       const RowFieldValues& fieldValues, RowItem& item, RowListing& listing, RowTrail& trail);

/// After the text refinement: part wording, the pricing condition and the
/// filters the refined market search applies.
void adoptListingProjection(const RowRun& row, const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                            RowItem& item, RowProjection& projected, std::vector<std::string>& decisionTrace);

/// The last guards over the texts the row keeps: unsupported compatibility
/// claims, an unconfirmed identity, unvalidated measurements, the title and
/// the search term.
void applyFinalGuards(const RowRun& row, const RowFieldValues& fieldValues, RowItem& item, RowListing& listing,
                      std::vector<std::string>& decisionTrace);

// ---------------------------------------------------------------------------
// The row's end

Response finishedRow(const RowRun& row, const RowOutcome& outcome);

Response failedRow(const RowRun& row, const RowTrail& trail, const SharedCategoryFieldCatalog& catalog,
                   const std::exception& error);

} // namespace quendral::DraftBuilderRowCoordinator::stages
