#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingAmountValidation.h"

#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::LegacyShippingAmountValidation {

bool legacyShippingAmountIsValid(std::string_view text, bool allowBlank)
{
    const std::string trimmedText = text::trimmed(text);
    if (trimmedText.empty()) return allowBlank;
    if (!DraftReadinessEvaluator::hasAtMostFractionDigits(trimmedText, 2)) return false;
    // The whole text must be the number: "12abc" would reach eBay as it stands.
    const std::optional<double> amount = locale::parsePosixDecimal(trimmedText);
    return amount && *amount >= 0;
}

std::optional<std::string> legacyShippingCostValidationMessage(const TradingShippingServiceEntry& entry,
                                                               EbayLegacyShippingRateType shippingRateType,
                                                               ActiveLegacyShippingServiceScope scope)
{
    if (shippingRateType == EbayLegacyShippingRateType::calculated) return std::nullopt;
    // Free shipping excuses a domestic cost only; an international one is always priced.
    if (scope == ActiveLegacyShippingServiceScope::domestic && entry.freeShipping.value_or(false)) return std::nullopt;
    if (legacyShippingAmountIsValid(entry.cost, false)) return std::nullopt;
    return "Shipping cost must be a number zero or greater with no more than 2 decimals.";
}

std::optional<std::string> legacyShippingAdditionalCostValidationMessage(const TradingShippingServiceEntry& entry)
{
    if (legacyShippingAmountIsValid(entry.additionalCost, true)) return std::nullopt;
    return "Additional item shipping cost must be blank or a number zero or greater with no more than 2 decimals.";
}

} // namespace quendral::LegacyShippingAmountValidation
