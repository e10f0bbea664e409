#pragma once
// Legacy Trading choices as offered in pickers, and the return windows this
// system offers and accepts for a legacy return policy.

#include <string>
#include <string_view>
#include <vector>

namespace quendral {

/// A value stored and sent to eBay, with the text shown for it.
struct EbayLegacyTradingOption {
    std::string value;
    std::string label;

    friend bool operator==(const EbayLegacyTradingOption&, const EbayLegacyTradingOption&) = default;
};

namespace EbayLegacyReturnWindowOptionCatalog {

/// "Days_14", "Days_30", "Days_60", in that order.
const std::vector<EbayLegacyTradingOption>& activeOptions();
/// True when the trimmed value is the value of an active option, ignoring
/// case. Labels never match ("30 days" is not active).
bool isActiveValue(std::string_view value);

} // namespace EbayLegacyReturnWindowOptionCatalog

} // namespace quendral
