#pragma once
// The reserved field keys that carry a draft's publish settings inside its
// field values, next to the item specifics. Every key begins with "__ebay_";
// the set is closed.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::EbayDraftPublishFieldKey {

inline constexpr std::string_view marketplaceID = "__ebay_marketplace_id";
inline constexpr std::string_view merchantLocationKey = "__ebay_merchant_location_key";
inline constexpr std::string_view availableQuantity = "__ebay_available_quantity";
inline constexpr std::string_view listingDuration = "__ebay_listing_duration";
/// Spelled after the offer, not after the member.
inline constexpr std::string_view format = "__ebay_offer_format";
inline constexpr std::string_view currency = "__ebay_currency";
inline constexpr std::string_view conditionEnum = "__ebay_condition_enum";
inline constexpr std::string_view packageType = "__ebay_package_type";
inline constexpr std::string_view packageWeightValue = "__ebay_package_weight_value";
inline constexpr std::string_view packageWeightUnit = "__ebay_package_weight_unit";
inline constexpr std::string_view packageDimensionLength = "__ebay_package_dimension_length";
inline constexpr std::string_view packageDimensionWidth = "__ebay_package_dimension_width";
inline constexpr std::string_view packageDimensionHeight = "__ebay_package_dimension_height";
inline constexpr std::string_view packageDimensionUnit = "__ebay_package_dimension_unit";
inline constexpr std::string_view fulfillmentPolicyID = "__ebay_fulfillment_policy_id";
inline constexpr std::string_view paymentPolicyID = "__ebay_payment_policy_id";
inline constexpr std::string_view returnPolicyID = "__ebay_return_policy_id";
inline constexpr std::string_view legacyLocationName = "__ebay_legacy_location_name";
inline constexpr std::string_view legacyPostalCode = "__ebay_legacy_postal_code";
inline constexpr std::string_view legacyCountry = "__ebay_legacy_country";
inline constexpr std::string_view legacyDispatchTimeMax = "__ebay_legacy_dispatch_time_max";
inline constexpr std::string_view legacyShippingRateType = "__ebay_legacy_shipping_rate_type";
inline constexpr std::string_view legacyShippingServiceCode = "__ebay_legacy_shipping_service_code";
inline constexpr std::string_view legacyShippingCost = "__ebay_legacy_shipping_cost";
inline constexpr std::string_view legacyFreeShipping = "__ebay_legacy_free_shipping";
inline constexpr std::string_view legacyReturnsAccepted = "__ebay_legacy_returns_accepted";
inline constexpr std::string_view legacyReturnWindow = "__ebay_legacy_return_window";
inline constexpr std::string_view legacyReturnShippingCostPayer = "__ebay_legacy_return_shipping_cost_payer";
inline constexpr std::string_view storeCategoryID = "__ebay_store_category_id";
inline constexpr std::string_view allowOffers = "__ebay_allow_offers";
inline constexpr std::string_view offerMinimumAmount = "__ebay_offer_minimum_amount";
inline constexpr std::string_view offerAutoAcceptAmount = "__ebay_offer_auto_accept_amount";
inline constexpr std::string_view irregularPackage = "__ebay_irregular_package";
inline constexpr std::string_view packageWeightPounds = "__ebay_package_weight_pounds";
inline constexpr std::string_view packageWeightOunces = "__ebay_package_weight_ounces";
/// The HTML description of a live listing as it was loaded for editing.
inline constexpr std::string_view sourceDescriptionHTML = "__ebay_source_description_html";
/// The Trading listing type of a live listing as it was loaded for editing.
inline constexpr std::string_view sourceListingType = "__ebay_source_listing_type";

/// The 37 keys, in the order above.
const std::vector<std::string>& all();

/// The keys of `all` through `normalizedListingFieldKey`.
const std::set<std::string>& normalizedKeys();
/// True when a field name normalises like a reserved key ("eBay Marketplace
/// ID" does): such a field is never an item specific.
bool isReservedFieldName(std::string_view fieldName);

/// The label of a reserved key (trimmed, then compared exactly). Nothing for
/// the two source keys and for any other text.
std::optional<std::string> displayLabel(std::string_view key);

/// The values a reader uses when a key is missing or blank. Readers look a key
/// up by its exact text, trim the value, and fall back to these.
/// The id of the default marketplace ("EBAY_US").
const std::string& defaultMarketplaceID();
inline constexpr std::string_view defaultMerchantLocationKey = "default";
inline constexpr std::string_view defaultAvailableQuantity = "1";
inline constexpr std::string_view defaultListingDuration = "GTC";
inline constexpr std::string_view defaultFormat = "FIXED_PRICE";
inline constexpr std::string_view defaultCurrency = "USD";
inline constexpr std::string_view defaultConditionEnum = "USED_GOOD";
/// No package type unless the seller chooses one.
inline constexpr std::string_view defaultPackageType = "";
inline constexpr std::string_view defaultPackageWeightUnit = "POUND";
inline constexpr std::string_view defaultPackageDimensionUnit = "INCH";
inline constexpr std::string_view defaultLegacyCountry = "US";
inline constexpr std::string_view defaultLegacyShippingRateType = "flat";
inline constexpr std::string_view defaultLegacyFreeShipping = "false";
inline constexpr std::string_view defaultLegacyReturnsAccepted = "false";

/// The value of a reserved key as readers see it: looked up by the key's exact
/// text and trimmed; `fallback` (the key's default) when missing or blank.
std::string resolvedValue(const std::map<std::string, std::string>& fieldValuesByName, std::string_view key,
                          std::string_view fallback = {});

/// True for the Trading fixed-price listing types "FixedPriceItem" and
/// "StoresFixedPrice", in any letter case and with surrounding white space.
bool isSupportedFixedPriceListingType(std::string_view listingType);

} // namespace quendral::EbayDraftPublishFieldKey
