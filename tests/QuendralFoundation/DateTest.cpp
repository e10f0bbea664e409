#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/DateStyles.h"

using namespace quendral;

namespace {

constexpr std::string_view newYork = "America/New_York";

Date utc(std::string_view iso)
{
    auto d = date::parseIso8601(iso);
    EXPECT_TRUE(d.has_value()) << iso;
    return d.value_or(Date{});
}

} // namespace

TEST(DateTest, FormatsIcuPatternsInAZoneAndLocale)
{
    const Date d = utc("2026-12-17T01:26:00Z");
    EXPECT_EQ(date::format(d, "yyyy-MM-dd HH:mm:ss ZZZZ", "en_US_POSIX", newYork), "2026-12-16 20:26:00 GMT-05:00");
    EXPECT_EQ(date::format(d, "yyyyMMdd-HHmmss", "en_US_POSIX", newYork), "20261216-202600");
    EXPECT_EQ(date::format(d, "yyyy-MM-dd HH:mm:ss ZZZZ", "en_US_POSIX", "UTC"), "2026-12-17 01:26:00 GMT");
    // Summer time shows its own offset.
    EXPECT_EQ(date::format(utc("2026-07-01T16:00:00Z"), "HH:mm ZZZZ", "en_US_POSIX", newYork), "12:00 GMT-04:00");
    EXPECT_EQ(date::format(d, "EEEE d MMMM", "de_DE", newYork), "Mittwoch 16 Dezember");
}

// The reusable formatter writes what `format` writes, date after date.
TEST(DateTest, APatternFormatterMatchesFormatForEveryDate)
{
    const date::PatternFormatter logTime("yyyy-MM-dd HH:mm:ss ZZZZ", "en_US_POSIX", newYork);
    for (const char* iso : {"2026-12-17T01:26:00Z", "2026-07-01T16:00:00Z", "0001-01-01T00:00:00Z"}) {
        EXPECT_EQ(logTime(utc(iso)), date::format(utc(iso), "yyyy-MM-dd HH:mm:ss ZZZZ", "en_US_POSIX", newYork)) << iso;
    }
    date::PatternFormatter moved = date::PatternFormatter("yyyyMMdd", "en_US_POSIX", "UTC");
    EXPECT_EQ(moved(utc("2026-12-17T01:26:00Z")), "20261217");
    // The medium date and short time style, made once, writes what the one-off call writes.
    for (const char* localeId : {"en_US", "de_DE", "ja_JP"}) {
        const date::PatternFormatter styled(date::mediumDateShortTimePattern(localeId), localeId, newYork);
        for (const char* iso : {"2026-12-17T01:26:00Z", "2026-07-01T16:00:00Z"}) {
            EXPECT_EQ(styled(utc(iso)), date::formatMediumDateShortTime(utc(iso), localeId, newYork))
                << localeId << " " << iso;
        }
    }
}

TEST(DateTest, ParsesIcuPatternsAndRejectsWhatDoesNotMatch)
{
    EXPECT_EQ(date::parse("20261216-202600", "yyyyMMdd-HHmmss", "en_US_POSIX", newYork), utc("2026-12-17T01:26:00Z"));
    EXPECT_EQ(date::parse("2026-12-16 20:26:00 GMT-05:00", "yyyy-MM-dd HH:mm:ss ZZZZ"), utc("2026-12-17T01:26:00Z"));
    EXPECT_FALSE(date::parse("2026-12-16", "yyyyMMdd-HHmmss").has_value());
    EXPECT_FALSE(date::parse("20261216-202600 and more", "yyyyMMdd-HHmmss").has_value());
    EXPECT_FALSE(date::parse("", "yyyy-MM-dd").has_value());
}

TEST(DateTest, Iso8601WritesUtcAndReadsOffsetsAndFractions)
{
    const Date d = date::fromUnixSeconds(1797470760.987);
    EXPECT_EQ(date::iso8601(d), "2026-12-17T01:26:00Z");
    EXPECT_EQ(date::iso8601Fractional(d), "2026-12-17T01:26:00.987Z");
    EXPECT_EQ(date::iso8601Fractional(date::fromUnixSeconds(0)), "1970-01-01T00:00:00.000Z");
    // Before 1970 the fraction still counts forwards from the whole second below.
    EXPECT_EQ(date::iso8601Fractional(date::fromUnixSeconds(-0.25)), "1969-12-31T23:59:59.750Z");

    struct Case {
        std::string_view text;
        double unixSeconds;
    };
    const Case good[] = {
        {"2026-12-17T01:26:00Z", 1797470760},
        {"2026-12-17T01:26:00.5Z", 1797470760.5},
        {"2026-12-17T01:26:00.123456Z", 1797470760.123456},
        {"2026-12-16T20:26:00-05:00", 1797470760},
        {"2026-12-17T03:26:00+0200", 1797470760},
        {"2026-12-17T03:26:00+02", 1797470760},
        {"2001-01-01T00:00:00Z", 978307200},
    };
    for (const auto& c : good) {
        const auto parsed = date::parseIso8601(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_NEAR(date::unixSeconds(*parsed), c.unixSeconds, 1e-6) << c.text;
    }
    for (std::string_view bad :
         {"", "2026-12-17", "2026-12-17T01:26:00", "2026-12-17 01:26:00Z", "2026-13-01T00:00:00Z",
          "2026-02-30T00:00:00Z", "2026-12-17T24:00:00Z", "2026-12-17T01:26:00.Z", "2026-12-17T01:26:00Zjunk",
          "2026-12-17T01:26:00+2:00", "yesterday"}) {
        EXPECT_FALSE(date::parseIso8601(bad).has_value()) << bad;
    }
}

TEST(DateTest, ReferenceSecondsCountFrom2001)
{
    EXPECT_EQ(date::fromReferenceSeconds(0), utc("2001-01-01T00:00:00Z"));
    EXPECT_DOUBLE_EQ(date::referenceSeconds(utc("2001-01-02T00:00:00Z")), 86400);
    EXPECT_DOUBLE_EQ(date::referenceSeconds(date::fromReferenceSeconds(123456789.25)), 123456789.25);
}

TEST(DateTest, SameDayFollowsTheCalendarOfTheZoneAcrossMidnightAndDst)
{
    // 8 March 2026: New York moves its clocks forward at 02:00, so the day has 23 hours.
    const Date justAfterMidnight = utc("2026-03-08T05:00:00Z");  // 00:00 EST
    const Date lateEvening = utc("2026-03-09T03:59:59Z");        // 23:59:59 EDT
    const Date justBeforeMidnight = utc("2026-03-08T04:59:59Z"); // 23:59:59 EST on the 7th
    EXPECT_TRUE(date::isSameDay(justAfterMidnight, lateEvening, newYork));
    EXPECT_FALSE(date::isSameDay(justBeforeMidnight, justAfterMidnight, newYork));
    // The same instants in UTC fall on other days.
    EXPECT_FALSE(date::isSameDay(justAfterMidnight, lateEvening, "UTC"));
    EXPECT_TRUE(date::isSameDay(justBeforeMidnight, justAfterMidnight, "UTC"));

    date::setDefaultTimeZone(newYork);
    EXPECT_TRUE(date::isSameDay(justAfterMidnight, lateEvening));
    EXPECT_FALSE(date::isSameDay(justBeforeMidnight, justAfterMidnight));
}

TEST(DateTest, StartOfDayAndAddingDaysKeepWallClockAcrossDst)
{
    EXPECT_EQ(date::startOfDay(utc("2026-03-08T19:00:00Z"), newYork), utc("2026-03-08T05:00:00Z"));
    EXPECT_EQ(date::startOfDay(utc("2026-03-08T19:00:00Z"), "UTC"), utc("2026-03-08T00:00:00Z"));
    // Noon EST plus one day is noon EDT: 23 hours later.
    EXPECT_EQ(date::addingDays(utc("2026-03-07T17:00:00Z"), 1, newYork), utc("2026-03-08T16:00:00Z"));
    EXPECT_EQ(date::addingDays(utc("2026-03-08T16:00:00Z"), -1, newYork), utc("2026-03-07T17:00:00Z"));
    const Date fine = utc("2026-01-10T10:00:00.123456Z");
    EXPECT_EQ(date::addingDays(fine, 2, "UTC"), utc("2026-01-12T10:00:00.123456Z"));
}

// Each thread keeps the formatters and calendars it made: those of the
// default zone follow a change of it, a calendar moved for one answer does not
// move the next, and a pattern that formats leniently still parses strictly.
TEST(DateTest, KeptFormattersFollowTheDefaultZoneAndParseStrictly)
{
    const Date d = utc("2026-12-17T01:26:00Z");
    date::setDefaultTimeZone("UTC");
    EXPECT_EQ(date::format(d, "yyyy-MM-dd HH:mm"), "2026-12-17 01:26");
    EXPECT_EQ(date::startOfDay(d), utc("2026-12-17T00:00:00Z"));
    date::setDefaultTimeZone(newYork);
    EXPECT_EQ(date::format(d, "yyyy-MM-dd HH:mm"), "2026-12-16 20:26");
    EXPECT_EQ(date::formatMediumDateShortTime(d, "en_US"), date::formatMediumDateShortTime(d, "en_US", newYork));
    EXPECT_EQ(date::startOfDay(d), utc("2026-12-16T05:00:00Z"));
    EXPECT_EQ(date::addingDays(d, 1), utc("2026-12-18T01:26:00Z"));
    EXPECT_TRUE(date::isSameDay(d, utc("2026-12-16T05:00:00Z")));

    EXPECT_EQ(date::format(utc("2026-02-01T12:00:00Z"), "yyyy-MM-dd", "en_US_POSIX", "UTC"), "2026-02-01");
    EXPECT_FALSE(date::parse("2026-13-01", "yyyy-MM-dd", "en_US_POSIX", "UTC").has_value());
    EXPECT_EQ(date::parse("2026-02-01", "yyyy-MM-dd", "en_US_POSIX", "UTC"), utc("2026-02-01T00:00:00Z"));
}

TEST(DateTest, ParsesTheThreeHttpDateForms)
{
    const Date expected = date::fromUnixSeconds(784111777);
    EXPECT_EQ(date::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
    EXPECT_EQ(date::parseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
    EXPECT_EQ(date::parseHttpDate("Sun Nov  6 08:49:37 1994"), expected);
    EXPECT_EQ(date::parseHttpDate("  Sun, 06 Nov 1994 08:49:37 GMT "), expected);
    EXPECT_EQ(date::parseHttpDate("Wed, 16 Dec 2026 20:26:00 GMT"), utc("2026-12-16T20:26:00Z"));

    for (std::string_view junk :
         {"", "120", "tomorrow", "Sun, 06 Nov 1994 08:49:37 PST", "Sun, 31 Feb 1994 08:49:37 GMT",
          "Sun, 6 Nov 1994 08:49:37 GMT", "Sun Nov 6 08:49:37 1994", "Funday, 06-Nov-94 08:49:37 GMT",
          "Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT extra"}) {
        EXPECT_FALSE(date::parseHttpDate(junk).has_value()) << junk;
    }
}

TEST(DateTest, EveryReaderTakesTheYears0001To9999ExactlyAndRefusesTheRest)
{
    // "Never" and "the beginning" placeholders read as themselves, whatever the form.
    const Date never = utc("9999-12-31T23:59:59Z");
    const Date first = utc("0001-01-01T00:00:00Z");
    EXPECT_EQ(date::iso8601(never), "9999-12-31T23:59:59Z");
    EXPECT_EQ(date::iso8601(first), "0001-01-01T00:00:00Z");
    EXPECT_EQ(date::iso8601Fractional(utc("9999-12-31T23:59:59.999999Z")), "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(date::parseHttpDate("Fri, 31 Dec 9999 23:59:59 GMT"), never);
    EXPECT_EQ(date::parseHttpDate("Mon Jan  1 00:00:00 0001"), first);
    EXPECT_EQ(date::tryFromReferenceSeconds(date::referenceSeconds(never)), never);
    EXPECT_EQ(date::tryFromReferenceSeconds(date::referenceSeconds(first)), first);
    EXPECT_EQ(date::tryFromUnixSeconds(date::unixSeconds(never)), never);
    // ICU counts Gregorian days before 1582 too, as the ISO forms do.
    EXPECT_EQ(date::parse("9999-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC"), never);
    EXPECT_EQ(date::parse("0001-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC"), first);
    EXPECT_EQ(date::parse("1000-03-01", "yyyy-MM-dd", "en_US_POSIX", "UTC"), utc("1000-03-01T00:00:00Z"));
    EXPECT_EQ(date::format(first, "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC"), "0001-01-01 00:00:00");

    for (std::string_view outside : {"0000-01-01T00:00:00Z", "0001-01-01T00:00:00+00:01", "9999-12-31T23:59:59-00:01",
                                     "9999-12-31T23:59:59.9999996Z"}) {
        EXPECT_FALSE(date::parseIso8601(outside).has_value()) << outside;
    }
    EXPECT_FALSE(date::parseHttpDate("Sat, 01 Jan 0000 00:00:00 GMT").has_value());
    EXPECT_FALSE(date::parse("10000-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC").has_value());
    EXPECT_FALSE(date::parse("0001-01-01 00:00:00 BC", "yyyy-MM-dd HH:mm:ss G", "en_US_POSIX", "UTC").has_value());
    for (double seconds : {1e300, -1e300, 1e17, -1e12, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(date::tryFromReferenceSeconds(seconds).has_value()) << seconds;
        EXPECT_FALSE(date::tryFromUnixSeconds(seconds).has_value()) << seconds;
        EXPECT_THROW(date::fromReferenceSeconds(seconds), std::out_of_range) << seconds;
    }
    EXPECT_EQ(date::tryFromReferenceSeconds(252423993599.5), utc("9999-12-31T23:59:59.5Z"));
    EXPECT_FALSE(date::tryFromReferenceSeconds(252423993600.0).has_value()); // 10000-01-01
    EXPECT_FALSE(date::tryFromUnixSeconds(-62135596800.5).has_value());      // half a second before 0001
}

TEST(DateTest, SecondsSince2001ReadBackAsTheDateThatWasWritten)
{
    // Microseconds from 1771 to 2231 (within 270 years of both 1970 and 2001),
    // whole milliseconds over all readable years.
    std::mt19937_64 random(15);
    const auto around2001 = utc("2001-01-01T00:00:00Z").time_since_epoch().count();
    const long long span230Years = 230LL * 365 * 86400 * 1'000'000;
    std::uniform_int_distribution<long long> nearby(-span230Years, span230Years);
    std::uniform_int_distribution<long long> anyMillisecond(date::earliestReadable.time_since_epoch().count() / 1000,
                                                            date::latestReadable.time_since_epoch().count() / 1000);
    for (int i = 0; i < 200'000; ++i) {
        const Date micro{std::chrono::microseconds(around2001 + nearby(random))};
        ASSERT_EQ(date::tryFromReferenceSeconds(date::referenceSeconds(micro)), micro) << date::referenceSeconds(micro);
        ASSERT_EQ(date::tryFromUnixSeconds(date::unixSeconds(micro)), micro);
        const Date milli{std::chrono::milliseconds(anyMillisecond(random))};
        ASSERT_EQ(date::tryFromReferenceSeconds(date::referenceSeconds(milli)), milli);
    }
    // A usage report stamps the clock as it is.
    const Date now = date::now();
    EXPECT_EQ(date::fromReferenceSeconds(date::referenceSeconds(now)), now);
}
