#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"

#include "QuendralFoundation/Text.h"

namespace quendral::EbayLegacyReturnWindowOptionCatalog {

const std::vector<EbayLegacyTradingOption>& activeOptions()
{
    static const std::vector<EbayLegacyTradingOption> list = {
        {"Days_14", "14 days"},
        {"Days_30", "30 days"},
        {"Days_60", "60 days"},
    };
    return list;
}

bool isActiveValue(std::string_view value)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return false;
    for (const auto& option : activeOptions()) {
        if (text::equalsCaseInsensitive(trimmed, option.value)) return true;
    }
    return false;
}

} // namespace quendral::EbayLegacyReturnWindowOptionCatalog
