#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsFormattingCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>

#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

namespace Formatting = SellerListingsFormattingCoordinator;
const Date now = *date::parseIso8601("2026-12-17T17:05:00Z");

TEST(SellerListingsFormatting, MoneyInTheMarketplacesLocale)
{
    // Expectations come from ICU's own currency output for the locale, so the
    // test does not hand-type CLDR spacing or symbols.
    EXPECT_EQ(Formatting::money("1,299", "usd", std::nullopt, "fr_FR"),
              locale::formatCurrency(1299, "USD", "en_US", 2));
    EXPECT_EQ(Formatting::money("1,299", "usd", std::nullopt, "fr_FR"), "$1,299.00");
    EXPECT_EQ(Formatting::money("12.5", "", "EBAY_GB", "en_US"), locale::formatCurrency(12.5, "", "en_GB", 2));
    EXPECT_EQ(Formatting::money("12.5", "", "EBAY_GB", "en_US"), "\u00A312.50");
    EXPECT_EQ(Formatting::money("12.5", "USD", "EBAY_DE", "en_US"), locale::formatCurrency(12.5, "USD", "de_DE", 2));
    EXPECT_EQ(Formatting::money("7", "CAD", " ebay_ca ", "en_US"), locale::formatCurrency(7, "CAD", "en_CA", 2));
    EXPECT_EQ(Formatting::money("7", "JPY", std::nullopt, "ja_JP"), locale::formatCurrency(7, "JPY", "ja_JP", 2));
    EXPECT_EQ(Formatting::money("12.50 each", "USD", "EBAY_US", "en_US"), "$12.50");

    EXPECT_EQ(Formatting::money(" ", "USD", "EBAY_US", "en_US"), "n/a");
    EXPECT_EQ(Formatting::money("abc", "USD", "EBAY_US", "en_US"), "$abc");
    EXPECT_EQ(Formatting::money("abc", "", "EBAY_US", "en_US"), "abc");
    EXPECT_EQ(Formatting::money("abc", "ZZ", std::nullopt, "en_US"), "ZZ abc");
    EXPECT_FALSE(Formatting::optionalMoney(std::string(" \n"), "USD", std::nullopt, "en_US"));
    EXPECT_FALSE(Formatting::optionalMoney(std::nullopt, "USD", std::nullopt, "en_US"));
    EXPECT_EQ(Formatting::optionalMoney(std::string(" 3 "), "USD", std::nullopt, "en_US"), "$3.00");

    EXPECT_EQ(Formatting::currencyLocale("EBAY_FR", "EUR", "en_US"), "de_DE");
    EXPECT_EQ(Formatting::currencyLocale(std::nullopt, "CHF", "fr_CH"), "fr_CH");
}

TEST(SellerListingsFormatting, DatesAndTimeListed)
{
    const Date twoHoursAgo = now - std::chrono::hours(2);
    EXPECT_EQ(Formatting::timestamp(twoHoursAgo, now),
              locale::relativeDateTimePhrase(twoHoursAgo, now, "en_US_POSIX") + " (" +
                  date::formatMediumDateShortTime(twoHoursAgo, "en_US_POSIX") + ")");
    EXPECT_EQ(Formatting::tableDate(std::nullopt), "");
    // Medium date and short time, in New York.
    const std::string table = Formatting::tableDate(now);
    EXPECT_NE(table.find("Dec 17, 2026"), std::string::npos) << table;
    EXPECT_NE(table.find("12:05"), std::string::npos) << table;

    struct Case {
        long long seconds;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{-3600, "<1 day"},
                                           {0, "<1 day"},
                                           {86'399, "<1 day"},
                                           {86'400, "1 day"},
                                           {172'799, "1 day"},
                                           {172'800, "2 days"},
                                           {730 * 86'400LL, "730 days"}}) {
        EXPECT_EQ(Formatting::timeListed(now - std::chrono::seconds(c.seconds), now), c.text) << c.seconds;
    }
    EXPECT_EQ(Formatting::timeListed(std::nullopt, now), "");
}

TEST(SellerListingsFormatting, DiffSummary)
{
    EXPECT_EQ(Formatting::diffSummaryText({}), "No listing changes detected.");
    EXPECT_EQ(Formatting::diffSummaryText({.activeRemoved = 4}), "Last sync changes: -4 active");
    EXPECT_EQ(Formatting::diffSummaryText({.activeAdded = 3, .activeUpdated = 2, .activeRemoved = 1}),
              "Last sync changes: +3 active, ~2 active, -1 active");
}

} // namespace
} // namespace quendral
