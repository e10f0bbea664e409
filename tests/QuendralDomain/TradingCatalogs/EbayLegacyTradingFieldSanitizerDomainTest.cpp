#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using EbayLegacyTradingFieldSanitizer::postalCodeMaxLength;
using EbayLegacyTradingFieldSanitizer::sanitizedPostalCode;

TEST(EbayLegacyTradingFieldSanitizerTest, CleansPostalCodes)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"   ", ""},
        {"().,/", ""},
        {"  SW1A 1AA  ", "SW1A 1AA"},
        {"SW1A   1AA", "SW1A 1AA"},
        {"SW1A\t1AA", "SW1A1AA"},
        {"SW1A\n1AA", "SW1A1AA"},
        {"1234.567", "1234567"},
        {"1234/567", "1234567"},
        {"12345-6789", "12345-6789"},
        {"sw1a 1aa", "sw1a 1aa"},
        {"Köln ٣٤", "Köln ٣٤"},
        {"A (B) C", "A B C"},
        {"A\u00A0\u00A0B", "A B"},
        {"A\u200BB", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitizedPostalCode(c.input, postalCodeMaxLength), c.expected) << c.input;
}

TEST(EbayLegacyTradingFieldSanitizerTest, CutsAtTheLimit)
{
    const std::string seventy(70, '7');
    EXPECT_EQ(sanitizedPostalCode(seventy, 64), std::string(64, '7'));

    const std::string sixtyThree(63, 'A');
    EXPECT_EQ(sanitizedPostalCode(sixtyThree + " BCD", 64), sixtyThree);

    EXPECT_EQ(sanitizedPostalCode("12345", 0), "");
    // Characters are counted as the user sees them.
    EXPECT_EQ(sanitizedPostalCode("e\u0301e\u0301e\u0301", 2), "e\u0301e\u0301");
}

} // namespace
} // namespace quendral
