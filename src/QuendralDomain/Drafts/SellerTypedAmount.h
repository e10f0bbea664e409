#pragma once
// The one reader of amounts a seller types (prices, offer amounts, shipping
// costs, package weights and sizes). Sellers write "12,50" as often as
// "12.50", and "1,250" as often as "1250"; every reader of such a field goes
// through here so that a price never lists at a hundred times what was meant.

#include <optional>
#include <string>
#include <string_view>

#include "QuendralFoundation/Decimal.h"

namespace quendral::SellerTypedAmount {

/// The typed text as a plain decimal text (point as decimal mark, no
/// grouping): white space around it and every "$" dropped; with no point, a
/// comma followed by exactly one or two final digits is the decimal mark
/// ("12,50" gives "12.50"); other commas must stand before groups of three
/// digits and are dropped ("1,250.00" gives "1250.00"). Nothing for blank
/// text and for a comma that is neither ("12,5000", "1.250,50").
std::optional<std::string> normalizedText(std::string_view typed);

/// The typed amount, any sign: `normalizedText` read as an exact decimal.
/// Nothing for blank or unreadable text.
std::optional<Decimal> amount(std::string_view typed);

} // namespace quendral::SellerTypedAmount
