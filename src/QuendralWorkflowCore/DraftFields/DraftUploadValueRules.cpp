#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"

#include <map>

#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"

namespace quendral::DraftCategoryFieldValueRules {

std::optional<std::string> normalizedDraftUploadPrice(std::string_view price)
{
    // "12,50" is twelve fifty, as everywhere a seller types an amount; a
    // comma before a group of three digits is grouping and goes.
    const std::optional<Decimal> amount = SellerTypedAmount::amount(price);
    if (!amount) return std::nullopt;
    static const Decimal lowestPrice = *Decimal::parse("0.99");
    if (*amount < lowestPrice) return std::nullopt;
    return locale::formatCPrice(amount->toDouble());
}

std::vector<std::string> draftUploadCurrencyOptions()
{
    std::vector<std::string> codes;
    for (const EbayMarketplace& marketplace : EbayMarketplace::supportedEnglish()) {
        codes.push_back(marketplace.currencyCode);
    }
    return codes;
}

std::string draftUploadCurrencyDisplayLabel(std::string_view currencyCode)
{
    static const std::map<std::string, std::string, std::less<>> labels = {
        {"USD", "US Dollar"},         {"GBP", "British Pound"},   {"EUR", "Euro"},
        {"AUD", "Australian Dollar"}, {"CAD", "Canadian Dollar"},
    };
    const auto found = labels.find(text::uppercased(text::trimmed(currencyCode)));
    if (found != labels.end()) return found->second;
    return DraftConditionValueLabels::humanReadableDraftOptionLabel(currencyCode);
}

std::string legacyReturnPolicyMetadataCacheKey(std::string_view marketplaceID, std::string_view categoryID)
{
    const std::string marketplace = text::lowercased(text::trimmed(marketplaceID));
    const std::string category = text::lowercased(text::trimmed(categoryID));
    if (marketplace.empty() || category.empty()) return {};
    return marketplace + "::" + category;
}

} // namespace quendral::DraftCategoryFieldValueRules
