#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "QuendralFoundation/Text.h"

// Identifier fields: which field takes the identifier and in what shape.

namespace quendral::DraftCategoryFieldValueRules {

namespace {

/// Every character with a numeric type, in order: digits of any script,
/// fractions and superscripts included, each kept as written.
std::string draftFieldRulesDigits(std::string_view value)
{
    std::u32string digits;
    for (const char32_t codePoint : text::codePoints(value)) {
        if (text::isNumber(codePoint)) digits.push_back(codePoint);
    }
    return text::fromCodePoints(digits);
}

std::size_t draftFieldRulesCharacterCount(std::string_view value) { return text::codePoints(value).size(); }

} // namespace

bool isIdentifierFieldName(std::string_view name)
{
    static const std::set<std::string, std::less<>> identifierKeys = {"upc",    "ean",    "gtin",    "isbn",
                                                                      "isbn10", "isbn13", "barcode", "productcode"};
    // Spelled-out names, wherever they stand in the key ("Global Trade Item Number (GTIN)").
    static const std::string_view identifierPhrases[] = {"universalproductcode", "globaltradeitemnumber",
                                                         "internationalstandardbooknumber"};
    const std::string key = normalizedEbayFieldKey(name);
    if (key.empty()) return false;
    if (identifierKeys.contains(key)) return true;
    for (const std::string_view phrase : identifierPhrases) {
        if (key.find(phrase) != std::string::npos) return true;
    }
    return false;
}

std::optional<std::string> singleIdentifierTargetFieldName(const std::vector<std::string>& requiredFieldNames,
                                                           const std::vector<std::string>& orderedFieldNames)
{
    for (const auto* names : {&requiredFieldNames, &orderedFieldNames}) {
        std::vector<std::string> identifiers;
        for (const std::string& name : *names) {
            if (isIdentifierFieldName(name)) identifiers.push_back(name);
        }
        if (identifiers.size() == 1) return identifiers.front();
    }
    return std::nullopt;
}

std::string normalizedIdentifierValueForFieldMapping(std::string_view value, std::string_view detectedIdentifierType,
                                                     std::string_view targetKey)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return {};
    const std::string digits = draftFieldRulesDigits(trimmedValue);
    const std::size_t digitCount = draftFieldRulesCharacterCount(digits);
    const std::string type = text::uppercased(text::trimmed(detectedIdentifierType));
    if (text::contains(targetKey, "isbn")) {
        // An ISBN-10 may end in the check character "X".
        const std::string compact = text::uppercased(
            text::replacingAll(text::replacingAll(trimmedValue, "-", ""), " ", ""));
        const std::size_t compactCount = draftFieldRulesCharacterCount(compact);
        if (compactCount == 10 || compactCount == 13) return compact;
        if (digitCount == 10 || digitCount == 13) return digits;
        if (type == "ISBN" && !digits.empty()) return digits;
        return {};
    }
    if (digitCount == 8 || digitCount == 12 || digitCount == 13 || digitCount == 14) return digits;
    if (type == "UPC" || type == "GTIN") return digits;
    return {};
}

std::string resolvedIdentifierValueForFieldMapping(
    const DraftBuilderFieldValueResolutionCoordinator::IdentifierValueMapping& mapping)
{
    const std::string targetKey = normalizedEbayFieldKey(mapping.targetFieldName);
    for (const std::string& rawCandidate : {mapping.detectedIdentifierValue, mapping.legacyUPCValue}) {
        const std::string candidate = text::trimmed(rawCandidate);
        if (candidate.empty() || text::equalsCaseInsensitive(candidate, "invalid")) continue;
        std::string normalized = normalizedIdentifierValueForFieldMapping(candidate, mapping.detectedIdentifierType,
                                                                          targetKey);
        if (!normalized.empty()) return normalized;
    }
    return {};
}

std::string syntheticIdentifierFallbackFieldName(std::string_view detectedIdentifierValue,
                                                 std::string_view legacyUPCValue)
{
    std::string value = text::trimmed(detectedIdentifierValue);
    if (value.empty()) value = text::trimmed(legacyUPCValue);
    const std::size_t digitCount = draftFieldRulesCharacterCount(draftFieldRulesDigits(value));
    return digitCount == 8 || digitCount == 12 ? "UPC" : "GTIN";
}

} // namespace quendral::DraftCategoryFieldValueRules
