#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// Restores the locale the test main pinned, whatever a test sets.
class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { locale::setCurrentLocale("en_US"); }
};

TEST_F(LocaleTest, CurrentLocaleIsSettable)
{
    EXPECT_EQ(locale::currentLocale(), "en_US");
    locale::setCurrentLocale("de_DE");
    EXPECT_EQ(locale::currentLocale(), "de_DE");
    EXPECT_EQ(locale::regionOfLocale(""), "DE");
    EXPECT_EQ(locale::regionOfLocale("en_GB"), "GB");
    EXPECT_EQ(locale::regionOfLocale("fr"), "");
}

TEST_F(LocaleTest, IsoRegionsAreTwoLetterCodesWithEnglishNames)
{
    const std::vector<std::string> codes = locale::isoRegionCodes();
    EXPECT_GT(codes.size(), 240u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), [](const std::string& code) { return code.size() == 2; }));
    EXPECT_NE(std::find(codes.begin(), codes.end(), "FR"), codes.end());

    EXPECT_EQ(locale::regionDisplayName("FR", "en_US_POSIX"), "France");
    EXPECT_EQ(locale::regionDisplayName("gb", "en_US_POSIX"), "United Kingdom");
    EXPECT_EQ(locale::regionDisplayName("DE", "de_DE"), "Deutschland");
    EXPECT_EQ(locale::regionDisplayName("QQ", "en_US_POSIX"), "");
    EXPECT_EQ(locale::regionDisplayName("", "en_US_POSIX"), "");
}

TEST_F(LocaleTest, RegionContainmentFollowsUnAndCldrGroupings)
{
    struct Case {
        const char* container;
        const char* region;
        bool contained;
    };
    const Case cases[] = {
        {"150", "FR", true}, // Europe, through Western Europe
        {"EU", "DE", true},    {"EU", "US", false}, {"EU", "CH", false}, {"419", "MX", true}, // Latin America
        {"419", "US", false},  {"001", "JP", true},                                           // World
        {"150", "150", false}, {"XX", "FR", false}, {"150", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locale::regionContains(c.container, c.region), c.contained) << c.container << " " << c.region;
    }

    const std::vector<std::string> eu = locale::regionsContainedIn("EU");
    EXPECT_EQ(eu.size(), 27u);
    EXPECT_TRUE(std::is_sorted(eu.begin(), eu.end()));
    EXPECT_NE(std::find(eu.begin(), eu.end(), "FR"), eu.end());
    EXPECT_TRUE(locale::regionsContainedIn("nowhere").empty());

    EXPECT_EQ(locale::continentOf("FR"), "150");
    EXPECT_EQ(locale::continentOf("US"), "019");
    EXPECT_EQ(locale::continentOf("150"), std::nullopt);
}

TEST_F(LocaleTest, PosixDecimalsIgnoreTheCurrentLocale)
{
    locale::setCurrentLocale("de_DE");                       // a comma locale must change nothing
    EXPECT_EQ(locale::formatPosixDecimal(2.345, 2), "2.34"); // half-even
    EXPECT_EQ(locale::formatPosixDecimal(2.355, 2), "2.36");
    EXPECT_EQ(locale::formatPosixDecimal(1234567.5, 0), "1234568");
    EXPECT_EQ(locale::formatPosixDecimal(12.5, 3), "12.500");
    EXPECT_EQ(locale::formatPosixDecimal(-0.5, 1), "-0.5");

    EXPECT_EQ(locale::parsePosixDecimal("12.75"), 12.75);
    EXPECT_EQ(locale::parsePosixDecimal(" -3 "), -3.0);
    EXPECT_EQ(locale::parsePosixDecimal("+.5"), 0.5);
    for (const char* invalid : {"", "12,75", "1,000", "12.5abc", "abc", "nan", "inf", "+-1"}) {
        EXPECT_EQ(locale::parsePosixDecimal(invalid), std::nullopt) << invalid;
    }
}

TEST_F(LocaleTest, CNumbersReadTheWholeTextInTheCLibrarySyntax)
{
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2", 2.0},
        {"1.5", 1.5},
        {"+2", 2.0},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"0x1p3", 8.0},
        {"INF", HUGE_VAL},
        {"Infinity", HUGE_VAL},
        {"", std::nullopt},
        {"two", std::nullopt},
        {"1,5", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"1.5kg", std::nullopt},
        {"--1", std::nullopt},
    };
    ::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale, where the machine has it, must change nothing
    for (const auto& [input, expected] : cases) EXPECT_EQ(locale::parseCNumber(input), expected) << input;
    ::setlocale(LC_NUMERIC, "C");
    const auto nan = locale::parseCNumber("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

TEST_F(LocaleTest, StrictDecimalIntegerTakesASignAndDigitsOnly)
{
    EXPECT_EQ(locale::parseStrictDecimalInteger("+3"), 3);
    EXPECT_EQ(locale::parseStrictDecimalInteger("-1"), -1);
    EXPECT_EQ(locale::parseStrictDecimalInteger("0"), 0);
    for (const char* rejected : {"", "+", "+-1", " 3", "1.5", "1,000", "two", "9223372036854775808"})
        EXPECT_EQ(locale::parseStrictDecimalInteger(rejected), std::nullopt) << rejected;
}

// The one whole-number reader the build numbers, Retry-After seconds, Trading
// XML quantities, JSON texts and run log totals share: one sign at most, ASCII
// digits (leading zeros allowed), no white space anywhere, the signed 64-bit
// range and nothing past it.
TEST_F(LocaleTest, StrictDecimalIntegerAcceptsExactlyOneSignedRunOfDigits)
{
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"7", 7},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"-007", -7},
        {"+0", 0},
        {"-0", 0},
        {"9223372036854775807", 9223372036854775807LL},
        {"+9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"00000000000000000000000009223372036854775807", 9223372036854775807LL},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"++7", std::nullopt},
        {"--7", std::nullopt},
        {"-+7", std::nullopt},
        {"+-7", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"\t7", std::nullopt},
        {"7\n", std::nullopt},
        {"+ 7", std::nullopt},
        {"7.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
        {"1_000", std::nullopt},
        {"\u0667", std::nullopt}, // ARABIC-INDIC DIGIT SEVEN
        {"\uFF17", std::nullopt}, // FULLWIDTH DIGIT SEVEN
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(locale::parseStrictDecimalInteger(text), expected) << text;
}

TEST_F(LocaleTest, CurrencyUsesTheLocalesPatternAndSymbol)
{
    EXPECT_EQ(locale::formatCurrency(1234.5, "USD", "en_US"), "$1,234.50");
    EXPECT_EQ(locale::formatCurrency(1299, "usd", "en_US"), "$1,299.00");
    EXPECT_EQ(locale::formatCurrency(12.5, "", "en_GB"), "£12.50"); // the locale's own currency
    EXPECT_EQ(locale::formatCurrency(1234.5, "EUR", "de_DE"), "1.234,50\u00A0€");
    EXPECT_EQ(locale::formatCurrency(9.999, "USD", ""), "$10.00"); // current locale, two digits
    EXPECT_EQ(locale::formatCurrency(1, "US", "en_US"), "");

    EXPECT_EQ(locale::currencySymbol("USD", "en_US"), "$");
    EXPECT_EQ(locale::currencySymbol("USD", "en_CA"), "US$");
    EXPECT_EQ(locale::currencySymbol("", "en_US"), std::nullopt);
}

TEST_F(LocaleTest, RelativePhraseTakesTheLargestCalendarUnit)
{
    const Date reference = date::fromUnixSeconds(1800000000); // 2027-01-15, mid-day in New York
    struct Case {
        std::chrono::seconds offset;
        const char* phrase;
    };
    const Case cases[] = {
        {-2h, "2 hr. ago"},       {72h, "in 3 days"},      {-40s, "40 sec. ago"},        {-8 * 24h, "1 wk. ago"},
        {-40 * 24h, "1 mo. ago"}, {400 * 24h, "in 1 yr."}, {-(2h + 59min), "2 hr. ago"}, // whole units, the rest
                                                                                         // dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locale::relativeDateTimePhrase(reference + c.offset, reference, "en_US_POSIX"), c.phrase)
            << c.offset.count();
    }
}

TEST_F(LocaleTest, DateFieldOrderOfMarketplaceLocales)
{
    EXPECT_EQ(locale::dateFieldOrder("en_US"), "MDY");
    EXPECT_EQ(locale::dateFieldOrder("en_GB"), "DMY");
    EXPECT_EQ(locale::dateFieldOrder("de_DE"), "DMY");
    EXPECT_EQ(locale::dateFieldOrder("en_CA"), "MDY");
    EXPECT_EQ(locale::dateFieldOrder("ja_JP"), "YMD");
    EXPECT_EQ(locale::bestDatePattern("yMd", "en_GB"), "dd/MM/y");
}

} // namespace
} // namespace quendral
