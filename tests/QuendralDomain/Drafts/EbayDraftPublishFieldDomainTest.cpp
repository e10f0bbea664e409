#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

#include <set>

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;

TEST(EbayDraftPublishFieldKey, AllHoldsTheThirtySevenKeysInOrder)
{
    const std::vector<std::string> expected{
        "__ebay_marketplace_id",
        "__ebay_merchant_location_key",
        "__ebay_available_quantity",
        "__ebay_listing_duration",
        "__ebay_offer_format",
        "__ebay_currency",
        "__ebay_condition_enum",
        "__ebay_package_type",
        "__ebay_package_weight_value",
        "__ebay_package_weight_unit",
        "__ebay_package_dimension_length",
        "__ebay_package_dimension_width",
        "__ebay_package_dimension_height",
        "__ebay_package_dimension_unit",
        "__ebay_fulfillment_policy_id",
        "__ebay_payment_policy_id",
        "__ebay_return_policy_id",
        "__ebay_legacy_location_name",
        "__ebay_legacy_postal_code",
        "__ebay_legacy_country",
        "__ebay_legacy_dispatch_time_max",
        "__ebay_legacy_shipping_rate_type",
        "__ebay_legacy_shipping_service_code",
        "__ebay_legacy_shipping_cost",
        "__ebay_legacy_free_shipping",
        "__ebay_legacy_returns_accepted",
        "__ebay_legacy_return_window",
        "__ebay_legacy_return_shipping_cost_payer",
        "__ebay_store_category_id",
        "__ebay_allow_offers",
        "__ebay_offer_minimum_amount",
        "__ebay_offer_auto_accept_amount",
        "__ebay_irregular_package",
        "__ebay_package_weight_pounds",
        "__ebay_package_weight_ounces",
        "__ebay_source_description_html",
        "__ebay_source_listing_type",
    };
    EXPECT_EQ(Key::all(), expected);
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), 37u);
    EXPECT_EQ(Key::all()[5], "__ebay_currency");
    EXPECT_EQ(Key::format, "__ebay_offer_format");
}

TEST(EbayDraftPublishFieldKey, LabelsKeysByTheirExactTrimmedText)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {" __ebay_currency\n", "Currency"},
        {"__EBAY_CURRENCY", std::nullopt},
        {"__ebay_format", std::nullopt},
        {"__ebay_offer_format", "Listing Format"},
        {"__ebay_source_listing_type", std::nullopt},
        {"__ebay_source_description_html", std::nullopt},
        {"__ebay_merchant_location_key", "Item Location"},
        {"__ebay_legacy_location_name", "Item Location"},
        {"__ebay_legacy_return_shipping_cost_payer", "Return Shipping Paid By"},
        {"__ebay_package_weight_ounces", "Package Weight Ounces"},
        {"", std::nullopt},
    };
    for (const auto& [key, label] : cases) EXPECT_EQ(Key::displayLabel(key), label) << key;

    // Every key but the two kept from a loaded live listing has a label.
    std::size_t labelled = 0;
    for (const auto& key : Key::all()) labelled += Key::displayLabel(key).has_value() ? 1 : 0;
    EXPECT_EQ(labelled, 35u);
}

TEST(EbayDraftPublishFieldKey, DefaultsAndTheReaderFallBackOnMissingOrBlankValues)
{
    EXPECT_EQ(Key::defaultMarketplaceID(), "EBAY_US");
    EXPECT_EQ(Key::defaultAvailableQuantity, "1");
    EXPECT_EQ(Key::defaultConditionEnum, "USED_GOOD");
    EXPECT_EQ(Key::defaultPackageType, "");

    const std::map<std::string, std::string> values{
        {"__ebay_available_quantity", "  "},
        {"__ebay_currency", " GBP\n"},
        {"__EBAY_LISTING_DURATION", "DAYS_7"},
    };
    EXPECT_EQ(Key::resolvedValue(values, Key::availableQuantity, Key::defaultAvailableQuantity), "1");
    EXPECT_EQ(Key::resolvedValue(values, Key::packageType, Key::defaultPackageType), "");
    EXPECT_EQ(Key::resolvedValue(values, Key::currency, Key::defaultCurrency), "GBP");
    // Keys are looked up by their exact text.
    EXPECT_EQ(Key::resolvedValue(values, Key::listingDuration, Key::defaultListingDuration), "GTC");
    EXPECT_EQ(Key::resolvedValue(values, Key::marketplaceID, Key::defaultMarketplaceID()), "EBAY_US");
}

TEST(EbayDraftPublishFieldKey, FieldNamesThatNormaliseLikeAReservedKeyAreReserved)
{
    EXPECT_EQ(Key::normalizedKeys().size(), 37u);
    for (const char* name : {"__ebay_marketplace_id", "eBay Marketplace ID", "EBAY-CURRENCY", "ebay offer format"}) {
        EXPECT_TRUE(Key::isReservedFieldName(name)) << name;
    }
    for (const char* name : {"Marketplace", "Currency", "eBay Format", "Brand", ""}) {
        EXPECT_FALSE(Key::isReservedFieldName(name)) << name;
    }
}

TEST(EbayDraftPublishFieldKey, RecognisesOnlyTheTwoFixedPriceListingTypes)
{
    for (const char* type : {" FixedPriceItem ", "STORESFIXEDPRICE", "fixedpriceitem", "StoresFixedPrice\n"}) {
        EXPECT_TRUE(Key::isSupportedFixedPriceListingType(type)) << type;
    }
    for (const char* type : {"Chinese", "Auction", "fixed price item", "", "FixedPrice"}) {
        EXPECT_FALSE(Key::isSupportedFixedPriceListingType(type)) << type;
    }
}

} // namespace
} // namespace quendral
