#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsFormattingCoordinator.h"

#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/DateStyles.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

namespace quendral::SellerListingsFormattingCoordinator {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> marketplaceLocales = {
    {{"EBAY_US", "en_US"}, {"EBAY_GB", "en_GB"}, {"EBAY_DE", "de_DE"}, {"EBAY_AU", "en_AU"}, {"EBAY_CA", "en_CA"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> currencyLocales = {
    {{"USD", "en_US"}, {"GBP", "en_GB"}, {"EUR", "de_DE"}, {"AUD", "en_AU"}, {"CAD", "en_CA"}}};

template <std::size_t N>
const std::string_view* lookedUp(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                                 std::string_view key)
{
    for (const auto& [from, to] : table)
        if (from == key) return &to;
    return nullptr;
}

} // namespace

std::string currencyLocale(const std::optional<std::string>& marketplaceID, const std::string& currencyCode,
                           const std::string& currentLocale)
{
    // The marketplace wins: dollars on the German site read the German way.
    if (marketplaceID)
        if (const auto* found = lookedUp(marketplaceLocales, text::uppercased(text::trimmed(*marketplaceID))))
            return std::string(*found);
    if (const auto* found = lookedUp(currencyLocales, currencyCode)) return std::string(*found);
    return currentLocale;
}

std::string money(const std::string& value, const std::string& currency,
                  const std::optional<std::string>& marketplaceID, const std::string& currentLocale)
{
    const std::string trimmedValue = text::trimmed(value);
    const std::string code = text::uppercased(text::trimmed(currency));
    if (trimmedValue.empty()) return "n/a";
    const std::string localeId = currencyLocale(marketplaceID, code, currentLocale);
    if (const auto amount = leadingPosixDecimal(text::replacingAll(trimmedValue, ",", ""))) {
        std::string formatted = locale::formatCurrency(amount->toDouble(), code, localeId, 2);
        if (!formatted.empty()) return formatted;
    }
    if (!code.empty())
        if (const auto symbol = locale::currencySymbol(code, localeId)) return *symbol + trimmedValue;
    if (code.empty()) return trimmedValue;
    return code + " " + trimmedValue;
}

std::optional<std::string> optionalMoney(const std::optional<std::string>& value, const std::string& currency,
                                         const std::optional<std::string>& marketplaceID,
                                         const std::string& currentLocale)
{
    if (!value) return std::nullopt;
    const std::string trimmedValue = text::trimmed(*value);
    if (trimmedValue.empty()) return std::nullopt;
    return money(trimmedValue, currency, marketplaceID, currentLocale);
}

std::string timestamp(Date date, Date reference)
{
    return locale::relativeDateTimePhrase(date, reference, "en_US_POSIX") + " (" +
           date::formatMediumDateShortTime(date, "en_US_POSIX") + ")";
}

std::string tableDate(const std::optional<Date>& date)
{
    return date ? date::formatMediumDateShortTime(*date, "en_US_POSIX") : std::string();
}

std::string tableDateLines(const std::optional<Date>& date)
{
    if (!date) return {};
    return date::format(*date, date::mediumDatePattern("en_US_POSIX"), "en_US_POSIX") + "\n" +
           date::format(*date, date::shortTimePattern("en_US_POSIX"), "en_US_POSIX");
}

std::string timeListed(const std::optional<Date>& startTime, Date now)
{
    if (!startTime) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - *startTime).count();
    if (seconds < 86'400) return "<1 day";
    if (seconds < 172'800) return "1 day";
    return std::to_string(seconds / 86'400) + " days";
}

std::string diffSummaryText(const EbaySellerListingsDiffSummary& summary)
{
    std::vector<std::string> parts;
    if (summary.activeAdded >= 1) parts.push_back("+" + std::to_string(summary.activeAdded) + " active");
    if (summary.activeUpdated >= 1) parts.push_back("~" + std::to_string(summary.activeUpdated) + " active");
    if (summary.activeRemoved >= 1) parts.push_back("-" + std::to_string(summary.activeRemoved) + " active");
    if (parts.empty()) return "No listing changes detected.";
    return "Last sync changes: " + text::join(parts, ", ");
}

} // namespace quendral::SellerListingsFormattingCoordinator
