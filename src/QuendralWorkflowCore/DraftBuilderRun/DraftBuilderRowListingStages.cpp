/*
 * Builds the row's listing texts after field values are known and keeps identity, compatibility
 * and measurement claims within the evidence. applyGuardBlock creates the RowListing and withholds
 * unverified identity; applyListingProjection then overlays policy-derived texts, and
 * refineListingText may replace them with a model's wording. adoptListingProjection settles the
 * variant and pricing filters, using the title saved in RowProjection to detect a change.
 * applyFinalGuards repeats the withholding, because projection and refinement can write new text
 * after the first guard. The stages share the RowItem, whose suggestions they edit in place.
 */
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowStages.h"

#include <stdexcept>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayListingProjectionCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingMeasurementEvidenceCoordinator.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayPricingConditionCoordinator.h"

namespace quendral::DraftBuilderRowCoordinator::stages {

namespace {

/// Holds the item's texts to what the seller can verify: a part is listed
/// under `partIdentity` at low confidence, anything else loses the unverified
/// values; the description is then normalised against what remains.
void withholdUnverifiedIdentity(const RowRun& row, const RowFieldValues& fieldValues, const std::string& partIdentity,
                                RowItem& item, RowListing& listing)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = item.suggestions;
    const std::vector<std::string>& unverified = fieldValues.unverifiedIdentityValues;
    // A part loses its specific wording entirely: name, title and search term all become the same
    // generic identity. Other items keep their wording and lose only the listed values.
    if (item.isPart) {
        suggestions.itemName = partIdentity;
        suggestions.ebayTitleSuggestion = partIdentity;
        suggestions.ebaySearchTerm = partIdentity;
        suggestions.ebayCatalogSearchTerm.clear();
        suggestions.confidence = confidenceWord(RowConfidence::low);
        listing.description = Identity::genericizedPartDescription(listing.description, unverified);
    } else {
        // Looping over pointers lets the redaction overwrite the four suggestion fields themselves
        // instead of copies.
        for (std::string* value : {&suggestions.itemName, &suggestions.ebayTitleSuggestion, &suggestions.ebaySearchTerm,
                                   &suggestions.ebayCatalogSearchTerm}) {
            *value = Identity::redactingUnverifiedValues(*value, unverified);
        }
        listing.description = Identity::redactingUnverifiedValues(listing.description, unverified);
    }
    // Gathered after the replacements above, so the description is normalised against the name,
    // title and search term that remain, not against the withheld ones.
    std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                      suggestions.notes};
    const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    listing.description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
        listing.description, fieldValues.ebayConditionGuess, row.request.note,
        row.request.additionalContextInstructions, text::join(evidence, " "));
}

} // namespace

// Starts the listing from the field-values result, carries earlier findings over and, when
// identity needs review, withholds unverified details. Without a review it returns early and
// leaves the item's suggestions untouched.
RowListing applyGuardBlock(const RowRun& row, const RowFieldFindings& findings, const RowIdentityChecks& checks,
                           RowItem& item, RowPricing& pricing, RowTrail& trail)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    ItemRunSuggestions& suggestions = item.suggestions;
    const RowFieldValues& fieldValues = findings.values;
    std::vector<std::string>& decisionTrace = trail.decisionTrace;
    // This replaces the whole trace, so it has to come before the pushes below; entries added
    // earlier in this function would be lost.
    decisionTrace = fieldValues.ebayDecisionTraceParts;
    if (findings.partsCategoryUnavailable) {
        decisionTrace.push_back("category_revalidation=parts_category_unavailable");
    }
    pricing.resolvedEPID = fieldValues.trustedResolvedEPID;
    // A lookup source is kept only while there is an EPID for it to describe. It is also cleared
    // when the parts category is unavailable, even if an EPID remains.
    if (pricing.resolvedEPID.empty() || findings.partsCategoryUnavailable) pricing.epidLookupSource.clear();
    mergeRowUsage(trail, fieldValues.usageSummary);
    RowListing listing{.description = fieldValues.ebayListingDescription};
    // Both flags are sticky: a finding from an earlier pass stays in force even if the latest
    // field values no longer report it.
    listing.identityReviewRequired = findings.earlierIdentityReviewRequired ||
                                     fieldValues.identityReview == RowFieldValuesStage::IdentityReview::required;
    listing.compatibilityClaimsRemoved = findings.earlierCompatibilityClaimsRemoved ||
                                         fieldValues.compatibilityClaimsRemoved;
    // Adds the entry only when reconcileProductVariant has not marked it as traced, which avoids
    // writing it twice.
    if (checks.corroborationMissing && !checks.corroborationMissingTraced) {
        decisionTrace.push_back("identity_corroboration=not_found");
    }
    if (checks.confidenceLowered && !checks.confidenceLoweredTraced) {
        decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
    }
    // Runs before the review check, so unsupported compatibility claims are removed from listings
    // that need no identity review as well.
    if (listing.compatibilityClaimsRemoved) {
        listing.description = Identity::removingUnsupportedCompatibilityClaims(listing.description);
    }
    if (!listing.identityReviewRequired) return listing;

    // The generic identity is derived from the original name, title, search term, description and
    // field pairs. This has to happen before withholdUnverifiedIdentity, which overwrites those
    // texts with the result.
    if (item.isPart) {
        const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
        std::vector<std::string> sourceParts{suggestions.itemName, suggestions.ebayTitleSuggestion,
                                             suggestions.ebaySearchTerm, listing.description};
        sourceParts.insert(sourceParts.end(), pairs.begin(), pairs.end());
        listing.genericPartIdentity = Identity::genericizedPartIdentity(text::join(sourceParts, "\n"),
                                                                        fieldValues.unverifiedIdentityValues);
        decisionTrace.push_back("identity_text_guard=generic_part");
    }
    // For an item that is not a part the identity passed here was never filled in, and the callee
    // does not read it in that case.
    withholdUnverifiedIdentity(row, fieldValues, listing.genericPartIdentity, item, listing);
    // Appended after the withholding step, which uses the notes as evidence for the description;
    // this sentence is therefore not part of that evidence.
    suggestions.notes = mergedInstructions(
        {suggestions.notes, "Identity needs seller verification; unverified exact item specifics were left blank."});
    return listing;
}

// Asks the category policy for a title, search term and catalog term, with the current suggestions
// as fallbacks, and copies the results into the item. The returned RowProjection also carries the
// earlier texts for adoptListingProjection.
RowProjection applyListingProjection(const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                                     const RowPricing& pricing, RowItem& item)
{
    ItemRunSuggestions& suggestions = item.suggestions;
    // The field-values guess wins over the market. With a guess of "Used" and a dominant market
    // condition of "New" the hint is "Used"; with an empty guess it is "New".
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
    // Saved before the overwrites below. adoptListingProjection later compares the title with this
    // copy to tell whether it changed.
    projected.preProjectionTitle = suggestions.ebayTitleSuggestion;
    projected.preProjectionSearchTerm = suggestions.ebaySearchTerm;
    projected.preProjectionCatalogSearchTerm = suggestions.ebayCatalogSearchTerm;
    const EbayListingProjection& projection = projected.projection;
    // An empty projected value means nothing better was found, so the current text stays instead
    // of being blanked.
    if (!projection.title.empty()) suggestions.ebayTitleSuggestion = projection.title;
    if (!projection.searchTerm.empty()) suggestions.ebaySearchTerm = projection.searchTerm;
    if (!projection.catalogSearchTerm.empty()) suggestions.ebayCatalogSearchTerm = projection.catalogSearchTerm;
    return projected;
}

// Offers the texts to the model for a category-aware rewrite and takes over what the quality check
// resolves. The step is optional: a stop request or a failed call leaves the item and listing as
// they were and records the reason in the trace.
void refineListingText(const RowRun& row, const RowCategory& category, const RowCategoryFields& fields,
                       const RowFieldValues& fieldValues, RowItem& item, RowListing& listing, RowTrail& trail)
{
    const Request& request = row.request;
    // Checked before modelCallStarted, so a skipped refinement is not reported as a started call.
    if (request.stopRequested) {
        trail.decisionTrace.push_back("listing_text_refinement=skipped_stop_requested");
        return;
    }
    ItemRunSuggestions& suggestions = item.suggestions;
    row.modelCallStarted();
    // Declared outside the try because the answer is used after it. Only the call itself is
    // covered; an exception from the steps below is not turned into a retained-text warning.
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
        // Cancellation has to leave first. Otherwise a cancelled run would be logged as a failed
        // refinement and carry on with the initial text.
        rethrowIfCancelled();
        row.modelCallFailed(error);
        trail.decisionTrace.push_back("listing_text_refinement=failed_retained_initial");
        row.line("WARNING: Category-aware listing text refinement failed; retained initial text: " +
                 row.sanitized(error.what()));
        return;
    }
    recordRowUsage(trail, answer.usage, LLMUsageStage::listingTextRefinement, row);
    row.modelCallSucceeded();
    // The proposal is weighed against the current texts, and the accepted flags are kept per text,
    // so a new title can be taken while the old description stays. The limit of 80 matches the one
    // given to the projection.
    const EbayListingTextQualityCoordinator::Resolution resolution = EbayListingTextQualityCoordinator::resolve(
        {.proposed = answer.value,
         .itemName = suggestions.itemName,
         .currentTitle = suggestions.ebayTitleSuggestion,
         .currentSearchTerm = suggestions.ebaySearchTerm,
         .currentCatalogSearchTerm = suggestions.ebayCatalogSearchTerm,
         .currentDescription = listing.description,
         .titleCharacterLimit = 80});
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
    // The resolved texts are cleaned against the seller's note again, because the model's wording
    // has not been through cleanIdentification.
    suggestions.ebayTitleSuggestion = Operational::sanitizedCompactListingText(resolution.title, request.note);
    suggestions.ebaySearchTerm = Operational::sanitizedCompactListingText(resolution.searchTerm, request.note);
    suggestions.ebayCatalogSearchTerm = Operational::sanitizedCompactListingText(resolution.catalogSearchTerm,
                                                                                 request.note);
    // Runs after the catalog term has been updated, since the query is normalised against the new
    // catalog term and the item name.
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(
        suggestions.ebaySearchTerm, suggestions.itemName, suggestions.ebayCatalogSearchTerm);
    // Built from the texts just stored, so the description is checked against the refined title
    // and search term and not the previous ones.
    std::vector<std::string> evidence{suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
                                      suggestions.notes};
    const std::vector<std::string> pairs = rowFieldPairs(fieldValues.ebayCategoryFieldValuesByName);
    evidence.insert(evidence.end(), pairs.begin(), pairs.end());
    const std::string description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
        resolution.description, fieldValues.ebayConditionGuess, request.note, request.additionalContextInstructions,
        text::join(evidence, " "));
    // Gives one trace entry for all four texts, for example
    // "listing_text_refinement=title:accepted,search:retained,catalog:accepted,description:retained".
    // The reasons for rejections go only to the row log.
    const auto outcome = [](bool accepted) { return accepted ? "accepted" : "retained"; };
    trail.decisionTrace.push_back(std::string("listing_text_refinement=title:") + outcome(resolution.acceptedTitle) +
                                  ",search:" + outcome(resolution.acceptedSearchTerm) +
                                  ",catalog:" + outcome(resolution.acceptedCatalogSearchTerm) +
                                  ",description:" + outcome(resolution.acceptedDescription));
    for (const std::string& reason : resolution.rejectionReasons) row.line("WARNING: Category-aware " + reason + ".");
    listing.description = description;
}

// Settles the final variant, derives the condition and browse filters for the refined market
// search, and records what the projection and refinement changed.
void adoptListingProjection(const RowRun& row, const RowCategoryFields& fields, const RowFieldValues& fieldValues,
                            RowItem& item, RowProjection& projected, std::vector<std::string>& decisionTrace)
{
    ItemRunSuggestions& suggestions = item.suggestions;
    const EbayListingProjection& projection = projected.projection;
    // The projection or the refinement may have brought back a catalog term or a plain search
    // term, so the part rules from cleanIdentification are applied again.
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
    // The exact condition is added to the projection's own filters only when the plan has one, so
    // no empty filter string is merged in.
    projected.marketVariantFilters = mergingBrowseFilters(
        projection.browseFilters,
        plan.exactFilter.empty() ? std::vector<std::string>{} : std::vector<std::string>{plan.exactFilter});
    decisionTrace.push_back("product_variant=" + variant);
    if (!plan.exactFilter.empty()) {
        // Pipes and semicolons are swapped out for the trace only: "New|Open box; tested" becomes
        // "New/Open box, tested". The pipe also joins the field names in the projection entry
        // below. The row log keeps the condition unchanged.
        decisionTrace.push_back("pricing_condition=" +
                                text::replacingAll(text::replacingAll(plan.selectedCondition, "|", "/"), ";", ","));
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
    // Compares the title as it stands now, so a change made by refinement counts as well as one
    // made by projection. A difference in letter case alone does not.
    if (!text::equalsCaseInsensitive(suggestions.ebayTitleSuggestion, projected.preProjectionTitle)) {
        decisionTrace.push_back("listing_title_refined=true");
    }
}

// Applies the compatibility and identity guards to the finished texts, then checks the measurement
// and tidies the title and search term. It relies on the flags and generic identity that
// applyGuardBlock stored in the listing.
void applyFinalGuards(const RowRun& row, const RowFieldValues& fieldValues, RowItem& item, RowListing& listing,
                      std::vector<std::string>& decisionTrace)
{
    namespace Identity = EbayIdentityEvidenceCoordinator;
    const Request& request = row.request;
    ItemRunSuggestions& suggestions = item.suggestions;
    // The flag was set by the first guard, but refinement may have written a new description since
    // then, so the removal is repeated.
    if (listing.compatibilityClaimsRemoved) {
        listing.description = Identity::removingUnsupportedCompatibilityClaims(listing.description);
        decisionTrace.push_back("final_compatibility_guard=applied");
    }
    if (listing.identityReviewRequired) {
        std::string partIdentity;
        if (item.isPart) {
            // Reusing the identity from the first guard keeps the part's wording the same in both
            // passes. It is derived from the current name and title only when none was stored.
            partIdentity = !listing.genericPartIdentity.empty()
                               ? listing.genericPartIdentity
                               : Identity::genericizedPartIdentity(
                                     mergedInstructions({suggestions.itemName, suggestions.ebayTitleSuggestion}),
                                     fieldValues.unverifiedIdentityValues);
        }
        withholdUnverifiedIdentity(row, fieldValues, partIdentity, item, listing);
        decisionTrace.push_back("final_identity_guard=applied");
    }

    const std::optional<std::string> sentence = ListingMeasurementEvidenceCoordinator::validatedMeasurementSentence(
        suggestions.visibleMeasurement, suggestions.measurementConfidence);
    std::vector<std::string> knownValues;
    // Only the values count as seller evidence; the field names are left out.
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) knownValues.push_back(value);
    // Any non-blank reading switches on the rejection of unvalidated measurements, whether or not
    // it yields a valid sentence. With no reading the description is still sanitised, but without
    // that rejection.
    const bool hasReading = !text::isBlank(suggestions.visibleMeasurement);
    listing.description = ListingMeasurementEvidenceCoordinator::sanitizedDescription(
        {.description = listing.description,
         .measurementSentence = sentence,
         .sellerEvidenceText = mergedInstructions({request.note, text::join(knownValues, " ")}),
         .rejectUnvalidatedMeasurements = hasReading});
    // There are three outcomes: a validated sentence is traced as accepted, a reading without one
    // as rejected, and a blank reading leaves no entry.
    if (sentence) {
        decisionTrace.push_back("visible_measurement=accepted");
        row.line("Visible Measurement: " + *sentence);
    } else if (hasReading) {
        decisionTrace.push_back("visible_measurement=rejected_uncertain");
        row.line("Visible Measurement: ignored because the ruler or tape reading was not medium or high confidence.");
    }

    // Done last because the identity guard may have replaced the item name, title and search term,
    // and both results have to fit the item name that is finally kept.
    suggestions.ebayTitleSuggestion = EbayListingTextQualityCoordinator::sanitizedTitle(suggestions.ebayTitleSuggestion,
                                                                                        suggestions.itemName);
    suggestions.ebaySearchTerm = EbayComparableSearchTermCoordinator::normalizedQuery(
        suggestions.ebaySearchTerm, suggestions.itemName, suggestions.ebayCatalogSearchTerm);
}

} // namespace quendral::DraftBuilderRowCoordinator::stages
