#include "QuendralDomain/Drafts/SellerTypedAmount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quendral {
namespace {

TEST(SellerTypedAmountTest, CommaIsTheDecimalMarkOnlyBeforeOneOrTwoFinalDigitsWithoutAPoint)
{
    const struct {
        const char* typed;
        std::optional<std::string> normalized;
    } cases[] = {
        {"12,50", "12.50"}, // a price typed with a decimal comma, not 1250
        {"12,5", "12.5"},           {" $12,50 ", "12.50"},
        {"1,250", "1250"}, // grouping before three digits
        {"1,250.00", "1250.00"},    {"$1,234,567.5", "1234567.5"},
        {"1,250,50", "1250.50"}, // grouping, then the decimal comma
        {"-3,25", "-3.25"},         {"19.99", "19.99"},
        {"0.99", "0.99"},           {"12,5000", std::nullopt}, // neither a decimal mark nor grouping
        {"1.250,50", std::nullopt},                            // with a point a comma is grouping only
        {"12,", std::nullopt},      {"1,2,3", std::nullopt},
        {"1234,567", std::nullopt}, {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SellerTypedAmount::normalizedText(c.typed), c.normalized) << c.typed;
}

TEST(SellerTypedAmountTest, AmountsAreExactDecimalsOrNothing)
{
    EXPECT_EQ(SellerTypedAmount::amount("12,50"), Decimal::parse("12.5"));
    EXPECT_EQ(SellerTypedAmount::amount("$1,250"), Decimal(1250));
    EXPECT_EQ(SellerTypedAmount::amount("-1"), Decimal(-1));
    EXPECT_EQ(SellerTypedAmount::amount("twelve"), std::nullopt);
    EXPECT_EQ(SellerTypedAmount::amount("1.2.3"), std::nullopt);
    EXPECT_EQ(SellerTypedAmount::amount("12 50"), std::nullopt);
}

} // namespace
} // namespace quendral
