#include "QuendralWorkflowCore/AIUsage/AIUsageCustomDateInput.h"

#include "QuendralFoundation/Text.h"

namespace quendral::AIUsageCustomDateInput {

std::string_view placeholder(EbayMarketplaceDateOrder order)
{
    return order == EbayMarketplaceDateOrder::dayMonthYear ? "DD/MM/YYYY" : "MM/DD/YYYY";
}

std::string_view displayPattern(EbayMarketplaceDateOrder order)
{
    return order == EbayMarketplaceDateOrder::dayMonthYear ? "dd/MM/yyyy" : "MM/dd/yyyy";
}

std::string formattedSelectionText(Date selection, EbayMarketplaceDateOrder order)
{
    return date::format(selection, AIUsageCustomDateInput::displayPattern(order), "en_US_POSIX");
}

std::optional<Date> parsedTypedDate(std::string_view typed, EbayMarketplaceDateOrder order)
{
    std::string text = text::trimmed(typed);
    if (text.empty()) return std::nullopt;
    for (char& character : text) {
        if (character == '-' || character == '.') character = '/';
    }
    for (const std::string_view pattern : quendral::acceptedInputPatterns(order)) {
        // Strict reading in the system's time zone gives the start of the typed day.
        if (auto day = date::parse(text, pattern, "en_US_POSIX")) return day;
    }
    return std::nullopt;
}

Commit commitTextInput(std::string_view draftText, Date selection, EbayMarketplaceDateOrder order)
{
    const auto typed = parsedTypedDate(draftText, order);
    const Date chosen = typed.value_or(selection);
    return {.selection = chosen, .draftText = formattedSelectionText(chosen, order), .accepted = typed.has_value()};
}

} // namespace quendral::AIUsageCustomDateInput
