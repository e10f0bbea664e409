#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

#include "QuendralDomain/Drafts/IdentifierTypeFamily.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/MarketData/ProductIdentifierCheckDigits.h"

#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::LLMResponseParsingCoordinator {

namespace {

constexpr std::array<std::string_view, 8> answerAbsenceMarkers = {
    "none", "n/a", "na", "unknown", "not visible", "not found", "missing", "null",
};

constexpr std::string_view unknownItem = "Unknown item";

bool isScalarNumberOrBool(const Json& value) { return value.is_number() || value.is_boolean(); }

std::string removingIdentifierLabels(std::string_view candidate)
{
    static constexpr std::array<std::string_view, 25> labels = {
        "ISBN-13", "ISBN13",  "ISBN-10", "ISBN10", "ISBN",  "EAN-13", "EAN13",   "EAN-8",  "EAN8",
        "EAN",     "UPC-A",   "UPCA",    "UPC-E",  "UPCE",  "UPC",    "GTIN-14", "GTIN14", "GTIN-13",
        "GTIN13",  "GTIN-12", "GTIN12",  "GTIN-8", "GTIN8", "GTIN",   "BARCODE",
    };
    std::string text = text::uppercased(candidate);
    for (std::string_view label : labels) text = text::replacingAll(text, label, "");
    return text;
}

std::string stringOf(std::u32string_view codePoints) { return text::fromCodePoints(codePoints); }

/// Reads the whole text as a decimal number: an optional sign, digits with an
/// optional fraction and exponent. No blanks.
std::optional<double> decimalNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return HUGE_VAL; // too large: not a usable price
    if (error != std::errc()) return std::nullopt;
    return value;
}

const Regex& numberPattern()
{
    static const Regex pattern("-?\\d+(?:\\.\\d+)?");
    return pattern;
}

std::string textOrEmpty(const std::optional<std::string>& value) { return value ? *value : std::string(); }

} // namespace

// ---------------------------------------------------------------------------
// JSON extraction and value readers

std::optional<Json> parseJSONObject(std::string_view answer)
{
    if (auto whole = tryParseJson(answer)) {
        if (whole->is_object()) return whole;
        if (whole->is_array() && whole->size() == 1 && (*whole)[0].is_object()) return std::move((*whole)[0]);
    }
    const auto first = answer.find('{');
    const auto last = answer.rfind('}');
    if (first == std::string_view::npos || last == std::string_view::npos || last < first) return std::nullopt;
    if (auto cut = tryParseJson(answer.substr(first, last - first + 1)); cut && cut->is_object()) return cut;
    return std::nullopt;
}

std::optional<std::string> firstNonEmptyValue(const Json* object, const std::vector<std::string_view>& keys)
{
    if (!object || !object->is_object()) return std::nullopt;
    for (std::string_view key : keys) {
        const auto it = object->find(key);
        if (it == object->end()) continue;
        if (it->is_string()) {
            std::string trimmed = text::trimmed(it->get_ref<const std::string&>());
            if (!trimmed.empty()) return trimmed;
        } else if (isScalarNumberOrBool(*it)) {
            return scalarText(*it);
        }
    }
    return std::nullopt;
}

std::string cleanedSuggestion(const std::optional<std::string>& value, std::string_view fallback)
{
    if (!value) return std::string(fallback);
    std::string cleaned = text::replacingAll(*value, "\n", " ");
    cleaned = text::trimmed(text::replacingAll(cleaned, "\r", " "));
    if (cleaned.empty()) return std::string(fallback);
    return cleaned;
}

const Json* resolvedIdentificationObject(const Json* object)
{
    if (!object || !object->is_object() || object->empty()) return nullptr;
    for (std::string_view key : {"identification", "item_identification", "suggestions"}) {
        if (const Json* nested = memberObject(*object, key)) return nested;
    }
    return nullptr;
}

bool isUPCAbsenceMarker(std::string_view value)
{
    const std::string normalized = text::lowercased(text::trimmed(value));
    for (std::string_view marker : answerAbsenceMarkers) {
        if (normalized == marker) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Identifiers

std::string normalizedIdentifierType(std::string_view type)
{
    const std::string t = text::lowercased(text::trimmed(type));
    // A family counts as a word of the type that nothing before it denies:
    // "ISBN-13" and "isbn13" are ISBN, "non-ISBN" and "not a GTIN" name none.
    if (identifierTypeNamesFamily(t, IdentifierFamily::isbn)) return "ISBN";
    if (t == "upc") return "UPC";
    if (identifierTypeNamesFamily(t, IdentifierFamily::gtin) || t == "ean" || t == "barcode") return "GTIN";
    if (t.empty() || t == "none" || t == "unknown" || t == "n/a") return "";
    return "Unknown";
}

std::string normalizedISBN(std::string_view candidate)
{
    std::u32string kept;
    for (char32_t c : text::codePoints(removingIdentifierLabels(candidate))) {
        if (text::isNumber(c) || c == U'X') kept.push_back(c);
    }
    const std::string keptText = stringOf(kept);
    if (kept.size() == 10) return hasValidISBN10CheckDigit(keptText) ? keptText : std::string();
    if (kept.size() == 13) {
        for (char32_t c : kept) {
            if (!text::isNumber(c)) return {};
        }
        if (!text::startsWith(keptText, "978") && !text::startsWith(keptText, "979")) return {};
        return hasValidGS1CheckDigit(keptText) ? keptText : std::string();
    }
    return {};
}

std::string normalizedUPC(std::string_view candidate)
{
    std::u32string kept;
    for (char32_t c : text::codePoints(removingIdentifierLabels(candidate))) {
        if (text::isNumber(c)) kept.push_back(c);
    }
    const std::size_t n = kept.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) return {};
    std::string keptText = stringOf(kept);
    return hasValidGS1CheckDigit(keptText) ? keptText : std::string();
}

std::string normalizedIdentifierForLookup(std::string_view identifier, std::string_view typeHint)
{
    const std::string t = text::trimmed(identifier);
    if (t.empty()) return {};
    const std::string hint = normalizedIdentifierType(typeHint);
    if (hint == "ISBN") {
        if (auto isbn = normalizedISBN(t); !isbn.empty()) return isbn;
        if (auto upc = normalizedUPC(t); !upc.empty()) return upc;
        return t;
    }
    if (hint == "UPC" || hint == "GTIN") {
        if (auto upc = normalizedUPC(t); !upc.empty()) return upc;
        return t;
    }
    if (auto upc = normalizedUPC(t); !upc.empty()) return upc;
    if (auto isbn = normalizedISBN(t); !isbn.empty()) return isbn;
    return t;
}

namespace detail {

bool hasBookishIdentifierContext(std::string_view itemName, std::string_view ebaySearchTerm,
                                 std::string_view ebayTitleSuggestion)
{
    static constexpr std::array<std::string_view, 12> bookWords = {
        "book",   "books",    "novel", "textbook", "paperback", "hardcover",
        "author", "magazine", "comic", "manual",   "guidebook", "workbook",
    };
    const std::string context = text::lowercased(std::string(itemName) + " " + std::string(ebaySearchTerm) + " " +
                                                 std::string(ebayTitleSuggestion));
    return text::containsAny(context, bookWords);
}

ResolvedIdentifier resolveIdentifier(std::string_view explicitType, std::string_view rawIdentifier,
                                     std::string_view rawUPC, std::string_view rawISBN, std::string_view itemName,
                                     std::string_view ebaySearchTerm, std::string_view ebayTitleSuggestion)
{
    const std::string type = normalizedIdentifierType(explicitType);
    const std::string ri = text::trimmed(rawIdentifier);
    const std::string ru = text::trimmed(rawUPC);
    const std::string rb = text::trimmed(rawISBN);

    std::string upc = normalizedUPC(ru);
    if (upc.empty()) upc = normalizedUPC(ri);
    std::string isbn = normalizedISBN(rb);
    if (isbn.empty()) isbn = normalizedISBN(ri);

    const bool hint = text::localizedCaseInsensitiveContains(ri, "isbn") ||
                      text::localizedCaseInsensitiveContains(rb, "isbn") ||
                      hasBookishIdentifierContext(itemName, ebaySearchTerm, ebayTitleSuggestion);
    const auto kind = [](const std::string& v) {
        return text::codePoints(v).size() == 12 ? std::string("UPC") : std::string("GTIN");
    };
    const auto isbnReading = [&]() -> ResolvedIdentifier {
        if (hint || text::codePoints(isbn).size() == 10) return {"ISBN", isbn};
        return {kind(isbn), isbn};
    };

    if (!upc.empty() && !isbn.empty()) {
        if (type == "ISBN" && hint) return {"ISBN", isbn};
        return {kind(upc), upc};
    }
    if (type == "ISBN" && !isbn.empty()) return isbnReading();
    if (!upc.empty()) return {kind(upc), upc};
    if (!isbn.empty()) return isbnReading();
    return {};
}

// ---------------------------------------------------------------------------
// Prices, variants, conditions and confidences

std::string normalizedShippingIncludedPriceEstimate(const std::optional<std::string>& value)
{
    if (!value) return {};
    const std::string trimmed = text::trimmed(*value);
    if (trimmed.empty()) return {};
    const std::string plain = text::replacingAll(text::replacingAll(trimmed, "$", ""), ",", "");

    const auto usable = [](std::optional<double> number) { return number && std::isfinite(*number) && *number > 0; };
    if (const auto whole = decimalNumber(plain); usable(whole)) return locale::formatCPrice(*whole);
    if (const auto match = numberPattern().firstMatch(plain)) {
        if (const auto number = decimalNumber(match->text); usable(number)) return locale::formatCPrice(*number);
    }
    return {};
}

PriceRange normalizedOptionalPriceRangeEstimate(const std::optional<std::string>& value)
{
    if (!value) return {};
    const std::string trimmed = text::trimmed(*value);
    if (trimmed.empty()) return {};

    std::vector<std::string> prices;
    for (const RegexMatch& match : numberPattern().allMatches(trimmed)) {
        std::string price = normalizedShippingIncludedPriceEstimate(text::trimmed(match.text));
        if (!price.empty()) prices.push_back(std::move(price));
    }
    if (prices.empty()) return {};
    if (prices.size() == 1) return {prices[0], prices[0]};
    PriceRange range{prices[0], prices[1]};
    const auto low = decimalNumber(range.low);
    const auto high = decimalNumber(range.high);
    if (low && high && *high < *low) std::swap(range.low, range.high);
    return range;
}

std::string normalizedFastIDProductVariant(const std::optional<std::string>& value)
{
    const std::string t = text::lowercased(text::trimmed(textOrEmpty(value)));
    if (t == "sealed" || t == "factory sealed" || t == "factory-sealed") return "sealed";
    if (t == "complete" || t == "complete set") return "complete";
    if (t == "incomplete") return "incomplete";
    if (t == "parts" || t == "part" || t == "for parts" || t == "replacement part") return "parts";
    if (t == "standard") return "standard";
    return "unknown";
}

std::string normalizedFastIDPricingEvidence(const std::vector<std::string>& texts)
{
    return text::join(text::alphanumericRuns(text::lowercased(text::join(texts, " "))), " ");
}

bool containsFastIDPricingPhrase(std::string_view evidence, const std::vector<std::string_view>& phrases)
{
    const std::string haystack = " " + std::string(evidence) + " ";
    for (std::string_view phrase : phrases) {
        const std::string normalized = normalizedFastIDPricingEvidence({std::string(phrase)});
        if (normalized.empty()) continue;
        if (haystack.find(" " + normalized + " ") != std::string::npos) return true;
    }
    return false;
}

std::string inferredFastIDProductVariant(const std::vector<std::string>& texts)
{
    const std::string evidence = normalizedFastIDPricingEvidence(texts);
    if (containsFastIDPricingPhrase(evidence,
                                    {"factory sealed", "factory-sealed", "new sealed", "unopened", "shrink wrapped"})) {
        return "sealed";
    }
    if (containsFastIDPricingPhrase(evidence, {"incomplete", "not complete"})) return "incomplete";
    if (containsFastIDPricingPhrase(evidence, {"complete set", "complete with", "complete in box", "cib"})) {
        return "complete";
    }
    if (containsFastIDPricingPhrase(evidence, {"for parts", "parts only", "for repair"})) return "parts";
    return "standard";
}

std::string normalizedFastIDPricingCondition(const std::optional<std::string>& value)
{
    const std::string t = text::lowercased(text::trimmed(textOrEmpty(value)));
    if (t == "new" || t == "unused" || t == "sealed" || t == "factory sealed" || t == "factory-sealed") return "new";
    if (t == "used" || t == "preowned" || t == "pre-owned" || t == "opened" || t == "open") return "used";
    if (t == "graded") return "graded";
    if (t == "ungraded" || t == "raw") return "ungraded";
    return "unknown";
}

std::string inferredFastIDPricingCondition(const std::vector<std::string>& texts, std::string_view productVariant)
{
    const std::string evidence = normalizedFastIDPricingEvidence(texts);
    const bool tradingCard = containsFastIDPricingPhrase(evidence, {"card", "trading card"}) &&
                             !containsFastIDPricingPhrase(
                                 evidence, {"card game", "card set", "cards set", "card pack", "card box", "card lot",
                                            "deck of cards", "gift card", "greeting card", "memory card", "sound card",
                                            "video card", "business card", "index card", "card reader"});
    if (tradingCard) {
        const bool graded = containsFastIDPricingPhrase(
            evidence, {"graded", "professionally graded", "slabbed", "gem mint", "psa", "bgs", "cgc", "sgc"});
        return graded ? "graded" : "ungraded";
    }
    if (productVariant == "sealed") return "new";
    if (containsFastIDPricingPhrase(evidence, {"factory sealed", "factory-sealed", "brand new", "new in box", "unused",
                                               "unopened", "shrink wrapped"})) {
        return "new";
    }
    if (containsFastIDPricingPhrase(
            evidence, {"pre owned", "preowned", "used condition", "previously owned", "opened", "loose"})) {
        return "used";
    }
    return "unknown";
}

std::string normalizedMeasurementConfidence(const std::optional<std::string>& value)
{
    const std::string t = text::lowercased(text::trimmed(textOrEmpty(value)));
    if (t == "high" || t == "medium") return t;
    return "low";
}

std::string normalizedSuggestionConfidence(std::string_view value)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return {};
    const std::string lowered = text::lowercased(trimmed);
    if (lowered == "high" || lowered == "medium" || lowered == "low") return lowered;
    return text::trimmed(text::replacingAll(text::replacingAll(trimmed, "\n", " "), "\r", " "));
}

// ---------------------------------------------------------------------------
// Value reading

namespace {

// Answers are small and shallow; a value nested deeper than this is hostile and
// reads as empty instead of exhausting the stack.
constexpr int maximumAnswerValueDepth = 64;

std::string stringValueFromAny(const Json& value, int depth)
{
    if (value.is_string()) return value.get<std::string>();
    if (isScalarNumberOrBool(value)) return scalarText(value);
    if (depth >= maximumAnswerValueDepth) return {};
    if (value.is_array()) {
        bool textsOnly = true;
        for (const Json& element : value) textsOnly = textsOnly && element.is_string();
        std::vector<std::string> parts;
        for (const Json& element : value) {
            std::string part = textsOnly ? text::trimmed(element.get_ref<const std::string&>())
                                         : stringValueFromAny(element, depth + 1);
            if (!part.empty()) parts.push_back(std::move(part));
        }
        return text::join(parts, ", ");
    }
    if (value.is_object()) {
        if (const auto it = value.find("value"); it != value.end()) return stringValueFromAny(*it, depth + 1);
        if (const auto it = value.find("name"); it != value.end()) return stringValueFromAny(*it, depth + 1);
        std::vector<std::string> parts;
        for (const Json& element : value) {
            std::string part = stringValueFromAny(element, depth + 1);
            if (!part.empty()) parts.push_back(std::move(part));
        }
        return text::join(parts, ", ");
    }
    return {};
}

} // namespace

std::string stringValueFromAny(const Json& value) { return stringValueFromAny(value, 0); }

std::optional<std::string> fallbackLine(std::string_view trimmedAnswer)
{
    const std::vector<std::string> lines = text::lines(trimmedAnswer);
    if (lines.empty()) return std::nullopt;
    std::string line = text::trimmed(lines.front());
    if (line.empty()) return std::nullopt;
    // An answer that opens its JSON on the first line ("{", "[{") has no name
    // on that line; taking the brace as the item's name would carry it into
    // titles and searches.
    bool onlyPunctuation = true;
    for (char32_t c : text::codePoints(line)) {
        const bool jsonPunctuation = c == U'{' || c == U'}' || c == U'[' || c == U']' || c == U',' || c == U':' ||
                                     c == U'"' || text::isWhitespace(c);
        if (!jsonPunctuation) {
            onlyPunctuation = false;
            break;
        }
    }
    if (onlyPunctuation) return std::nullopt;
    return line;
}

ItemRunSuggestions defaultSuggestions()
{
    ItemRunSuggestions suggestions;
    suggestions.itemName = std::string(unknownItem);
    suggestions.ebaySearchTerm = std::string(unknownItem);
    suggestions.ebayCatalogSearchTerm = std::string(unknownItem);
    suggestions.ebayTitleSuggestion = std::string(unknownItem);
    suggestions.pricingCondition = "unknown";
    suggestions.productVariant = "unknown";
    suggestions.measurementConfidence = "low";
    return suggestions;
}

namespace {

std::string itemNameOf(const Json& object, const std::optional<std::string>& fallback)
{
    auto name = firstNonEmptyValue(&object, {"item_name", "itemName", "name"});
    if (!name) name = fallback;
    return cleanedSuggestion(name, unknownItem);
}

} // namespace

ItemRunSuggestions extractSuggestions(const Json& object, const std::optional<std::string>& fallback)
{
    const Json* o = &object;
    ItemRunSuggestions s;
    s.itemName = itemNameOf(object, fallback);
    s.ebaySearchTerm = cleanedSuggestion(
        firstNonEmptyValue(o, {"ebay_search_term", "ebaySearchTerm", "search_term", "searchTerm"}), s.itemName);
    s.ebayTitleSuggestion = cleanedSuggestion(
        firstNonEmptyValue(o,
                           {"ebay_title_suggestion", "ebay_title", "ebayTitleSuggestion", "title_suggestion", "title"}),
        s.itemName);
    s.fallbackShippingIncludedPrice = normalizedShippingIncludedPriceEstimate(firstNonEmptyValue(
        o, {"fallback_shipping_included_price", "fallbackShippingIncludedPrice", "fallback_price_shipping_included",
            "fallbackPriceShippingIncluded", "estimated_ebay_price_with_shipping", "estimatedEbayPriceWithShipping",
            "estimated_price_with_shipping", "estimatedPriceWithShipping"}));

    const std::string statedType = normalizedIdentifierType(textOrEmpty(firstNonEmptyValue(
        o, {"identifier_type", "identifierType", "id_type", "idType", "barcode_type", "identifier_kind"})));
    const std::string rawIdentifier = textOrEmpty(
        firstNonEmptyValue(o, {"identifier_value", "identifierValue", "identifier", "barcode_value", "barcode", "gtin",
                               "upc", "ean", "isbn", "isbn13", "isbn10"}));
    const std::string rawUPC = textOrEmpty(firstNonEmptyValue(o, {"upc", "gtin", "barcode", "ean"}));
    const std::string rawISBN = cleanedSuggestion(firstNonEmptyValue(o, {"isbn", "isbn13", "isbn10"}), "");

    const ResolvedIdentifier resolved = resolveIdentifier(statedType, rawIdentifier, rawUPC, rawISBN, s.itemName,
                                                          s.ebaySearchTerm, s.ebayTitleSuggestion);
    s.identifierType = resolved.type;
    s.identifierValue = resolved.value;
    if (resolved.type == "UPC" || resolved.type == "GTIN") {
        s.upc = resolved.value;
    } else if (rawUPC.empty() || isUPCAbsenceMarker(rawUPC)) {
        s.upc = "";
    } else {
        s.upc = "Invalid";
    }

    s.ebayCatalogSearchTerm = cleanedSuggestion(
        firstNonEmptyValue(o, {"ebay_catalog_search_term", "ebayCatalogSearchTerm", "ebay_catalog_search_suggestion",
                               "catalog_search_term", "catalog_search", "catalog_query"}),
        resolved.value.empty() ? s.ebaySearchTerm : resolved.value);
    s.confidence = cleanedSuggestion(firstNonEmptyValue(o, {"confidence"}), "");
    s.notes = cleanedSuggestion(firstNonEmptyValue(o, {"notes", "reasoning", "rationale"}), "");

    const std::vector<std::string> evidence = {s.itemName, s.ebaySearchTerm, s.ebayCatalogSearchTerm,
                                               s.ebayTitleSuggestion, s.notes};
    s.productVariant = normalizedFastIDProductVariant(
        firstNonEmptyValue(o, {"product_variant", "productVariant", "selling_variant", "sellingVariant",
                               "pricing_variant", "pricingVariant"}));
    if (s.productVariant == "unknown") s.productVariant = inferredFastIDProductVariant(evidence);
    s.pricingCondition = normalizedFastIDPricingCondition(
        firstNonEmptyValue(o, {"pricing_condition", "pricingCondition", "target_condition", "targetCondition",
                               "condition_signal", "conditionSignal"}));
    if (s.pricingCondition == "unknown")
        s.pricingCondition = inferredFastIDPricingCondition(evidence, s.productVariant);

    s.visibleMeasurement = cleanedSuggestion(
        firstNonEmptyValue(o, {"visible_measurement", "visibleMeasurement", "measured_dimension", "measuredDimension"}),
        "");
    s.measurementConfidence = normalizedMeasurementConfidence(
        firstNonEmptyValue(o, {"measurement_confidence", "measurementConfidence"}));
    return s;
}

FastItemIdentificationSuggestions extractFastItemIdentificationSuggestions(const Json& object,
                                                                           const std::optional<std::string>& fallback)
{
    const Json* o = &object;
    FastItemIdentificationSuggestions s;
    s.itemName = itemNameOf(object, fallback);
    std::string low = normalizedShippingIncludedPriceEstimate(
        firstNonEmptyValue(o, {"estimated_price_low", "estimatedPriceLow", "price_low", "priceLow", "rough_price_low",
                               "roughPriceLow", "low_price", "lowPrice"}));
    std::string high = normalizedShippingIncludedPriceEstimate(
        firstNonEmptyValue(o, {"estimated_price_high", "estimatedPriceHigh", "price_high", "priceHigh",
                               "rough_price_high", "roughPriceHigh", "high_price", "highPrice"}));
    if (low.empty() || high.empty()) {
        const PriceRange range = normalizedOptionalPriceRangeEstimate(firstNonEmptyValue(
            o, {"estimated_price_range", "estimatedPriceRange", "price_range", "priceRange", "rough_price_range",
                "roughPriceRange", "estimated_value_range", "estimatedValueRange"}));
        if (low.empty()) low = range.low;
        if (high.empty()) high = range.high;
    }
    if (low.empty() != high.empty()) {
        if (low.empty())
            low = high;
        else
            high = low;
    }
    const auto lowNumber = decimalNumber(low);
    const auto highNumber = decimalNumber(high);
    if (lowNumber && highNumber && *highNumber < *lowNumber) std::swap(low, high);
    s.estimatedPriceLow = std::move(low);
    s.estimatedPriceHigh = std::move(high);
    s.confidence = normalizedSuggestionConfidence(cleanedSuggestion(firstNonEmptyValue(o, {"confidence"}), ""));
    s.notes = cleanedSuggestion(firstNonEmptyValue(o, {"notes", "note", "reason", "reasoning", "rationale"}), "");
    return s;
}

std::optional<std::string> matchedAllowedFieldName(std::string_view answerKey,
                                                   const std::vector<std::string>& allowedFieldNames)
{
    const std::string key = normalizedListingFieldKey(answerKey);
    if (key.empty() || allowedFieldNames.empty()) return std::nullopt;
    std::vector<std::string> allowedKeys;
    allowedKeys.reserve(allowedFieldNames.size());
    for (const std::string& name : allowedFieldNames) allowedKeys.push_back(normalizedListingFieldKey(name));
    for (std::size_t i = 0; i < allowedFieldNames.size(); ++i) {
        if (allowedKeys[i] == key) return allowedFieldNames[i];
    }
    for (std::size_t i = 0; i < allowedFieldNames.size(); ++i) {
        const std::string& n = allowedKeys[i];
        if (!n.empty() && (key.find(n) != std::string::npos || n.find(key) != std::string::npos)) {
            return allowedFieldNames[i];
        }
    }
    return std::nullopt;
}

} // namespace detail

// ---------------------------------------------------------------------------
// Answer readers

ItemRunSuggestions extractSuggestions(std::string_view answer)
{
    const std::string trimmed = text::trimmed(answer);
    if (trimmed.empty()) return detail::defaultSuggestions();
    const auto parsed = parseJSONObject(trimmed);
    if (!parsed) return detail::defaultSuggestions();
    const Json* object = resolvedIdentificationObject(&*parsed);
    return detail::extractSuggestions(object ? *object : *parsed, detail::fallbackLine(trimmed));
}

FastItemIdentificationSuggestions extractFastItemIdentificationSuggestions(std::string_view answer)
{
    const std::string trimmed = text::trimmed(answer);
    const auto parsed = trimmed.empty() ? std::nullopt : parseJSONObject(trimmed);
    if (!parsed) {
        FastItemIdentificationSuggestions defaults;
        defaults.itemName = std::string(unknownItem);
        return defaults;
    }
    const Json* object = resolvedIdentificationObject(&*parsed);
    return detail::extractFastItemIdentificationSuggestions(object ? *object : *parsed, detail::fallbackLine(trimmed));
}

std::map<std::string, std::string> extractedFieldValues(const Json* object,
                                                        const std::vector<std::string>& allowedFieldNames)
{
    std::map<std::string, std::string> values;
    if (!object || !object->is_object()) return values;
    const Json* source = memberObject(*object, "field_values");
    if (!source) source = memberObject(*object, "fields");
    if (!source) source = object;

    // Two allowed names that share a key map to the first of them.
    std::map<std::string, std::string> nameByKey;
    for (const std::string& name : allowedFieldNames) nameByKey.emplace(normalizedListingFieldKey(name), name);

    // A key the answer spells as a field's own name wins over one that only
    // holds it: "__Quendral Condition Evidence" holds "Condition", and its
    // sentence is no condition. The answer's internal keys name no field.
    std::set<std::string> namedExactly;
    for (const auto& [key, value] : source->items()) {
        std::optional<std::string> name;
        bool exact = false;
        if (const auto it = nameByKey.find(normalizedListingFieldKey(key)); it != nameByKey.end()) {
            name = it->second;
            exact = true;
        } else if (!key.starts_with("__")) {
            name = detail::matchedAllowedFieldName(key, allowedFieldNames);
        }
        if (!name || (!exact && namedExactly.contains(*name))) continue;
        std::string text = detail::stringValueFromAny(value);
        text = text::trimmed(text::replacingAll(text::replacingAll(text, "\n", " "), "\r", " "));
        if (text.empty() || isUPCAbsenceMarker(text)) continue;
        values[*name] = std::move(text);
        if (exact) namedExactly.insert(*name);
    }
    return values;
}

std::map<std::string, std::string> extractedFieldValues(std::string_view answer,
                                                        const std::vector<std::string>& allowedFieldNames)
{
    const auto parsed = parseJSONObject(answer);
    return extractedFieldValues(parsed ? &*parsed : nullptr, allowedFieldNames);
}

PresetCategoryVisionAnalysis extractPresetCategoryVisionAnalysis(std::string_view answer,
                                                                 const std::vector<std::string>& allowedFieldNames)
{
    PresetCategoryVisionAnalysis analysis;
    analysis.rawResponseText = std::string(answer);
    const std::string trimmed = text::trimmed(answer);
    const auto parsed = parseJSONObject(trimmed);
    if (!parsed) {
        analysis.suggestions = detail::defaultSuggestions();
        return analysis;
    }
    const Json* identification = resolvedIdentificationObject(&*parsed);
    analysis.suggestions = detail::extractSuggestions(identification ? *identification : *parsed,
                                                      detail::fallbackLine(trimmed));
    analysis.fieldValuesByFieldName = extractedFieldValues(&*parsed, allowedFieldNames);
    return analysis;
}

EbayListingTextRefinement extractListingTextRefinement(std::string_view answer)
{
    const auto parsed = parseJSONObject(answer);
    const Json* o = parsed ? &*parsed : nullptr;
    EbayListingTextRefinement refinement;
    refinement.title = cleanedSuggestion(
        firstNonEmptyValue(o, {"ebay_title_suggestion", "ebayTitleSuggestion", "title"}), "");
    refinement.searchTerm = cleanedSuggestion(
        firstNonEmptyValue(o, {"ebay_search_term", "ebaySearchTerm", "search_term", "searchTerm"}), "");
    refinement.catalogSearchTerm = cleanedSuggestion(
        firstNonEmptyValue(
            o, {"ebay_catalog_search_term", "ebayCatalogSearchTerm", "catalog_search_term", "catalogSearchTerm"}),
        "");
    refinement.description = cleanedSuggestion(
        firstNonEmptyValue(o, {"ebay_listing_description", "ebayListingDescription", "listing_description",
                               "listingDescription", "description"}),
        "");
    return refinement;
}

} // namespace quendral::LLMResponseParsingCoordinator
