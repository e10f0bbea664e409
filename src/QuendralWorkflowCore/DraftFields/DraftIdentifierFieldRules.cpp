#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "QuendralFoundation/Text.h"

// Identifier fields: which field takes the identifier and in what shape.

namespace quendral::DraftCategoryFieldValueRules {

namespace {

std::string draftFieldRulesDigits(std::string_view value)
{
    std::string digits;
    for (const char c : value) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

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
            if (isIdentifierFieldName(name)) identifiers.push_back(text::trimmed(name));
        }
        if (identifiers.size() == 1) return identifiers.front();
    }
    return std::nullopt;
}

std::string resolvedIdentifierValueForFieldMapping(
    const DraftBuilderFieldValueResolutionCoordinator::IdentifierValueMapping& mapping)
{
    const std::string targetKey = normalizedEbayFieldKey(mapping.targetFieldName);
    const std::string detectedType = text::uppercased(text::trimmed(mapping.detectedIdentifierType));
    for (const std::string& rawCandidate : {mapping.detectedIdentifierValue, mapping.legacyUPCValue}) {
        const std::string candidate = text::trimmed(rawCandidate);
        if (candidate.empty() || text::equalsCaseInsensitive(candidate, "invalid")) continue;
        const std::string digits = draftFieldRulesDigits(candidate);
        std::string normalized;
        if (targetKey.find("isbn") != std::string::npos) {
            const std::string compact = text::uppercased(
                text::replacingAll(text::replacingAll(candidate, "-", ""), " ", ""));
            if (compact.size() == 10 || compact.size() == 13) {
                normalized = compact;
            } else if (digits.size() == 10 || digits.size() == 13 || (detectedType == "ISBN" && !digits.empty())) {
                normalized = digits;
            }
        } else if (digits.size() == 8 || digits.size() == 12 || digits.size() == 13 || digits.size() == 14 ||
                   ((detectedType == "UPC" || detectedType == "GTIN") && !digits.empty())) {
            normalized = digits;
        }
        if (!normalized.empty()) return normalized;
    }
    return {};
}

std::string syntheticIdentifierFallbackFieldName(std::string_view detectedIdentifierValue,
                                                 std::string_view legacyUPCValue)
{
    std::string value = text::trimmed(detectedIdentifierValue);
    if (value.empty()) value = text::trimmed(legacyUPCValue);
    const std::size_t digitCount = draftFieldRulesDigits(value).size();
    return digitCount == 8 || digitCount == 12 ? "UPC" : "GTIN";
}

} // namespace quendral::DraftCategoryFieldValueRules
