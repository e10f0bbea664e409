#pragma once
// Points in time and their text forms. A Date is a system-clock time point
// counted in microseconds; calendar fields go through ICU in Date.cpp, whose
// calendars are proleptic Gregorian like the ISO 8601 forms.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quendral {

/// Microseconds in 64 bits hold about 292,000 years either side of 1970, so
/// every date a reader accepts (years 0001 to 9999) is held exactly.
using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

namespace date {

/// Seconds from 1970-01-01T00:00:00Z to 2001-01-01T00:00:00Z.
inline constexpr double referenceDateOffsetSeconds = 978307200.0;

/// The dates every reader accepts: 0001-01-01T00:00:00Z to
/// 9999-12-31T23:59:59.999999Z. Readers refuse anything outside them rather
/// than change it into some other date.
inline constexpr Date earliestReadable{std::chrono::seconds(-62'135'596'800LL)};
inline constexpr Date latestReadable{std::chrono::seconds(253'402'300'800LL) - std::chrono::microseconds(1)};
inline constexpr bool isReadable(Date date) { return date >= earliestReadable && date <= latestReadable; }

/// The system clock, to the microsecond.
Date now();

/// Seconds since 1970-01-01T00:00:00Z, rounded to the nearest microsecond.
/// Nothing for a value that is not finite or outside the readable dates.
std::optional<Date> tryFromUnixSeconds(double seconds);
/// For values known to be readable; throws std::out_of_range for any other.
Date fromUnixSeconds(double seconds);
double unixSeconds(Date date);

/// Seconds since 2001-01-01T00:00:00Z, the form some stored files use. Reading
/// rounds to the nearest microsecond, so what referenceSeconds writes reads back
/// as the same date: to the microsecond within about 270 years of 2001, and
/// for whole milliseconds across all readable years (beyond that, a double
/// cannot tell neighbouring microseconds apart).
std::optional<Date> tryFromReferenceSeconds(double seconds);
/// For values known to be readable; throws std::out_of_range for any other.
Date fromReferenceSeconds(double seconds);
double referenceSeconds(Date date);

/// "2026-12-16T20:26:00Z": UTC, whole seconds (the fraction is dropped).
std::string iso8601(Date date);
/// "2026-12-16T20:26:00.123Z": UTC with milliseconds.
std::string iso8601Fractional(Date date);
/// Reads ISO 8601 with or without fractional seconds (rounded to the nearest
/// microsecond), with "Z" or a numeric offset ("+02:00", "+0200"). Returns
/// nothing for anything else and for dates outside the readable ones.
std::optional<Date> parseIso8601(std::string_view text);

/// Formats with an ICU pattern ("yyyy-MM-dd HH:mm:ss ZZZZ", "yyyyMMdd-HHmmss").
/// `localeId` is an ICU locale id ("en_US_POSIX"); `timeZoneId` an Olson id
/// ("America/New_York"), or empty for the current default time zone.
std::string format(Date date, std::string_view pattern, std::string_view localeId = "en_US_POSIX",
                   std::string_view timeZoneId = {});

/// How many ICU date formatters `format`, `formatMediumDateShortTime` and
/// `parse` have made on the calling thread. Each thread makes one per pattern,
/// locale and time zone and keeps it, so formatting again makes none.
std::size_t formattersMadeOnThisThread();

/// `format` for many dates with one pattern: the ICU formatter is made once,
/// which costs far more than formatting a date with it. Not for sharing
/// between threads. A pattern ICU refuses formats every date as "".
class PatternFormatter {
public:
    explicit PatternFormatter(std::string_view pattern, std::string_view localeId = "en_US_POSIX",
                              std::string_view timeZoneId = {});
    ~PatternFormatter();
    PatternFormatter(PatternFormatter&&) noexcept;
    PatternFormatter& operator=(PatternFormatter&&) noexcept;

    std::string operator()(Date date) const;

private:
    struct Formatter;
    std::unique_ptr<Formatter> formatter_;
};

/// Formats in the locale's medium date and short time style ("Dec 17, 2026 at
/// 10:05 AM" in "en_US_POSIX"), in the default time zone or `timeZoneId`.
std::string formatMediumDateShortTime(Date date, std::string_view localeId = "en_US_POSIX",
                                      std::string_view timeZoneId = {});

/// Parses with an ICU pattern; nothing when the text does not match or names
/// a date outside the readable ones.
std::optional<Date> parse(std::string_view text, std::string_view pattern, std::string_view localeId = "en_US_POSIX",
                          std::string_view timeZoneId = {});

/// True when both dates fall on the same calendar day in the user's calendar
/// and time zone (the current default, or `timeZoneId` when given).
bool isSameDay(Date a, Date b, std::string_view timeZoneId = {});

/// Start of the calendar day that holds `date` in the default (or given) time zone.
Date startOfDay(Date date, std::string_view timeZoneId = {});

/// Adds whole calendar days in the default (or given) time zone.
Date addingDays(Date date, int days, std::string_view timeZoneId = {});

/// Reads the three HTTP-date forms a Retry-After header may carry:
/// IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), RFC 850
/// ("Sunday, 06-Nov-94 08:49:37 GMT") and asctime ("Sun Nov  6 08:49:37 1994").
/// Year 0000 is refused.
std::optional<Date> parseHttpDate(std::string_view text);

/// Sets the default ICU time zone (tests pin it); empty restores the system's.
void setDefaultTimeZone(std::string_view timeZoneId);

} // namespace date
} // namespace quendral
