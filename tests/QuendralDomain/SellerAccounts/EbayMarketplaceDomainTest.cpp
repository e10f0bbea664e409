#include <gtest/gtest.h>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(EbayMarketplaceTest, SupportedMarketplacesInListOrder)
{
    const auto& list = EbayMarketplace::supportedEnglish();
    ASSERT_EQ(list.size(), 4u);
    const char* expected[][6] = {
        {"EBAY_US", "United States", "en_US", "USD", "US", "ebay-us"},
        {"EBAY_CA", "Canada (English)", "en_CA", "CAD", "CA", "ebay-ca"},
        {"EBAY_GB", "United Kingdom", "en_GB", "GBP", "GB", "ebay-gb"},
        {"EBAY_AU", "Australia", "en_AU", "AUD", "AU", "ebay-au"},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, expected[i][0]);
        EXPECT_EQ(list[i].displayName, expected[i][1]);
        EXPECT_EQ(list[i].localeIdentifier, expected[i][2]);
        EXPECT_EQ(list[i].currencyCode, expected[i][3]);
        EXPECT_EQ(list[i].countryCode, expected[i][4]);
        EXPECT_EQ(list[i].storageComponent(), expected[i][5]);
    }
    EXPECT_EQ(EbayMarketplace::defaultMarketplace(), EbayMarketplace::unitedStates());
    EXPECT_EQ(EbayMarketplace::unitedStates().displayLabel(), "United States (EBAY_US)");
    EXPECT_EQ(EbayMarketplace::canadaEnglish().displayLabel(), "Canada (English) (EBAY_CA)");
}

TEST(EbayMarketplaceTest, LookupTrimsAndUpperCasesTheId)
{
    EXPECT_EQ(EbayMarketplace::supported("  ebay_gb\n"), EbayMarketplace::unitedKingdom());
    EXPECT_EQ(EbayMarketplace::resolve("  ebay_gb\n"), EbayMarketplace::unitedKingdom());

    for (std::optional<std::string_view> id :
         {std::optional<std::string_view>(), std::optional<std::string_view>(""),
          std::optional<std::string_view>("EBAY_DE"), std::optional<std::string_view>("EBAY_MOTORS_US")}) {
        EXPECT_EQ(EbayMarketplace::supported(id), std::nullopt);
        EXPECT_EQ(EbayMarketplace::resolve(id), EbayMarketplace::unitedStates());
    }
}

TEST(EbayMarketplaceTest, InitializerNormalisesIdAndCodesButNotTheRest)
{
    const EbayMarketplace marketplace(" ebay_us ", "Name", "en_US", "usd", " us ");
    EXPECT_EQ(marketplace.id, "EBAY_US");
    EXPECT_EQ(marketplace.currencyCode, "USD");
    EXPECT_EQ(marketplace.countryCode, " US ");
}

TEST(EbayMarketplaceTest, DecodingTakesValuesAsTheyStand)
{
    Json json = EbayMarketplace::unitedStates();
    json["id"] = "ebay_us";
    const auto decoded = json.get<EbayMarketplace>();
    EXPECT_EQ(decoded.id, "ebay_us");
    EXPECT_NE(decoded, EbayMarketplace::unitedStates());
    EXPECT_EQ(decoded.storageComponent(), "ebay-us");

    EXPECT_EQ(Json(EbayMarketplace::australia()).get<EbayMarketplace>(), EbayMarketplace::australia());
    json.erase("countryCode");
    EXPECT_THROW((void)json.get<EbayMarketplace>(), JsonReadError);
}

TEST(EbayMarketplaceDateOrderTest, OrdersCarryTheirHintsAndPatterns)
{
    using enum EbayMarketplaceDateOrder;
    EXPECT_EQ(placeholder(monthDayYear), "MM/DD/YY");
    EXPECT_EQ(placeholder(dayMonthYear), "DD/MM/YY");
    EXPECT_EQ(displayPattern(monthDayYear), "MM/dd/yy");
    EXPECT_EQ(displayPattern(dayMonthYear), "dd/MM/yy");
    EXPECT_EQ(acceptedInputPatterns(monthDayYear), (std::array<std::string_view, 2>{"M/d/yyyy", "MM/dd/yyyy"}));
    EXPECT_EQ(acceptedInputPatterns(dayMonthYear), (std::array<std::string_view, 2>{"d/M/yyyy", "dd/MM/yyyy"}));

    EXPECT_EQ(ebayMarketplaceDateOrderFromRawValue("monthDayYear"), monthDayYear);
    EXPECT_EQ(ebayMarketplaceDateOrderFromRawValue("MonthDayYear"), std::nullopt);
    EXPECT_EQ(ebayMarketplaceDateOrderFromRawValue(""), std::nullopt);
    EXPECT_EQ(Json(dayMonthYear), "dayMonthYear");
    EXPECT_EQ(Json("dayMonthYear").get<EbayMarketplaceDateOrder>(), dayMonthYear);
}

TEST(EbayMarketplaceDateOrderTest, OnlyTheOrderOfDayAndMonthCounts)
{
    using EbayMarketplaceDateFormatting::dateOrder;
    EXPECT_EQ(dateOrder(std::string_view("MDY")), EbayMarketplaceDateOrder::monthDayYear);
    EXPECT_EQ(dateOrder(std::string_view("DMY")), EbayMarketplaceDateOrder::dayMonthYear);
    EXPECT_EQ(dateOrder(std::string_view("YMD")), EbayMarketplaceDateOrder::monthDayYear);
    EXPECT_EQ(dateOrder(std::string_view("YDM")), EbayMarketplaceDateOrder::dayMonthYear);
    EXPECT_EQ(dateOrder(std::string_view("YM")), EbayMarketplaceDateOrder::monthDayYear);
    EXPECT_EQ(dateOrder(std::string_view("DY")), EbayMarketplaceDateOrder::monthDayYear);
    EXPECT_EQ(dateOrder(std::string_view("")), EbayMarketplaceDateOrder::monthDayYear);
}

TEST(EbayMarketplaceDateOrderTest, MarketplacesUseTheirOwnLocaleAndOthersTheCurrentOne)
{
    using EbayMarketplaceDateFormatting::dateOrder;
    using enum EbayMarketplaceDateOrder;
    EXPECT_EQ(dateOrder("EBAY_US", "en_GB"), monthDayYear);
    EXPECT_EQ(dateOrder("EBAY_GB", "en_US"), dayMonthYear);
    EXPECT_EQ(dateOrder("  ebay_gb \n", "en_US"), dayMonthYear);
    EXPECT_EQ(dateOrder("EBAY_AU", "en_US"), dayMonthYear);
    EXPECT_EQ(dateOrder("EBAY_DE", "en_US"), dayMonthYear);
    // Canada writes the year first and the month before the day.
    EXPECT_EQ(dateOrder("EBAY_CA", "en_GB"), monthDayYear);

    EXPECT_EQ(dateOrder(std::nullopt, "en_GB"), dayMonthYear);
    EXPECT_EQ(dateOrder("  ", "en_GB"), dayMonthYear);
    EXPECT_EQ(dateOrder("EBAY_FR", "en_GB"), dayMonthYear);
    EXPECT_EQ(dateOrder("EBAY_FR", "en_US"), monthDayYear);
    EXPECT_EQ(dateOrder(std::nullopt, "ja_JP"), monthDayYear);
}

} // namespace
} // namespace quendral
