#pragma once
// The Draft Builder stage that fills the item specifics of one row once its
// category and the category's field names are known. Values come, in order,
// from the eBay catalog product of the row's EPID, the seller's run fields,
// the detected identifier and the EPID itself, the preset combined vision
// answer, one photo field fill call and one required-field repair call; they
// then pass the evidence guard chain, which also settles the condition, its
// confidence and evidence, and the listing description.
//
// Stateless and synchronous: everything outside (catalog lookup, LLM calls,
// the clock, and the draft field rules) comes in through Dependencies, and the run
// log only through Logging. `resolve` throws only a `CancellationError`.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::DraftBuilderFieldValueResolutionCoordinator {

using FieldValues = std::map<std::string, std::string>;

/// The model of the photo field fill and the required-field repair.
using LLMConfiguration = RunLLMConfiguration;

/// eBay access for the catalog lookup.
struct EbayConfiguration : EbayCredentials {
    /// eBay may be called for this run (credentials present, preflight passed).
    bool canUseEbayPricing = false;
    bool hasEbayCredentials = false;
    /// Only decides how the token endpoint is logged.
    bool shouldFetchEbayAccessToken = false;
    /// The reason logged for the token endpoint when no token is fetched.
    std::string ebayTokenCallSkipReason{};
};

struct Request {
    /// The row's trace so far; the response's trace starts with them.
    std::vector<std::string> initialDecisionTraceParts{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> categoryFieldMetadata{};
    /// The category's allowed conditions.
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string categoryID{};
    std::string categoryPath{};
    /// Catalog values captured when market pricing first looked the EPID up.
    FieldValues marketSnapshotCatalogFieldValuesByFieldName{};
    std::string marketSnapshotCatalogFieldSource{};
    /// Empty when the row has no EPID.
    std::string resolvedEPID{};
    /// Carried for the row pipeline; not read here.
    std::string dominantCondition{};
    /// "UPC", "ISBN", "EAN", "GTIN" ... as read from the photos.
    std::string detectedIdentifierType{};
    std::string detectedIdentifierValue{};
    /// The identification's separate UPC answer.
    std::string legacyUPCValue{};
    /// The seller's run fields; they override catalog values and are never
    /// removed by a guard.
    FieldValues knownFieldValuesByFieldName{};
    FieldValues presetCombinedFieldValuesByName{};
    bool usedPresetCategoryCombinedVision = false;
    /// The photos of the fill and repair calls.
    std::vector<Url> fieldFillImageURLs{};
    std::string itemNameHint{};
    std::string searchTermHint{};
    std::string titleHint{};
    std::string itemNotesHint{};
    /// The identification confidence word.
    std::string modelConfidence{};
    /// "parts" for a parts item.
    std::string productVariant{};
    std::string visibleMeasurement{};
    std::string measurementConfidence{};
    std::string userNotes{};
    std::string additionalContextInstructions{};
    /// Honoured only here, before any other work.
    bool stopRequested = false;
};

/// What the identity guard asks of the seller about the item's exact identity.
enum class IdentityReview { none, recommended, required };

/// The decision-trace part of a review ("identity_review=required"); empty for none.
std::string_view identityReviewTracePart(IdentityReview review);

/// The LLM usage of one resolution; all of it under `photoFieldFill`.
struct UsageSummary {
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totalsByStage{};
    /// One per call that reported a billable count, in call order.
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};

    friend bool operator==(const UsageSummary&, const UsageSummary&) = default;
};

struct Response {
    /// The catalog locked field names joined with ", ".
    std::string ebayCatalogLockedFields{};
    /// Empty when the catalog values are empty.
    std::string ebayCatalogFieldValuesJSON{};
    /// Empty when the category values are empty.
    std::string ebayCategoryFieldValuesJSON{};
    /// The accepted catalog values less what the guards removed.
    FieldValues ebayCatalogFieldValuesByName{};
    /// The row's final item specifics.
    FieldValues ebayCategoryFieldValuesByName{};
    std::string ebayConditionGuess{};
    /// The model's condition named none the category lists; left for the seller.
    bool ebayConditionLeftForSeller = false;
    /// "High", "Medium" or "Low"; empty only after a stop request.
    std::string conditionConfidence{};
    std::string conditionEvidence{};
    std::string ebayListingDescription{};
    /// The EPID the row may carry on.
    std::string trustedResolvedEPID{};
    /// The values the identity guard withheld.
    std::vector<std::string> unverifiedIdentityValues{};
    IdentityReview identityReview = IdentityReview::none;
    /// The identity guard took unsupported compatibility claims out of the values.
    bool compatibilityClaimsRemoved = false;
    /// The photo field fill call failed (its trace part ends "=photo_llm_failed").
    bool photoFieldFillFailed = false;
    /// The required fields left without a value (traced after "required_fields_missing:").
    std::vector<std::string> missingRequiredFieldNames{};
    /// The initial parts followed by every part this resolution appended.
    std::vector<std::string> ebayDecisionTraceParts{};
    /// Absent when no call reported usage.
    std::optional<UsageSummary> usageSummary{};

    friend bool operator==(const Response&, const Response&) = default;
};

struct AppliedFieldValuesResult {
    FieldValues fieldValuesByName{};
    int appliedCount = 0;

    friend bool operator==(const AppliedFieldValuesResult&, const AppliedFieldValuesResult&) = default;
};

/// What one field inference call (photo fill or repair) is asked.
struct FieldInferenceRequest {
    LLMConfiguration configuration{};
    std::vector<Url> imageURLs{};
    std::string itemNameHint{};
    std::string searchTermHint{};
    std::string titleHint{};
    std::string additionalContextInstructions{};
    std::vector<std::string> targetFieldNames{};
    /// Every value already set, as context the model must not change.
    FieldValues lockedFieldValuesByFieldName{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    /// Always empty from this stage.
    std::string dominantConditionHint{};
    /// Passes retry notices to the run log; drops them when there is none.
    RunLogLineWriter retryLogger{};
};

/// The arguments of `applyInferredCategoryFieldValues`.
struct InferredFieldValuesApplication {
    FieldValues inferredValues{};
    FieldValues currentValues{};
    std::vector<std::string> orderedFieldNames{};
    std::vector<std::string> lockedCatalogFieldNames{};
    std::map<std::string, EbayCategoryAspectMetadata> categoryFieldMetadataByNormalizedName{};
};

/// The arguments of `resolvedIdentifierValueForFieldMapping`.
struct IdentifierValueMapping {
    std::string detectedIdentifierValue{};
    std::string detectedIdentifierType{};
    std::string legacyUPCValue{};
    std::string targetFieldName{};
};

using NameLists = std::function<std::vector<std::string>(const std::vector<std::string>& required,
                                                         const std::vector<std::string>& recommended,
                                                         const std::vector<std::string>& optional)>;

/// The rules among these are the draft field rules
/// (DraftCategoryFieldValueRules::fieldValueResolutionDependencies sets them
/// all); the store adds the catalog lookup, the model call and the clock.
struct Dependencies {
    /// Required, then recommended, then optional; trimmed, no repeated keys.
    NameLists orderedCategoryFieldNames;
    /// The catalog product's aspects. Throws on failure; a failed token request
    /// carries "token request failed" in its message.
    std::function<EbayCatalogFieldResolution(const std::string& epid, const EbayConfiguration& configuration)>
        fetchCatalogFieldValuesForEPID;
    /// Re-keys catalog values to the category's own field names.
    std::function<FieldValues(const FieldValues& catalogValues, const std::vector<std::string>& orderedFieldNames)>
        mappedEbayCatalogValues;
    /// Lower-cased, letters and digits only.
    std::function<std::string(const std::string& name)> normalizedEbayFieldKey = normalizedListingFieldKey;
    std::function<DraftCategoryEditMetadata(
        const std::vector<std::string>& required, const std::vector<std::string>& recommended,
        const std::vector<std::string>& optional, const std::vector<EbayCategoryAspectMetadata>& fieldMetadata,
        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)>
        makeDraftCategoryEditMetadata;
    /// The submittable form of a value the seller gave for the run, never
    /// cut and never replaced; the value as it is where the aspect refuses it.
    std::function<std::string(const std::string& value, const EbayCategoryAspectMetadata* metadata)>
        keptSellerTextDraftAspectValue;
    /// The one product-identifier field the category asks for.
    std::function<std::optional<std::string>(const std::vector<std::string>& requiredFieldNames,
                                             const std::vector<std::string>& orderedFieldNames)>
        singleIdentifierTargetFieldName;
    /// The identifier value for a field; empty when none fits.
    std::function<std::string(const IdentifierValueMapping& mapping)> resolvedIdentifierValueForFieldMapping;
    std::function<bool(const std::string& name)> isIdentifierFieldName;
    /// The name a detected identifier is added under when the category has no
    /// identifier field.
    std::function<std::string(const std::string& detectedIdentifierValue, const std::string& legacyUPCValue)>
        syntheticIdentifierFallbackFieldName;
    /// Fills only blank fields, never a catalog locked one; never throws.
    std::function<AppliedFieldValuesResult(const InferredFieldValuesApplication& application)>
        applyInferredCategoryFieldValues;
    /// The field inference LLM call, retried inside; throws when it failed.
    std::function<LLMOperationResult<FieldValues>(const FieldInferenceRequest& request)> inferFieldValues;
    /// The values made listing-ready; those under the given field keys are
    /// the seller's, kept as typed.
    std::function<FieldValues(const FieldValues& values, const std::vector<std::string>& orderedFieldNames,
                              const DraftCategoryEditMetadata& metadata,
                              const std::set<std::string>& sellerTypedFieldKeys)>
        normalizedAutoGeneratedDraftAspectValues;
    /// The condition value the category accepts, from two candidates.
    std::function<std::string(const std::string& candidate, const std::string& secondCandidate,
                              const FieldValues& values,
                              const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)>
        resolvedConditionFieldGuess;
    std::function<std::string(const std::string& description, const std::string& conditionValue,
                              const std::string& dominantCondition, const std::string& userNotes)>
        normalizedConditionDescriptionFieldValue;
    /// A JSON object text, keys in the given order first.
    std::function<std::string(const FieldValues& values, const std::vector<std::string>& preferredFieldOrder)>
        ebayFieldValuesJSONString;
    /// The clock billable usage records are stamped from; required.
    std::function<Date()> now{};
};

/// The run-log closures; an absent one silences only its own lines.
using Logging = RunLog;

/// The two internal fields the photo fill asks for beside the category's.
inline constexpr std::string_view conditionConfidenceFieldName = "__Quendral Condition Confidence";
inline constexpr std::string_view conditionEvidenceFieldName = "__Quendral Condition Evidence";

/// Sent with every photo fill call, after the run's own instructions.
extern const std::string internalConditionInstruction;
/// Sent with the required-field repair call, after the run's own instructions.
extern const std::string requiredFieldRepairInstruction;

/// Resolves the item specifics of one row. Throws only a `CancellationError`: a failed catalog
/// lookup or LLM call becomes a warning line and a trace part, and the row
/// goes on without that stage's values.
Response resolve(const Request& request, const LLMConfiguration& llmConfiguration,
                 const EbayConfiguration& ebayConfiguration, const Dependencies& dependencies,
                 const Logging& logging = {});

} // namespace quendral::DraftBuilderFieldValueResolutionCoordinator
