/*
 * Settles a row's eBay category and everything that hangs on it: the fields that category asks
 * for, its policy and the values filled into those fields. Each stage reads the fixed inputs from
 * the row and passes its result on through the category, the fields and a growing decision trace.
 * Two later steps can change the category: one when it turns out not to belong to the active
 * category tree, the other when the filled values show that the item is a part. Both then resolve
 * requirements and policy again, because fields and policy describe one category and must not
 * outlive it.
 */
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowStages.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

namespace quendral::DraftBuilderRowCoordinator::stages {

namespace {

/// The recommendation step calls eBay with the requirements stage's access
/// and its stored category tree.
RowCategoryStage::EbayConfiguration rowCategoryEbayConfiguration(const Request& request)
{
    const RowRequirementsStage::EbayConfiguration& requirements = request.categoryFieldRequirementsConfiguration;
    RowCategoryStage::EbayConfiguration ebay{.marketplaceID = request.marketplaceID,
                                             .categoryTreeID = requirements.storedEbayCategoryTreeID};
    // The credentials are copied over as one block after construction, so the recommendation step
    // signs in with the same access as the requirements stage.
    ebay.ebayCredentials() = requirements.ebayCredentials();
    return ebay;
}

} // namespace

// Builds the selection request from the item, the pricing result and the row, and maps the answer
// to the row's own category type. Item and pricing are only read; the trace and usage in the trail
// are updated. The market snapshot comes from the pricing stage, so pricing has to run first.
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
    // Without a selection stage the category stays empty and the trail untouched. The empty id and
    // path then make the requirements step return early with no fields and no policy.
    if (!row.dependencies.resolveCategorySelection) return {};
    const RowCategoryStage::Response response = row.dependencies.resolveCategorySelection(selection, row.configuration,
                                                                                          row.closures);
    // The stage was seeded with the trace so far, and what it returns replaces that trace whole
    // instead of being appended to it. Later stages continue from this value.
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

// Looks up the category's fields first and its policy second, since the policy is resolved from
// the field metadata too. It can run more than once for a row: each call starts from empty fields,
// while the catalog and the trace are the caller's and carry over between calls.
RowCategoryFields resolveRequirementsAndPolicy(const RowRun& row, const RowCategory& category,
                                               SharedCategoryFieldCatalog& catalog,
                                               std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    RowCategoryFields fields;
    // The field lookup needs a path, whereas the policy below needs only an id or a path. A
    // category with an id but no path therefore gets a policy resolved from empty metadata and no
    // field names.
    if (!category.path.empty() && row.dependencies.resolveCategoryFieldRequirements) {
        // The catalog is created on first use and stored in the caller's handle, so a second call
        // after a category change works on the same snapshot.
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
    // With neither id nor path there is nothing to match a policy against, so the policy stays
    // unset. Code that uses it has to check for that, as the field value step does.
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

// Moves the row to another category when the requirements lookup reported a tree mismatch. When
// nothing is replaced, category and fields stay exactly as they were, including the mismatch flag.
// It makes at most one move per call: the repeated lookup below does not lead back here.
void rollBackTreeMismatch(const RowRun& row, const RowItem& item, RowCategory& category, RowCategoryFields& fields,
                          SharedCategoryFieldCatalog& catalog, std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    // A category fixed for the run is kept even on a mismatch.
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
    // A fallback whose id differs only in letter case is the same category, and choosing it would
    // just repeat the lookup that reported the mismatch.
    if (!fallback || text::equalsCaseInsensitive(fallback->categoryID, category.id)) return;
    // The old id is copied before it is overwritten, because the trace and the log name both.
    // Moving from 100 to 200 is traced as "category_tree_rollback=100->200".
    const std::string oldID = category.id;
    category.path = fallback->categoryPath;
    category.id = fallback->categoryID;
    decisionTrace.push_back("category_tree_rollback=" + oldID + "->" + category.id);
    row.line("eBay Category Rollback: category " + oldID + " did not belong to the active category tree; selected " +
             category.path + ".");
    // This has to follow the new path and id, as the lookup reads them from the category. The
    // result replaces the old fields as a whole, so no field names or policy of the rejected
    // category remain.
    fields = resolveRequirementsAndPolicy(row, category, catalog, decisionTrace);
    // Confidence, note and mapping reference described the replaced category, so they are reset to
    // suit a fallback choice.
    category.confidence = confidenceWord(RowConfidence::medium);
    category.note = "eBay rejected the previous category tree, so the next supported Taxonomy category was selected.";
    category.mappingReferenceID.clear();
}

RowFieldValues resolveRowFieldValues(const RowRun& row, const RowIdentification& identification, const RowItem& item,
                                     const RowCategory& category, const RowCategoryFields& fields,
                                     const RowPricing& pricing, const std::vector<std::string>& decisionTrace)
{
    const Request& request = row.request;
    const Dependencies& dependencies = row.dependencies;
    // Without a value stage the trace and the EPID are still handed on, so callers that continue
    // from the returned values do not lose them.
    if (!dependencies.resolveFieldValueResolution) {
        RowFieldValues unresolved;
        unresolved.ebayDecisionTraceParts = decisionTrace;
        unresolved.trustedResolvedEPID = pricing.resolvedEPID;
        return unresolved;
    }
    const ItemRunSuggestions& suggestions = item.suggestions;
    const auto& snapshot = pricing.market.marketSnapshotForCategorySelection;
    // Catalogue values are used only when a snapshot exists and the item is not a part. For a
    // part, the values, their source and the EPID are all sent empty, while the dominant condition
    // from the same market result is still passed.
    const bool snapshotUsable = snapshot && !item.isPart;
    // The policy adds its own instructions to the prompt; with no policy the text is empty and
    // only the request's instructions carry content.
    const std::string policyPrompt = fields.policy ? rowPolicyPrompt(*fields.policy, dependencies) : std::string();
    // The user's note goes in twice: alone as the user notes, and merged with the model's notes as
    // a hint. The policy prompt is merged into the additional instructions, not into the notes.
    const RowFieldValuesStage::Request fieldRequest{
        .initialDecisionTraceParts = decisionTrace,
        .requiredFieldNames = fields.requiredFieldNames,
        .recommendedFieldNames = fields.recommendedFieldNames,
        .optionalFieldNames = fields.optionalFieldNames,
        .categoryFieldMetadata = fields.fieldMetadata,
        .conditionMetadata = fields.conditionMetadata,
        .categoryID = category.id,
        .categoryPath = category.path,
        .marketSnapshotCatalogFieldValuesByFieldName = snapshotUsable ? snapshot->catalogFieldValuesByFieldName
                                                                      : std::map<std::string, std::string>{},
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

// Checks after the first value pass whether the item is really a part, and if so moves it to a
// parts category and fills the values again. The first result is taken by value because it is
// either moved out unchanged or replaced by the second pass. The item, category, fields, pricing,
// checks and trail behind the states are changed in place.
RowFieldFindings revalidatePartsCategory(const RowRun& row, const RowIdentification& identification,
                                         RowFieldValues first, const RowRevalidation& states)
{
    const Request& request = row.request;
    RowItem& item = states.item;
    RowCategory& category = states.category;
    ItemRunSuggestions& suggestions = item.suggestions;
    // The evidence now includes the listing description and the filled field values, which did not
    // exist when the category was first chosen. That is why the variant can come out differently
    // here.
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
    // The first values stand when the evidence does not point to a part, when the item was already
    // handled as one, or when the run's category is fixed.
    if (finalVariant != ProductVariant::parts || item.isPart || request.fixedRunCategoryOption) {
        return {.values = std::move(first)};
    }

    // The item is turned into a part before the category search and the second value pass, since
    // both read it. These changes stay in place even if no parts category is found below.
    item.setProductVariant(ProductVariant::parts);
    const PartIdentityFindings findings = calibratePartIdentity(row, ProductVariant::parts,
                                                                states.checks.hasExternalCorroboration, item);
    // The flags are only ever raised here, so a warning set by an earlier check survives a clean
    // result from this one.
    if (findings.corroborationMissing) states.checks.corroborationMissing = true;
    if (findings.confidenceLowered) states.checks.confidenceLowered = true;
    dropExactIdentity(item, states.pricing.resolvedEPID);

    // This is a copy for the category search alone; the request keeps its own values. First-pass
    // values win over known ones of the same name: a known Brand of A and a filled Brand of B
    // search with B.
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
    // A candidate equal to the current category counts as none. The row then keeps its category,
    // fields and first values, and the result is flagged so that the caller can tell.
    if (!candidate || text::equalsCaseInsensitive(candidate->categoryID, category.id)) {
        row.line("WARNING: Final item evidence indicates a part, but no matching parts category was available.");
        return {.values = std::move(first), .partsCategoryUnavailable = true};
    }
    RowTrail& trail = states.trail;
    // The second pass replaces the first result, so the usage already spent on it is added to the
    // trail here. On the earlier returns the first values go back with their own usage summary and
    // nothing is merged.
    mergeRowUsage(trail, first.usageSummary);
    // Review needs, removed claims and attention points of the first pass are kept beside the new
    // values, which would otherwise hide them.
    RowFieldFindings findingsAfterMove{.earlierIdentityReviewRequired = first.identityReview ==
                                                                        RowFieldValuesStage::IdentityReview::required,
                                       .earlierCompatibilityClaimsRemoved = first.compatibilityClaimsRemoved,
                                       .earlierAttention = RowAttention::of(first)};
    category.path = candidate->categoryPath;
    category.id = candidate->categoryID;
    // The trace restarts from what the first value pass returned, then records the move, for
    // example "category_revalidation=parts_semantics:200". The second pass takes it as its
    // starting trace.
    trail.decisionTrace = first.ebayDecisionTraceParts;
    trail.decisionTrace.push_back("category_revalidation=parts_semantics:" + category.id);
    row.line("eBay Category Revalidation: final part/component evidence selected " + category.path);
    // The order matters: the new id and path select the fields, and the value pass after it reads
    // those fields. Swapped, the values would be filled for the field names of the old category.
    states.fields = resolveRequirementsAndPolicy(row, category, states.catalog, trail.decisionTrace);
    findingsAfterMove.values = resolveRowFieldValues(row, identification, item, category, states.fields, states.pricing,
                                                     trail.decisionTrace);
    category.confidence = confidenceWord(RowConfidence::medium);
    category.note =
        "Final item evidence identifies a loose part or component, so the closest related parts category was selected.";
    // The exact identity was dropped above, so the row no longer names a source for an EPID.
    states.pricing.epidLookupSource.clear();
    return findingsAfterMove;
}

} // namespace quendral::DraftBuilderRowCoordinator::stages
