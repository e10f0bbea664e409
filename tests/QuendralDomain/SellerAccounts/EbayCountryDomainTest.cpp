#include <gtest/gtest.h>

#include <set>

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

using namespace EbayCountryResolver;

TEST(EbayCountryResolverTest, OptionListHoldsNamedTwoLetterCodesOrderedByName)
{
    const auto& options = supportedOptions();
    ASSERT_GT(options.size(), 200u);
    std::set<std::string> codes;
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(text::codePoints(options[i].code).size(), 2u);
        EXPECT_EQ(options[i].code, text::uppercased(options[i].code));
        EXPECT_FALSE(options[i].displayName.empty());
        EXPECT_EQ(options[i].id(), options[i].code);
        codes.insert(options[i].code);
        if (i > 0) {
            EXPECT_LE(text::localizedCaseInsensitiveCompare(options[i - 1].displayName, options[i].displayName), 0);
        }
    }
    EXPECT_TRUE(codes.contains("US"));
    EXPECT_TRUE(codes.contains("DE"));
    // Ordered by name: France (FR) before Germany (DE), which code order would reverse.
    std::size_t germany = 0, france = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].code == "DE") germany = i;
        if (options[i].code == "FR") france = i;
    }
    EXPECT_LT(france, germany);
    EXPECT_EQ(options[france].displayLabel(), "France (FR)");
}

TEST(EbayCountryResolverTest, NormalisesCodesNamesAndLabels)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"  gb \n", "US", "GB"},
        {"united kingdom", "", "GB"},
        {"GERMANY", "US", "DE"},
        {"Germany (DE)", "", "DE"},
        {"d.e.", "", "DE"},
        {"  ", " gb ", "GB"},
        {"", "", ""},
        {"Atlantis", " gb ", "GB"},
        {" atlantis ", "", "ATLANTIS"},
    };
    for (auto [value, fallback, expected] : cases) {
        EXPECT_EQ(normalizedCountryCode(value, fallback), expected) << value << " / " << fallback;
    }
}

TEST(EbayCountryResolverTest, NamesAndLabels)
{
    EXPECT_EQ(displayName("de"), "Germany");
    EXPECT_EQ(displayName("Germany"), "Germany");
    EXPECT_EQ(displayName(" atlantis "), "ATLANTIS");
    EXPECT_EQ(displayName(" \n"), "");
    EXPECT_EQ(displayLabel("fr"), "France (FR)");
    EXPECT_EQ(displayLabel(" atlantis "), "ATLANTIS (ATLANTIS)");
    EXPECT_EQ(displayLabel(""), "");
}

TEST(EbayCountryResolverTest, DefaultCountryFromMarketplaceIds)
{
    EXPECT_EQ(fallbackCountryCode(), "US");
    EXPECT_EQ(defaultCountryCode("EBAY_GB", "EBAY_US"), "GB");
    EXPECT_EQ(defaultCountryCode(std::nullopt, " ebay_au "), "AU");
    EXPECT_EQ(defaultCountryCode("EBAY_MOTORS_US", "EBAY_GB"), "US");
    EXPECT_EQ(defaultCountryCode("EBAY_FRCA", std::nullopt), "CA");
    EXPECT_EQ(defaultCountryCode("EBAY_ENCA", std::nullopt), "CA");
    EXPECT_EQ(defaultCountryCode("EBAY_DE", std::nullopt), "DE");
    EXPECT_EQ(defaultCountryCode(std::nullopt, std::nullopt), "US");
    EXPECT_EQ(defaultCountryCode("  ", ""), "US");
    // A registration id that names no country falls through to the listing's marketplace.
    EXPECT_EQ(defaultCountryCode("EBAY_XYZ", "EBAY_AU"), "AU");
    EXPECT_EQ(defaultCountryCode("EBAY_XYZ", "EBAY_QQ"), "US");
}

} // namespace
} // namespace quendral
