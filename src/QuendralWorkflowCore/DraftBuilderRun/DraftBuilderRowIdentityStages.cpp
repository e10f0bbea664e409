/*
 * Turns a row's photos and seller note into an identified item, then settles which product variant
 * it is and how much exact identity it may keep. identifyRowItem asks the model, and
 * cleanIdentification turns the suggestions into the RowItem that later steps change in place.
 * reconcileProductVariant needs a category path and a first market response; it judges the variant
 * again, adjusts confidence through calibratePartIdentity and strips exact identifiers from parts
 * through dropExactIdentity. Results travel in returned structs, while decisionTrace gathers short
 * key=value entries and row.line takes the readable messages.
 */
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowStages.h"

#include <stdexcept>

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"

namespace quendral::DraftBuilderRowCoordinator::stages {

namespace {

/// The combined identification-and-fields call; throws what the call threw.
LLMOperationResult<PresetCategoryVisionAnalysis> runCombinedVision(const RowRun& row, RowTrail& trail)
{
    // The fixed category option and the field resolution are dereferenced below, so both must be
    // set; identifyRowItem tests them before calling.
    const Request& request = row.request;
    const Dependencies& dependencies = row.dependencies;
    row.modelCallStarted();
    const EbayCategoryOption& option = *request.fixedRunCategoryOption;
    // The category policy prompt is merged into the context for this call only; the standard call
    // sends contextMarkdown alone.
    const std::string context = mergedInstructions(
        {request.contextMarkdown, rowPolicyPrompt(presetCategoryPolicy(request, dependencies), dependencies)});
    try {
        // Thrown inside the try so that an unset callback is reported through modelCallFailed,
        // just like a call that failed.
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
        // Usage is recorded only once the call has returned, so a call that throws adds nothing to
        // the trail here.
        recordRowUsage(trail, result.usage, LLMUsageStage::presetCategoryCombinedVision, row);
        row.modelCallSucceeded();
        return result;
    } catch (const std::exception& error) {
        row.modelCallFailed(error);
        throw;
    }
}

// Follows the same start, record, succeed-or-fail sequence as the combined call, but returns the
// raw answer for identifyRowItem to parse. There is no further fallback: a failure here leaves
// identifyRowItem as an exception.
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

} // namespace

RowIdentification identifyRowItem(const RowRun& row, RowTrail& trail)
{
    const Request& request = row.request;
    // All three conditions are needed. A fixed category whose target field list is empty still
    // goes to standard identification.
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
            // Cancellation must be tested before the fallback; otherwise a cancelled run would log
            // a warning and start a second model call.
            rethrowIfCancelled();
            row.line("WARNING: Preset-category combined vision failed: " + row.sanitized(error.what()));
            row.line("WARNING: Falling back to standard item identification for this group.");
        }
    }
    LLMOperationResult<std::string> result = runStandardIdentification(row, trail);
    RowIdentification identification;
    // The answer is parsed before it is moved into rawResponseText below. Without an extractor the
    // suggestions stay empty, but the raw text is still kept.
    identification.suggestions = row.dependencies.extractSuggestions ? row.dependencies.extractSuggestions(result.value)
                                                                     : ItemRunSuggestions{};
    identification.rawResponseText = std::move(result.value);
    return identification;
}

// Cleans the model's texts against the seller's note, picks a first variant and derives the search
// and identifier values used later. The given decisionTrace is overwritten, not extended.
RowItem cleanIdentification(const Request& request, ItemRunSuggestions suggestions,
                            std::vector<std::string>& decisionTrace)
{
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
    const std::string& userNotes = request.note;
    // The item name is cleaned first because the search query and title below are both built with
    // it.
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
    // No category path is passed yet, so this first answer rests on the suggested variant and the
    // texts alone. reconcileProductVariant repeats the call with the real path.
    const ProductVariant variant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant,
        {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
         suggestions.ebayCatalogSearchTerm, suggestions.notes, request.note},
        "");
    RowItem item{.suggestions = std::move(suggestions)};
    item.setProductVariant(variant);
    // Keeps the first verdict, since a later setProductVariant call can change the item's current
    // one.
    item.initialIsPart = item.isPart;
    if (item.isPart) {
        // A part is searched by a part-style term and never by catalog term, and its detected
        // identifiers are left empty below.
        item.suggestions.ebaySearchTerm = rowPartSearchTerm(item.suggestions.ebaySearchTerm);
        item.suggestions.ebayCatalogSearchTerm.clear();
    }
    const ItemRunSuggestions& cleaned = item.suggestions;
    // Read after the part adjustment, so a part gets its rewritten term. If the search term is
    // empty, the item name stands in for it.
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

// Weighs the item's detected identifiers against market corroboration and the seller's field
// values, and may replace the suggested confidence. It must run before dropExactIdentity, which
// clears the identifiers that form the evidence.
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
    // Compares without regard to case or outer spaces, so " medium" against "Medium" is no change
    // and the stored word is left as it was.
    findings.confidenceLowered = !text::equalsCaseInsensitive(calibrated, text::trimmed(suggestions.confidence));
    if (findings.confidenceLowered) {
        suggestions.confidence = calibrated;
        row.line("Identification Confidence: lowered to Medium because the exact part identity had no external match; "
                 "the specific identity was preserved.");
    }
    return findings;
}

// Clears identifiers, the caller's resolved EPID and the catalog term, and recasts the search term
// for a part. The item name and title are left alone.
void dropExactIdentity(RowItem& item, std::string& resolvedEPID)
{
    item.detectedIdentifierType.clear();
    item.detectedIdentifierValue.clear();
    resolvedEPID.clear();
    item.suggestions.ebayCatalogSearchTerm.clear();
    item.suggestions.ebaySearchTerm = rowPartSearchTerm(item.suggestions.ebaySearchTerm);
}

RowIdentityChecks reconcileProductVariant(const RowRun& row, const RowCategory& category, RowItem& item,
                                          RowPricing& pricing, std::vector<std::string>& decisionTrace)
{
    const ItemRunSuggestions& suggestions = item.suggestions;
    const ProductVariant variant = EbayProductVariantEvidenceCoordinator::resolvedProductVariant(
        suggestions.productVariant,
        {suggestions.itemName, suggestions.ebayTitleSuggestion, suggestions.ebaySearchTerm,
         suggestions.ebayCatalogSearchTerm, suggestions.notes, row.request.note},
        category.path);
    // The comparison has to come before setProductVariant, which would otherwise make both sides
    // equal and hide the change from the trace.
    if (variant != item.productVariant) {
        decisionTrace.push_back("product_variant_reconciled=" + std::string(rawValue(variant)));
    }
    item.setProductVariant(variant);

    const RowMarketPricingResponse& initial = pricing.market;
    RowIdentityChecks checks;
    // Either route is enough. Two analysed listings count on their own; with one listing, a
    // matched item ID rated "High" also counts, while the same match rated "medium" does not. An
    // unset count is treated as no evidence.
    checks.hasExternalCorroboration = (initial.ebayAnalyzedListingCount && *initial.ebayAnalyzedListingCount >= 2) ||
                                      (!text::isBlank(initial.ebayMatchedItemID) &&
                                       text::equalsCaseInsensitive(initial.ebayItemIDMatchConfidence, "high"));
    const PartIdentityFindings findings = calibratePartIdentity(row, variant, checks.hasExternalCorroboration, item);
    checks.corroborationMissing = findings.corroborationMissing;
    if (checks.corroborationMissing) {
        decisionTrace.push_back("identity_corroboration=not_found");
        // The two Traced flags tell applyGuardBlock that the entry has been written, so it does
        // not add it again.
        checks.corroborationMissingTraced = true;
    }
    checks.confidenceLowered = findings.confidenceLowered;
    if (checks.confidenceLowered) {
        decisionTrace.push_back("identity_confidence=uncorroborated_part_medium");
        checks.confidenceLoweredTraced = true;
    }
    // Tests the variant set just above, so an item that became a part only through its category
    // loses its exact identity here too.
    if (item.isPart) {
        dropExactIdentity(item, pricing.resolvedEPID);
        pricing.epidLookupSource.clear();
    } else {
        pricing.epidLookupSource = initial.ebayEPIDLookupSource;
    }
    return checks;
}

} // namespace quendral::DraftBuilderRowCoordinator::stages
