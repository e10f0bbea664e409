#include "QuendralWorkflowCore/RunActivity/RowResultTagRules.h"

#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RowResultTag {

namespace {

/// The value, or what stands for it when it is empty.
std::string rowResultTagValueOr(const std::string& value, const std::string& placeholder)
{
    return value.empty() ? placeholder : value;
}

} // namespace

std::string fallbackFailureText(RunPresetWorkflowStyle style)
{
    return style == RunPresetWorkflowStyle::fastID ? "Fast ID failed" : "Draft build failed";
}

std::string failureSummary(const RowRunResult& result, RunPresetWorkflowStyle style)
{
    const std::string fallback = fallbackFailureText(style);
    const std::string response = text::trimmed(result.rawResponse);
    if (response.empty()) return fallback;
    const std::string firstLine = response.substr(0, response.find_first_of("\r\n"));
    std::string joined;
    std::string word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        if (!joined.empty()) joined += ' ';
        joined += word;
        word.clear();
    };
    for (const std::string& character : text::graphemes(firstLine)) {
        if (text::isBlank(character)) {
            flushWord();
        } else {
            word += character;
        }
    }
    flushWord();
    const std::string summary = text::trimmed(joined);
    if (summary.empty() || text::lowercased(summary) == "failed") return fallback;
    if (text::graphemeCount(summary) <= failureSummaryLimit) return summary;
    return text::trimmed(text::graphemePrefix(summary, failureSummaryLimit - 1)) + "\u2026";
}

std::string title(const RowRunResult& result, RunPresetWorkflowStyle style)
{
    if (result.status == RowRunStatus::failed) return failureSummary(result, style);
    const std::string item = text::trimmed(result.identifiedItem);
    if (!item.empty()) return item;
    return style == RunPresetWorkflowStyle::fastID ? "Identified" : "Draft ready";
}

std::string formattedOptionalWholeNumber(const std::optional<int>& count)
{
    if (!count) return "-";
    return locale::formatWholeNumber(*count);
}

std::string resolvedProductIDText(const RowRunResult& result)
{
    if (!result.ebayResolvedEPID.empty()) return result.ebayResolvedEPID;
    if (!result.ebayMatchedItemID.empty()) return result.ebayMatchedItemID;
    return "-";
}

std::vector<std::string> tooltipLines(const RowRunResult& result, RunPresetWorkflowStyle style)
{
    const std::string header = std::string(style == RunPresetWorkflowStyle::fastID ? "Last Fast ID run"
                                                                                   : "Last draft build") +
                               ": " + date::formatMediumDateShortTime(result.runAt, locale::currentLocale()) + " via " +
                               WorkflowTerminology::modernRunTypeName(result.runTypeName);
    if (result.status == RowRunStatus::failed) {
        const std::string summary = failureSummary(result, style);
        if (summary == fallbackFailureText(style)) return {header};
        return {header, "Error: " + summary};
    }
    const std::string fieldsPlaceholder = result.ebayCategoryPath.empty() ? "-" : "Unavailable";
    std::string productIDSource = "-";
    if (!result.ebayResolvedEPID.empty()) {
        productIDSource = "epid";
    } else if (!result.ebayMatchedItemID.empty()) {
        productIDSource = "listing_match";
    }
    std::vector<std::string> lines{
        header,
        "Detected UPC: " + rowResultTagValueOr(result.extractedUPC, "-"),
        "Detected Identifier Type: " + rowResultTagValueOr(result.extractedIdentifierType, "-"),
        "Detected Identifier Value: " + rowResultTagValueOr(result.extractedIdentifierValue, "-"),
        "eBay Search: " + rowResultTagValueOr(result.ebaySearchTermSuggestion, "-"),
        "eBay Catalog Search: " + rowResultTagValueOr(result.ebayCatalogSearchSuggestion, "-"),
        "eBay Title: " + rowResultTagValueOr(result.ebayTitleSuggestion, "-"),
        "eBay Category: " + rowResultTagValueOr(result.ebayCategoryPath, "-"),
        "Category Confidence: " + rowResultTagValueOr(result.ebayCategoryConfidence, "-"),
        "Required eBay Fields: " + rowResultTagValueOr(result.ebayCategoryRequiredFields, fieldsPlaceholder),
        "Recommended eBay Fields: " + rowResultTagValueOr(result.ebayCategoryRecommendedFields, fieldsPlaceholder),
        "Optional eBay Fields: " + rowResultTagValueOr(result.ebayCategoryOptionalFields, fieldsPlaceholder),
        "US Buy It Now Listings: " + formattedOptionalWholeNumber(result.ebayListingCount),
        "Priced Listings Used: " + formattedOptionalWholeNumber(result.ebayAnalyzedListingCount),
        "Median Active Price: " + rowResultTagValueOr(result.ebayMedianPrice, "-"),
        "Suggested List Price: " + rowResultTagValueOr(result.ebaySuggestedListPrice, "-"),
        "Quick-Sale Price: " + rowResultTagValueOr(result.ebayQuickSalePrice, "-"),
        "Premium Price Ceiling: " + rowResultTagValueOr(result.ebayPremiumPrice, "-"),
        "Free Shipping Rate: " + rowResultTagValueOr(result.ebayFreeShippingRate, "-"),
        "Dominant Condition: " + rowResultTagValueOr(result.ebayDominantCondition, "-"),
        "eBay Product ID: " + resolvedProductIDText(result),
        "Product ID Source: " + productIDSource,
        "EPID Listings Used: " + formattedOptionalWholeNumber(result.ebayEPIDListingCount),
        "Keyword Listings Used: " + formattedOptionalWholeNumber(result.ebayKeywordListingCount),
        "Unique Listings Combined: " + formattedOptionalWholeNumber(result.ebayMergedUniqueListingCount),
        "Decision Trace: " + rowResultTagValueOr(result.ebayDecisionTrace, "-"),
    };
    if (!result.ebayCategorySelectionError.empty()) {
        lines.push_back("Category Selection: " + result.ebayCategorySelectionError);
    }
    if (!result.ebayMarketLookupError.empty()) lines.push_back("eBay Lookup: " + result.ebayMarketLookupError);
    lines.push_back("Item: " + result.identifiedItem);
    return lines;
}

std::string tooltipText(const RowRunResult& result, RunPresetWorkflowStyle style)
{
    std::string joined;
    for (const auto& line : tooltipLines(result, style)) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}

} // namespace quendral::RowResultTag
