#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

#include <optional>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftFieldInputRules {

namespace {

bool isWholeNumberCharacter(char32_t codePoint) { return text::wholeNumberValue(codePoint).has_value(); }

std::string filteredMeasurementCharacters(std::string_view typed, int maxFractionDigits)
{
    std::string result;
    bool hasPoint = false;
    int fractionDigits = 0;
    for (const char32_t codePoint : text::codePoints(typed)) {
        if (isWholeNumberCharacter(codePoint)) {
            if (hasPoint) {
                if (fractionDigits >= maxFractionDigits) continue;
                ++fractionDigits;
            }
            result += text::fromCodePoint(codePoint);
        } else if (codePoint == U'.' && maxFractionDigits >= 0 && !hasPoint) {
            if (result.empty()) result += '0';
            result += '.';
            hasPoint = true;
        }
    }
    return result;
}

} // namespace

std::string sanitizedMeasurementInput(std::string_view text, int maxFractionDigits)
{
    if (maxFractionDigits < 0) return sanitizedWholeNumberInput(text);
    // A decimal comma becomes a point before the filter drops what is left
    // of the grouping; text the reader cannot take ("12," mid-typing) is
    // filtered as typed.
    const std::optional<std::string> amount = SellerTypedAmount::normalizedText(text);
    return filteredMeasurementCharacters(amount ? std::string_view(*amount) : text, maxFractionDigits);
}

std::string sanitizedWholeNumberInput(std::string_view text)
{
    std::string result;
    for (const char32_t codePoint : text::codePoints(text)) {
        if (isWholeNumberCharacter(codePoint)) result += text::fromCodePoint(codePoint);
    }
    return result;
}

std::string sanitizedDraftMoneyFieldInput(std::string_view text) { return sanitizedMeasurementInput(text, 2); }

std::string typedAmountKeystrokeText(std::string_view text)
{
    std::string result;
    for (const char32_t codePoint : text::codePoints(text)) {
        if (isWholeNumberCharacter(codePoint) || codePoint == U'.' || codePoint == U',') {
            result += text::fromCodePoint(codePoint);
        }
    }
    return result;
}

bool normalizedDraftBooleanSelectionValue(std::string_view text)
{
    const std::string value = text::lowercased(text::trimmed(text));
    return value == "true" || value == "yes" || value == "on" || value == "1";
}

bool isAffirmativeDraftFieldValue(std::string_view value)
{
    const std::string key = normalizedListingFieldKey(value);
    return key == "true" || key == "yes" || key == "on" || key == "enabled" || key == "1";
}

std::string draftStoredAspectFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    if (key.empty()) return {};
    const auto exact = snapshot.fieldValuesByName.find(std::string(fieldName));
    if (exact != snapshot.fieldValuesByName.end()) {
        std::string value = text::trimmed(exact->second);
        if (!value.empty()) return value;
    }
    for (const auto& [name, value] : snapshot.fieldValuesByName) {
        if (normalizedListingFieldKey(name) != key) continue;
        std::string trimmedValue = text::trimmed(value);
        if (!trimmedValue.empty()) return trimmedValue;
    }
    return {};
}

} // namespace quendral::DraftFieldInputRules
