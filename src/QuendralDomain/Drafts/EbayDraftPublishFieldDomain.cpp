#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

#include <array>
#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayDraftPublishFieldKey {

namespace {

struct KeyRow {
    std::string_view key;
    std::string_view label; ///< empty: the key has no label
};

// One row per key, in the order of `all`.
constexpr std::array<KeyRow, 37> keyTable{{
    {marketplaceID, "Marketplace"},
    {merchantLocationKey, "Item Location"},
    {availableQuantity, "Quantity"},
    {listingDuration, "Listing Duration"},
    {format, "Listing Format"},
    {currency, "Currency"},
    {conditionEnum, "Condition Detail"},
    {packageType, "Package Type"},
    {packageWeightValue, "Package Weight"},
    {packageWeightUnit, "Package Weight Unit"},
    {packageDimensionLength, "Package Length"},
    {packageDimensionWidth, "Package Width"},
    {packageDimensionHeight, "Package Height"},
    {packageDimensionUnit, "Package Dimension Unit"},
    {fulfillmentPolicyID, "Shipping Policy"},
    {paymentPolicyID, "Payment Policy"},
    {returnPolicyID, "Return Policy"},
    {legacyLocationName, "Item Location"},
    {legacyPostalCode, "Postal Code"},
    {legacyCountry, "Country"},
    {legacyDispatchTimeMax, "Handling Time"},
    {legacyShippingRateType, "Domestic Shipping Cost Type"},
    {legacyShippingServiceCode, "Shipping Service"},
    {legacyShippingCost, "Shipping Cost"},
    {legacyFreeShipping, "Free Shipping"},
    {legacyReturnsAccepted, "Returns"},
    {legacyReturnWindow, "Return Window"},
    {legacyReturnShippingCostPayer, "Return Shipping Paid By"},
    {storeCategoryID, "Store Category"},
    {allowOffers, "Allow Offers"},
    {offerMinimumAmount, "Minimum Offer"},
    {offerAutoAcceptAmount, "Auto Accept Offer"},
    {irregularPackage, "Irregular Package"},
    {packageWeightPounds, "Package Weight Pounds"},
    {packageWeightOunces, "Package Weight Ounces"},
    {sourceDescriptionHTML, ""},
    {sourceListingType, ""},
}};

} // namespace

const std::vector<std::string>& all()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        out.reserve(keyTable.size());
        for (const auto& row : keyTable) out.emplace_back(row.key);
        return out;
    }();
    return keys;
}

const std::set<std::string>& normalizedKeys()
{
    static const std::set<std::string> keys = [] {
        std::set<std::string> out;
        for (const auto& key : all()) out.insert(normalizedListingFieldKey(key));
        return out;
    }();
    return keys;
}

bool isReservedFieldName(std::string_view fieldName)
{
    return normalizedKeys().count(normalizedListingFieldKey(fieldName)) > 0;
}

std::optional<std::string> displayLabel(std::string_view key)
{
    const std::string wanted = text::trimmed(key);
    for (const auto& row : keyTable) {
        if (row.key != wanted) continue;
        if (row.label.empty()) return std::nullopt;
        return std::string(row.label);
    }
    return std::nullopt;
}

const std::string& defaultMarketplaceID()
{
    static const std::string id = EbayMarketplace::defaultMarketplace().id;
    return id;
}

std::string resolvedValue(const std::map<std::string, std::string>& fieldValuesByName, std::string_view key,
                          std::string_view fallback)
{
    const auto found = fieldValuesByName.find(std::string(key));
    if (found != fieldValuesByName.end()) {
        std::string value = text::trimmed(found->second);
        if (!value.empty()) return value;
    }
    return std::string(fallback);
}

bool isSupportedFixedPriceListingType(std::string_view listingType)
{
    const std::string type = text::lowercased(text::trimmed(listingType));
    return type == "fixedpriceitem" || type == "storesfixedprice";
}

} // namespace quendral::EbayDraftPublishFieldKey
