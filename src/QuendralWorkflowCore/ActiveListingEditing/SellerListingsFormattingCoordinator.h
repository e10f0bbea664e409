#pragma once
// The texts of the seller listings screen: prices as money in the currency
// and locale of the listing's marketplace, the last sync time, table dates,
// how long a listing has been live, and the changes of the last sync.

#include <optional>
#include <string>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral::SellerListingsFormattingCoordinator {

/// The price as money: the marketplace's locale (else the currency's, else
/// `currentLocale`) with two fraction digits; an unreadable price keeps its
/// text behind the currency symbol or code; "n/a" when blank.
std::string money(const std::string& value, const std::string& currency,
                  const std::optional<std::string>& marketplaceID, const std::string& currentLocale);
/// Absent when the value is absent or blank.
std::optional<std::string> optionalMoney(const std::optional<std::string>& value, const std::string& currency,
                                         const std::optional<std::string>& marketplaceID,
                                         const std::string& currentLocale);
/// "2 hr. ago (Dec 17, 2026 at 10:05 AM)".
std::string timestamp(Date date, Date reference);
/// Medium date and short time; empty without a date.
std::string tableDate(const std::optional<Date>& date);
/// The same date over its time, on two lines ("Dec 17, 2026\n10:05 AM"), for a
/// column too narrow for one; empty without a date.
std::string tableDateLines(const std::optional<Date>& date);
/// "<1 day", "1 day", "730 days"; empty without a start time.
std::string timeListed(const std::optional<Date>& startTime, Date now);
/// "Last sync changes: +3 active, -1 active", or "No listing changes detected."
std::string diffSummaryText(const EbaySellerListingsDiffSummary& summary);

/// The locale money is formatted in.
std::string currencyLocale(const std::optional<std::string>& marketplaceID, const std::string& currencyCode,
                           const std::string& currentLocale);

} // namespace quendral::SellerListingsFormattingCoordinator
