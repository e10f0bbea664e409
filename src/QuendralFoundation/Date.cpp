#include "QuendralFoundation/Date.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quendral::date {
namespace {

using std::chrono::duration;
using std::chrono::system_clock;

// ICU keeps time as milliseconds in a double; Date keeps the clock's finer
// ticks. Conversions split off the part below a millisecond so that a round
// trip through a calendar does not lose it.
UDate toUDate(Date date)
{
    return std::chrono::duration_cast<duration<double, std::milli>>(date.time_since_epoch()).count();
}

// Whole units and the fraction are converted apart: scaling a present-day
// time to nanoseconds in one double would lose a few hundred of them. The
// fraction keeps microseconds, which is what a double of seconds since 1970
// or 2001 can hold today; finer digits would only be noise ("0.987" must stay
// 987 milliseconds, not 986.99999).
template <class Unit>
Date fromWholeAndFraction(double value)
{
    const double whole = std::floor(value);
    return Date(std::chrono::duration_cast<system_clock::duration>(Unit(static_cast<long long>(whole))))
           + std::chrono::round<std::chrono::microseconds>(duration<double, typename Unit::period>(value - whole));
}

Date fromUDate(UDate ms)
{
    return fromWholeAndFraction<std::chrono::milliseconds>(ms);
}

Date floorToMilliseconds(Date date)
{
    return std::chrono::floor<std::chrono::milliseconds>(date);
}

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::TimeZone> makeTimeZone(std::string_view timeZoneId)
{
    if (timeZoneId.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault());
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(unicode(timeZoneId)));
}

std::unique_ptr<icu::Calendar> makeCalendar(Date date, std::string_view timeZoneId)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(makeTimeZone(timeZoneId).release(), icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !calendar) return nullptr;
    calendar->setTime(toUDate(floorToMilliseconds(date)), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view pattern, std::string_view localeId,
                                                     std::string_view timeZoneId)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(localeId).c_str());
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), locale, status);
    if (U_FAILURE(status)) return nullptr;
    formatter->adoptTimeZone(makeTimeZone(timeZoneId).release());
    return formatter;
}

// Days since 1970-01-01 for a proleptic Gregorian date; nothing when the
// date does not exist.
std::optional<Date> civilDate(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    // A leap second reads as the first second of the next minute.
    return Date(sys_days(ymd)) + hours(hour) + minutes(minute) + seconds(second);
}

// A small cursor over ASCII text for the hand-written readers below.
struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }
    bool accept(char c)
    {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> digits(std::size_t count)
    {
        if (pos + count > text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text[pos + i];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        pos += count;
        return value;
    }
    // One or more letters.
    std::string_view word()
    {
        const std::size_t start = pos;
        while (!atEnd() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z'))) ++pos;
        return text.substr(start, pos - start);
    }
    void skipSpaces()
    {
        while (peek() == ' ') ++pos;
    }
};

std::string formatUtc(Date date, bool withMilliseconds)
{
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(date);
    const auto day = floor<days>(ms);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{ms - day};
    char buffer[40];
    const int year = static_cast<int>(ymd.year());
    if (withMilliseconds) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", year,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", year,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
    }
    return buffer;
}

constexpr std::array<std::string_view, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> shortDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> longDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                         "Friday", "Saturday", "Sunday"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& names)
{
    for (auto name : names) {
        if (word == name) return true;
    }
    return false;
}

std::optional<int> monthNumber(std::string_view word)
{
    for (std::size_t i = 0; i < monthNames.size(); ++i) {
        if (word == monthNames[i]) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

// "08:49:37"
bool readTime(Cursor& c, int& hour, int& minute, int& second)
{
    auto h = c.digits(2);
    if (!h || !c.accept(':')) return false;
    auto m = c.digits(2);
    if (!m || !c.accept(':')) return false;
    auto s = c.digits(2);
    if (!s) return false;
    hour = *h;
    minute = *m;
    second = *s;
    return true;
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<Date> parseImfFixdate(std::string_view text)
{
    Cursor c{text};
    if (!isOneOf(c.word(), shortDayNames) || !c.accept(',') || !c.accept(' ')) return std::nullopt;
    auto day = c.digits(2);
    if (!day || !c.accept(' ')) return std::nullopt;
    auto month = monthNumber(c.word());
    if (!month || !c.accept(' ')) return std::nullopt;
    auto year = c.digits(4);
    if (!year || !c.accept(' ')) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!readTime(c, hour, minute, second) || !c.accept(' ') || c.word() != "GMT" || !c.atEnd()) return std::nullopt;
    return civilDate(*year, *month, *day, hour, minute, second);
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
std::optional<Date> parseRfc850(std::string_view text, Date now)
{
    Cursor c{text};
    if (!isOneOf(c.word(), longDayNames) || !c.accept(',') || !c.accept(' ')) return std::nullopt;
    auto day = c.digits(2);
    if (!day || !c.accept('-')) return std::nullopt;
    auto month = monthNumber(c.word());
    if (!month || !c.accept('-')) return std::nullopt;
    auto shortYear = c.digits(2);
    if (!shortYear || !c.accept(' ')) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!readTime(c, hour, minute, second) || !c.accept(' ') || c.word() != "GMT" || !c.atEnd()) return std::nullopt;

    // A two-digit year that would lie more than 50 years ahead means the most
    // recent past year with those digits (RFC 9110, section 5.6.7).
    const int currentYear = static_cast<int>(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now)).year());
    int year = currentYear - currentYear % 100 + *shortYear;
    if (year > currentYear + 50) year -= 100;
    return civilDate(year, *month, *day, hour, minute, second);
}

// "Sun Nov  6 08:49:37 1994"
std::optional<Date> parseAsctime(std::string_view text)
{
    Cursor c{text};
    if (!isOneOf(c.word(), shortDayNames) || !c.accept(' ')) return std::nullopt;
    auto month = monthNumber(c.word());
    if (!month || !c.accept(' ')) return std::nullopt;
    std::optional<int> day;
    if (c.accept(' ')) {
        day = c.digits(1);
    } else {
        day = c.digits(2);
    }
    if (!day || !c.accept(' ')) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!readTime(c, hour, minute, second) || !c.accept(' ')) return std::nullopt;
    auto year = c.digits(4);
    if (!year || !c.atEnd()) return std::nullopt;
    return civilDate(*year, *month, *day, hour, minute, second);
}

} // namespace

Date now()
{
    return system_clock::now();
}

Date fromUnixSeconds(double seconds)
{
    return fromWholeAndFraction<std::chrono::seconds>(seconds);
}

double unixSeconds(Date date)
{
    return std::chrono::duration_cast<duration<double>>(date.time_since_epoch()).count();
}

Date fromReferenceSeconds(double seconds)
{
    // Adding the whole-second offset separately keeps the fraction as exact as the double allows.
    return fromUnixSeconds(seconds) + std::chrono::seconds(static_cast<long long>(referenceDateOffsetSeconds));
}

double referenceSeconds(Date date)
{
    const auto sinceReference =
        date.time_since_epoch() - std::chrono::seconds(static_cast<long long>(referenceDateOffsetSeconds));
    return std::chrono::duration_cast<duration<double>>(sinceReference).count();
}

std::string iso8601(Date date)
{
    return formatUtc(std::chrono::floor<std::chrono::seconds>(date), false);
}

std::string iso8601Fractional(Date date)
{
    return formatUtc(date, true);
}

std::optional<Date> parseIso8601(std::string_view text)
{
    Cursor c{text};
    const auto year = c.digits(4);
    if (!year || !c.accept('-')) return std::nullopt;
    const auto month = c.digits(2);
    if (!month || !c.accept('-')) return std::nullopt;
    const auto day = c.digits(2);
    if (!day || !(c.accept('T') || c.accept('t'))) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!readTime(c, hour, minute, second)) return std::nullopt;

    std::chrono::nanoseconds fraction{0};
    if (c.accept('.') || c.accept(',')) {
        long long nanos = 0;
        int count = 0;
        while (!c.atEnd() && c.peek() >= '0' && c.peek() <= '9') {
            if (count < 9) {
                nanos = nanos * 10 + (c.peek() - '0');
                ++count;
            }
            ++c.pos;
        }
        if (count == 0) return std::nullopt;
        for (int i = count; i < 9; ++i) nanos *= 10;
        fraction = std::chrono::nanoseconds(nanos);
    }

    int offsetMinutes = 0;
    if (c.accept('Z') || c.accept('z')) {
        // UTC
    } else if (c.peek() == '+' || c.peek() == '-') {
        const int sign = c.peek() == '-' ? -1 : 1;
        ++c.pos;
        const auto offsetHours = c.digits(2);
        if (!offsetHours) return std::nullopt;
        int offsetMins = 0;
        if (!c.atEnd()) {
            const bool colon = c.accept(':');
            const auto m = c.digits(2);
            if (!m) return std::nullopt;
            (void)colon;
            offsetMins = *m;
        }
        if (*offsetHours > 23 || offsetMins > 59) return std::nullopt;
        offsetMinutes = sign * (*offsetHours * 60 + offsetMins);
    } else {
        return std::nullopt;
    }
    if (!c.atEnd()) return std::nullopt;

    auto base = civilDate(*year, *month, *day, hour, minute, second);
    if (!base) return std::nullopt;
    return *base + std::chrono::duration_cast<system_clock::duration>(fraction) - std::chrono::minutes(offsetMinutes);
}

std::string format(Date date, std::string_view pattern, std::string_view localeId, std::string_view timeZoneId)
{
    auto formatter = makeFormatter(pattern, localeId, timeZoneId);
    if (!formatter) return {};
    icu::UnicodeString out;
    formatter->format(toUDate(floorToMilliseconds(date)), out);
    return utf8(out);
}

std::optional<Date> parse(std::string_view text, std::string_view pattern, std::string_view localeId,
                          std::string_view timeZoneId)
{
    auto formatter = makeFormatter(pattern, localeId, timeZoneId);
    if (!formatter) return std::nullopt;
    formatter->setLenient(false);
    const icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    const UDate value = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return fromUDate(value);
}

bool isSameDay(Date a, Date b, std::string_view timeZoneId)
{
    auto first = makeCalendar(a, timeZoneId);
    auto second = makeCalendar(b, timeZoneId);
    if (!first || !second) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool same = first->get(UCAL_ERA, status) == second->get(UCAL_ERA, status)
                      && first->get(UCAL_YEAR, status) == second->get(UCAL_YEAR, status)
                      && first->get(UCAL_DAY_OF_YEAR, status) == second->get(UCAL_DAY_OF_YEAR, status);
    return U_SUCCESS(status) && same;
}

Date startOfDay(Date date, std::string_view timeZoneId)
{
    auto calendar = makeCalendar(date, timeZoneId);
    if (!calendar) return date;
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return fromUDate(start);
}

Date addingDays(Date date, int days, std::string_view timeZoneId)
{
    auto calendar = makeCalendar(date, timeZoneId);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    const UDate moved = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return fromUDate(moved) + (date - floorToMilliseconds(date));
}

std::optional<Date> parseHttpDate(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (auto d = parseImfFixdate(text)) return d;
    if (auto d = parseRfc850(text, now())) return d;
    return parseAsctime(text);
}

void setDefaultTimeZone(std::string_view timeZoneId)
{
    if (timeZoneId.empty()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    } else {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(unicode(timeZoneId)));
    }
}

} // namespace quendral::date
