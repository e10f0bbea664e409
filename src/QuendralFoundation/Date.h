#pragma once
// Points in time and their text forms. A Date is a system-clock time point;
// every conversion to calendar fields goes through ICU in Date.cpp.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quendral {

using Date = std::chrono::system_clock::time_point;

namespace date {

/// Seconds from 1970-01-01T00:00:00Z to 2001-01-01T00:00:00Z.
inline constexpr double referenceDateOffsetSeconds = 978307200.0;

Date now();
Date fromUnixSeconds(double seconds);
double unixSeconds(Date date);
/// Seconds since 2001-01-01T00:00:00Z, the form some stored files use.
Date fromReferenceSeconds(double seconds);
double referenceSeconds(Date date);

/// "2026-12-16T20:26:00Z": UTC, whole seconds (the fraction is dropped).
std::string iso8601(Date date);
/// "2026-12-16T20:26:00.123Z": UTC with milliseconds.
std::string iso8601Fractional(Date date);
/// Reads ISO 8601 with or without fractional seconds, with "Z" or a numeric
/// offset ("+02:00", "+0200"). Returns nothing for anything else.
std::optional<Date> parseIso8601(std::string_view text);

/// Formats with an ICU pattern ("yyyy-MM-dd HH:mm:ss ZZZZ", "yyyyMMdd-HHmmss").
/// `localeId` is an ICU locale id ("en_US_POSIX"); `timeZoneId` an Olson id
/// ("America/New_York"), or empty for the current default time zone.
std::string format(Date date, std::string_view pattern, std::string_view localeId = "en_US_POSIX",
                   std::string_view timeZoneId = {});

/// Parses with an ICU pattern; nothing when the text does not match.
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
std::optional<Date> parseHttpDate(std::string_view text);

/// Sets the default ICU time zone (tests pin it); empty restores the system's.
void setDefaultTimeZone(std::string_view timeZoneId);

} // namespace date
} // namespace quendral
