#pragma once
// The typed custom date of the AI usage filters: shown in the display pattern
// of the marketplace's date order, read strictly against that order's
// accepted patterns ("-" and "." count as "/"), as the start of the typed day
// in the system's time zone.

#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral::AIUsageCustomDateInput {

// The field shows and hints four-digit years: the marketplace's own two-digit
// display pattern would not read back under the accepted four-digit patterns,
// so a commit of the shown text on focus loss would move the year to 0025.
/// "MM/DD/YYYY" or "DD/MM/YYYY".
std::string_view placeholder(EbayMarketplaceDateOrder order);
/// "MM/dd/yyyy" or "dd/MM/yyyy".
std::string_view displayPattern(EbayMarketplaceDateOrder order);

/// `selection` in the order's display pattern ("03/05/2025" for monthDayYear).
std::string formattedSelectionText(Date selection, EbayMarketplaceDateOrder order);

/// The day a typed text names, at 00:00; nothing for text that is blank once
/// trimmed or that no accepted pattern of the order reads exactly.
std::optional<Date> parsedTypedDate(std::string_view typed, EbayMarketplaceDateOrder order);

/// What a commit does: the new selection (the typed day, else the old one)
/// and the text the field shows afterwards.
struct Commit {
    Date selection;
    std::string draftText;
    /// The typed text named a day (even the day already selected).
    bool accepted = false;
};
Commit commitTextInput(std::string_view draftText, Date selection, EbayMarketplaceDateOrder order);

} // namespace quendral::AIUsageCustomDateInput
