#include "QuendralDomain/RunSessions/RunResultDomain.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

QUENDRAL_JSON_ENUM(RowRunStatus, rowRunStatusTable)

namespace {

constexpr std::string_view noPrice = "0.00";

bool isNoPricedCompsMarker(std::string_view trimmedText) { return text::lowercased(trimmedText) == "no priced comps"; }

std::string withoutCommas(std::string_view text) { return text::replacingAll(text, ",", ""); }

std::string normalizedDollarAmount(std::string_view raw)
{
    const std::string trimmed = text::trimmed(raw);
    if (trimmed.empty() || isNoPricedCompsMarker(trimmed)) return std::string(noPrice);

    // Commas are thousands separators: "1,299" is 1299, and so "12,50" is 1250.
    // Read with a point whatever the process locale.
    const std::string cleaned = withoutCommas(trimmed);
    if (const auto whole = locale::parseCNumber(cleaned)) return locale::formatCPrice(*whole);

    static const Regex firstNumber(R"(-?\d+(?:\.\d+)?)");
    if (const auto match = firstNumber.firstMatch(cleaned)) {
        if (const auto number = locale::parseCNumber(match->text)) return locale::formatCPrice(*number);
    }
    return std::string(noPrice);
}

std::string normalizedOptionalDollarAmount(std::string_view raw)
{
    const std::string trimmed = text::trimmed(raw);
    if (trimmed.empty()) return {};
    return normalizedDollarAmount(trimmed);
}

/// Older files kept the suggested range as one text ("$12.00 - $18.50").
std::pair<std::string, std::string> legacySuggestedPriceBounds(std::string_view range)
{
    const std::string trimmed = text::trimmed(range);
    if (trimmed.empty() || isNoPricedCompsMarker(trimmed)) return {std::string(noPrice), std::string(noPrice)};

    // No sign here: the hyphen of "10-20" separates two prices.
    static const Regex unsignedNumber(R"(\d+(?:\.\d+)?)");
    const auto matches = unsignedNumber.allMatches(withoutCommas(trimmed));
    if (matches.empty()) return {std::string(noPrice), std::string(noPrice)};
    if (matches.size() == 1) {
        auto bound = normalizedDollarAmount(matches[0].text);
        return {bound, bound};
    }
    return {normalizedDollarAmount(matches[0].text), normalizedDollarAmount(matches[1].text)};
}

/// A count or other whole number: a JSON integer (or a float with no
/// fraction); text, booleans, fractions and numbers out of range fail the
/// record rather than wrapping into a wrong count.
std::optional<int> optionalInteger(const JsonReader& reader, std::string_view key) { return reader.optional<int>(key); }

int requiredInteger(const JsonReader& reader, std::string_view key) { return reader.required<int>(key); }

} // namespace

RowRunResult RowRunResult::make(RowRunResult fields)
{
    fields.estimatedPriceLow = normalizedOptionalDollarAmount(fields.estimatedPriceLow);
    fields.estimatedPriceHigh = normalizedOptionalDollarAmount(fields.estimatedPriceHigh);
    fields.ebaySuggestedPriceLow = normalizedDollarAmount(fields.ebaySuggestedPriceLow);
    fields.ebaySuggestedPriceHigh = normalizedDollarAmount(fields.ebaySuggestedPriceHigh);
    fields.ebayMedianPrice = normalizedDollarAmount(fields.ebayMedianPrice);
    fields.ebaySuggestedListPrice = normalizedDollarAmount(fields.ebaySuggestedListPrice);
    fields.ebayQuickSalePrice = normalizedDollarAmount(fields.ebayQuickSalePrice);
    fields.ebayPremiumPrice = normalizedDollarAmount(fields.ebayPremiumPrice);
    return fields;
}

RowRunResult RowRunResult::make(RowRunResult fields, const MarketPricing& market)
{
    fields.marketPricing() = market;
    return make(std::move(fields));
}

void to_json(nlohmann::json& json, const RowRunResult& value)
{
    JsonWriter w;
    w.set("rowID", value.rowID)
        .set("runTypeID", value.runTypeID)
        .set("runTypeName", value.runTypeName)
        .set("status", value.status)
        .set("identifiedItem", value.identifiedItem)
        .set("estimatedPriceLow", value.estimatedPriceLow)
        .set("estimatedPriceHigh", value.estimatedPriceHigh)
        .set("modelConfidence", value.modelConfidence)
        .set("identificationNotes", value.identificationNotes)
        .set("extractedUPC", value.extractedUPC)
        .set("extractedIdentifierType", value.extractedIdentifierType)
        .set("extractedIdentifierValue", value.extractedIdentifierValue)
        .set("ebaySearchTermSuggestion", value.ebaySearchTermSuggestion)
        .set("ebayCatalogSearchSuggestion", value.ebayCatalogSearchSuggestion)
        .set("ebayTitleSuggestion", value.ebayTitleSuggestion)
        .set("ebayListingDescription", value.ebayListingDescription)
        .set("ebayCategoryPath", value.ebayCategoryPath)
        .set("ebayCategoryID", value.ebayCategoryID)
        .set("ebayCategoryConfidence", value.ebayCategoryConfidence)
        .set("ebayCategorySelectionNote", value.ebayCategorySelectionNote)
        .set("ebayCategorySelectionError", value.ebayCategorySelectionError)
        .set("ebayMappingReferenceID", value.ebayMappingReferenceID)
        .set("ebayCategoryRequiredFields", value.ebayCategoryRequiredFields)
        .set("ebayCategoryRecommendedFields", value.ebayCategoryRecommendedFields)
        .set("ebayCategoryOptionalFields", value.ebayCategoryOptionalFields)
        .set("ebayCatalogLockedFields", value.ebayCatalogLockedFields)
        .set("ebayCatalogFieldValuesJSON", value.ebayCatalogFieldValuesJSON)
        .set("ebayCategoryFieldValuesJSON", value.ebayCategoryFieldValuesJSON)
        .set("ebayConditionGuess", value.ebayConditionGuess)
        .setOptional("ebayConditionLeftForSeller",
                     value.ebayConditionLeftForSeller ? std::optional<bool>(true) : std::nullopt)
        .set("conditionConfidence", value.conditionConfidence)
        .set("conditionEvidence", value.conditionEvidence)
        .set("ebayBrowseQuery", value.ebayBrowseQuery)
        .setOptional("ebayListingCount", value.ebayListingCount)
        .setOptional("ebayAnalyzedListingCount", value.ebayAnalyzedListingCount)
        .set("ebaySuggestedPriceLow", value.ebaySuggestedPriceLow)
        .set("ebaySuggestedPriceHigh", value.ebaySuggestedPriceHigh)
        .set("ebayMedianPrice", value.ebayMedianPrice)
        .set("ebaySuggestedListPrice", value.ebaySuggestedListPrice)
        .set("ebayQuickSalePrice", value.ebayQuickSalePrice)
        .set("ebayPremiumPrice", value.ebayPremiumPrice)
        .set("ebayFreeShippingRate", value.ebayFreeShippingRate)
        .set("ebayDominantCondition", value.ebayDominantCondition)
        .set("ebayMatchedItemID", value.ebayMatchedItemID)
        .set("ebayItemIDMatchConfidence", value.ebayItemIDMatchConfidence)
        .set("ebayItemIDMatchNote", value.ebayItemIDMatchNote)
        .set("ebayResolvedEPID", value.ebayResolvedEPID)
        .set("ebayEPIDLookupSource", value.ebayEPIDLookupSource)
        .setOptional("ebayEPIDSearchExecuted", value.ebayEPIDSearchExecuted)
        .setOptional("ebayKeywordSearchExecuted", value.ebayKeywordSearchExecuted)
        .setOptional("ebayEPIDReturnedListingCount", value.ebayEPIDReturnedListingCount)
        .setOptional("ebayKeywordReturnedListingCount", value.ebayKeywordReturnedListingCount)
        .setOptional("ebayEPIDListingCount", value.ebayEPIDListingCount)
        .setOptional("ebayKeywordListingCount", value.ebayKeywordListingCount)
        .setOptional("ebayMergedUniqueListingCount", value.ebayMergedUniqueListingCount)
        .set("ebayPricingRangeLow", value.ebayPricingRangeLow)
        .set("ebayPricingRangeHigh", value.ebayPricingRangeHigh)
        .set("ebayPricingCompListings", value.ebayPricingCompListings)
        .setOptionalDate("ebayMarketLastCheckedAt", value.ebayMarketLastCheckedAt)
        .set("ebayCategoryEvidenceSummary", value.ebayCategoryEvidenceSummary)
        .set("ebayDecisionTrace", value.ebayDecisionTrace)
        .set("ebayMarketLookupError", value.ebayMarketLookupError)
        .set("rawResponse", value.rawResponse)
        .setDate("runAt", value.runAt)
        .set("imageCount", value.imageCount);
    json = w.take();
}

void from_json(const nlohmann::json& json, RowRunResult& value)
{
    const JsonReader r(json);
    const auto text = [&r](std::string_view key) { return r.value<std::string>(key, std::string()); };

    RowRunResult out;
    out.rowID = r.required<Uuid>("rowID");
    out.runTypeID = r.required<std::string>("runTypeID");
    out.runTypeName = r.required<std::string>("runTypeName");
    out.status = r.required<RowRunStatus>("status");
    out.identifiedItem = r.required<std::string>("identifiedItem");
    out.estimatedPriceLow = normalizedOptionalDollarAmount(text("estimatedPriceLow"));
    out.estimatedPriceHigh = normalizedOptionalDollarAmount(text("estimatedPriceHigh"));
    out.modelConfidence = text("modelConfidence");
    out.identificationNotes = text("identificationNotes");
    out.extractedUPC = text("extractedUPC");
    out.extractedIdentifierType = text("extractedIdentifierType");
    out.extractedIdentifierValue = text("extractedIdentifierValue");
    // Older results knew only the UPC; it stands in for the identifier.
    if (out.extractedIdentifierValue.empty()) out.extractedIdentifierValue = out.extractedUPC;
    if (out.extractedIdentifierType.empty() && !out.extractedIdentifierValue.empty())
        out.extractedIdentifierType = "UPC";
    out.ebaySearchTermSuggestion = text("ebaySearchTermSuggestion");
    out.ebayCatalogSearchSuggestion = text("ebayCatalogSearchSuggestion");
    out.ebayTitleSuggestion = text("ebayTitleSuggestion");
    out.ebayListingDescription = text("ebayListingDescription");
    out.ebayCategoryPath = text("ebayCategoryPath");
    out.ebayCategoryID = text("ebayCategoryID");
    out.ebayCategoryConfidence = text("ebayCategoryConfidence");
    out.ebayCategorySelectionNote = text("ebayCategorySelectionNote");
    out.ebayCategorySelectionError = text("ebayCategorySelectionError");
    out.ebayMappingReferenceID = text("ebayMappingReferenceID");
    out.ebayCategoryRequiredFields = text("ebayCategoryRequiredFields");
    out.ebayCategoryRecommendedFields = text("ebayCategoryRecommendedFields");
    out.ebayCategoryOptionalFields = text("ebayCategoryOptionalFields");
    out.ebayCatalogLockedFields = text("ebayCatalogLockedFields");
    out.ebayCatalogFieldValuesJSON = text("ebayCatalogFieldValuesJSON");
    out.ebayCategoryFieldValuesJSON = text("ebayCategoryFieldValuesJSON");
    out.ebayConditionGuess = text("ebayConditionGuess");
    out.ebayConditionLeftForSeller = r.optional<bool>("ebayConditionLeftForSeller").value_or(false);
    out.conditionConfidence = text("conditionConfidence");
    out.conditionEvidence = text("conditionEvidence");
    out.ebayBrowseQuery = text("ebayBrowseQuery");
    out.ebayListingCount = optionalInteger(r, "ebayListingCount");
    out.ebayAnalyzedListingCount = optionalInteger(r, "ebayAnalyzedListingCount");

    // Older results kept one range text; it fills whichever bound is blank.
    std::string low = text("ebaySuggestedPriceLow");
    std::string high = text("ebaySuggestedPriceHigh");
    const auto [legacyLow, legacyHigh] = legacySuggestedPriceBounds(text("ebaySuggestedPriceRange"));
    if (low.empty()) low = legacyLow;
    if (high.empty()) high = legacyHigh;
    out.ebaySuggestedPriceLow = normalizedDollarAmount(low);
    out.ebaySuggestedPriceHigh = normalizedDollarAmount(high);

    out.ebayMedianPrice = normalizedDollarAmount(text("ebayMedianPrice"));
    out.ebaySuggestedListPrice = normalizedDollarAmount(text("ebaySuggestedListPrice"));
    out.ebayQuickSalePrice = normalizedDollarAmount(text("ebayQuickSalePrice"));
    out.ebayPremiumPrice = normalizedDollarAmount(text("ebayPremiumPrice"));
    out.ebayFreeShippingRate = text("ebayFreeShippingRate");
    out.ebayDominantCondition = text("ebayDominantCondition");
    out.ebayMatchedItemID = text("ebayMatchedItemID");
    out.ebayItemIDMatchConfidence = text("ebayItemIDMatchConfidence");
    out.ebayItemIDMatchNote = text("ebayItemIDMatchNote");
    out.ebayResolvedEPID = text("ebayResolvedEPID");
    out.ebayEPIDLookupSource = text("ebayEPIDLookupSource");
    out.ebayEPIDSearchExecuted = r.optional<bool>("ebayEPIDSearchExecuted");
    out.ebayKeywordSearchExecuted = r.optional<bool>("ebayKeywordSearchExecuted");
    out.ebayEPIDReturnedListingCount = optionalInteger(r, "ebayEPIDReturnedListingCount");
    out.ebayKeywordReturnedListingCount = optionalInteger(r, "ebayKeywordReturnedListingCount");
    out.ebayEPIDListingCount = optionalInteger(r, "ebayEPIDListingCount");
    out.ebayKeywordListingCount = optionalInteger(r, "ebayKeywordListingCount");
    out.ebayMergedUniqueListingCount = optionalInteger(r, "ebayMergedUniqueListingCount");
    out.ebayPricingRangeLow = text("ebayPricingRangeLow");
    out.ebayPricingRangeHigh = text("ebayPricingRangeHigh");
    out.ebayPricingCompListings = r.value<std::vector<EbayPricingCompSnapshot>>("ebayPricingCompListings", {});
    out.ebayMarketLastCheckedAt = r.optionalDate("ebayMarketLastCheckedAt");
    out.ebayCategoryEvidenceSummary = text("ebayCategoryEvidenceSummary");
    out.ebayDecisionTrace = text("ebayDecisionTrace");
    out.ebayMarketLookupError = text("ebayMarketLookupError");
    out.rawResponse = r.required<std::string>("rawResponse");
    out.runAt = r.requiredDate("runAt");
    out.imageCount = requiredInteger(r, "imageCount");
    value = std::move(out);
}

} // namespace quendral
