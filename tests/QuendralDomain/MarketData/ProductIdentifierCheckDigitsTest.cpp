#include "QuendralDomain/MarketData/ProductIdentifierCheckDigits.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(ProductIdentifierCheckDigitsTest, ChecksISBN10AndGS1CheckDigits)
{
    EXPECT_FALSE(hasValidGS1CheckDigit("0360-0029145"));
    EXPECT_FALSE(hasValidGS1CheckDigit("0"));
    EXPECT_TRUE(hasValidGS1CheckDigit("00"));
    EXPECT_TRUE(hasValidISBN10CheckDigit("080442957X"));
    EXPECT_FALSE(hasValidISBN10CheckDigit("08044X9575"));
}

} // namespace
} // namespace quendral
