#pragma once
// Reads every language-model answer, whatever the provider: finds the JSON
// object in the answer text, reads values under the contract's keys and the
// aliases models use, normalises identifiers, prices and vocabularies, and
// fills the suggestion records. Nothing here fails: an unreadable answer gives
// defaults; judging an answer is the validators' job.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

namespace quendral::LLMResponseParsingCoordinator {

// ---------------------------------------------------------------------------
// JSON extraction and value readers

/// The object of an answer: the whole text as a JSON object, the only object
/// of a one-element array, or the text from the first "{" to the last "}".
/// There is no further repair. The text is not trimmed here.
std::optional<nlohmann::json> parseJSONObject(std::string_view answer);

/// The first usable value under `keys`, in order: a text with something left
/// after trimming (returned trimmed), or a number or boolean as text (at once).
/// Arrays, objects and null are passed over. Absent object: none.
std::optional<std::string> firstNonEmptyValue(const nlohmann::json* object, const std::vector<std::string_view>& keys);

/// Line breaks become spaces and the result is trimmed; the fallback when the
/// value is absent or nothing is left.
std::string cleanedSuggestion(const std::optional<std::string>& value, std::string_view fallback);

/// The nested identification object under "identification",
/// "item_identification" or "suggestions"; none for a flat answer.
const nlohmann::json* resolvedIdentificationObject(const nlohmann::json* object);

/// "none", "n/a", "na", "unknown", "not visible", "not found", "missing" or
/// "null", after trimming and lowercasing.
bool isUPCAbsenceMarker(std::string_view text);

// ---------------------------------------------------------------------------
// Identifiers

/// "ISBN", "UPC", "GTIN", "Unknown" or the empty text (no identifier).
std::string normalizedIdentifierType(std::string_view type);
/// A checksum-valid ISBN-10 (possibly ending in "X") or ISBN-13; else empty.
std::string normalizedISBN(std::string_view candidate);
/// A checksum-valid GS1 number of 8, 12, 13 or 14 digits; else empty.
std::string normalizedUPC(std::string_view candidate);
/// The normalised identifier for a lookup, falling back to the trimmed input
/// when no check digit validates.
std::string normalizedIdentifierForLookup(std::string_view identifier, std::string_view typeHint);

// ---------------------------------------------------------------------------
// Answer readers

/// The item identification (or fast identification) answer as suggestions.
ItemRunSuggestions extractSuggestions(std::string_view answer);
/// The Fast ID answer: name, rough price range, confidence and notes.
FastItemIdentificationSuggestions extractFastItemIdentificationSuggestions(std::string_view answer);

/// Field values of an answer object, keyed by the allowed names exactly as the
/// request wrote them; absence markers and empty values are dropped.
std::map<std::string, std::string> extractedFieldValues(const nlohmann::json* object,
                                                        const std::vector<std::string>& allowedFieldNames);
/// The same, parsing the answer text first.
std::map<std::string, std::string> extractedFieldValues(std::string_view answer,
                                                        const std::vector<std::string>& allowedFieldNames);

PresetCategoryVisionAnalysis extractPresetCategoryVisionAnalysis(std::string_view answer,
                                                                 const std::vector<std::string>& allowedFieldNames);

EbayListingTextRefinement extractListingTextRefinement(std::string_view answer);

// ---------------------------------------------------------------------------
// Building blocks of the readers, exposed for their tests.
namespace detail {

/// Any JSON value as one text: texts unchanged, numbers and booleans in their
/// text form, arrays joined with ", ", objects by "value", then "name", then
/// all their values.
std::string stringValueFromAny(const nlohmann::json& value);

bool hasBookishIdentifierContext(std::string_view itemName, std::string_view ebaySearchTerm,
                                 std::string_view ebayTitleSuggestion);

struct ResolvedIdentifier {
    std::string type;
    std::string value;
    friend bool operator==(const ResolvedIdentifier&, const ResolvedIdentifier&) = default;
};
ResolvedIdentifier resolveIdentifier(std::string_view explicitType, std::string_view rawIdentifier,
                                     std::string_view rawUPC, std::string_view rawISBN, std::string_view itemName,
                                     std::string_view ebaySearchTerm, std::string_view ebayTitleSuggestion);

/// "%.2f" in the POSIX manner, greater than zero; else empty.
std::string normalizedShippingIncludedPriceEstimate(const std::optional<std::string>& text);
struct PriceRange {
    std::string low;
    std::string high;
    friend bool operator==(const PriceRange&, const PriceRange&) = default;
};
PriceRange normalizedOptionalPriceRangeEstimate(const std::optional<std::string>& text);

std::string normalizedFastIDProductVariant(const std::optional<std::string>& text);
std::string inferredFastIDProductVariant(const std::vector<std::string>& texts);
std::string normalizedFastIDPricingCondition(const std::optional<std::string>& text);
std::string inferredFastIDPricingCondition(const std::vector<std::string>& texts, std::string_view productVariant);
std::string normalizedFastIDPricingEvidence(const std::vector<std::string>& texts);
bool containsFastIDPricingPhrase(std::string_view evidence, const std::vector<std::string_view>& phrases);
std::string normalizedMeasurementConfidence(const std::optional<std::string>& text);
std::string normalizedSuggestionConfidence(std::string_view text);

/// The first line of the trimmed answer, trimmed; none when it holds only JSON
/// punctuation, which never names an item.
std::optional<std::string> fallbackLine(std::string_view trimmedAnswer);

ItemRunSuggestions extractSuggestions(const nlohmann::json& object, const std::optional<std::string>& fallbackLine);
FastItemIdentificationSuggestions extractFastItemIdentificationSuggestions(
    const nlohmann::json& object, const std::optional<std::string>& fallbackLine);

/// The default record of an answer that cannot be read.
ItemRunSuggestions defaultSuggestions();

std::optional<std::string> matchedAllowedFieldName(std::string_view answerKey,
                                                   const std::vector<std::string>& allowedFieldNames);

} // namespace detail
} // namespace quendral::LLMResponseParsingCoordinator
