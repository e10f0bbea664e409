#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/DateStyles.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace quendral::date {
namespace {

using std::chrono::microseconds;
using std::chrono::system_clock;

constexpr long long microsecondsPerSecond = 1'000'000;
constexpr long long referenceOffsetWholeSeconds = 978'307'200;

// Seconds since an epoch `offsetSeconds` after 1970, to the nearest
// microsecond. The value is read through its shortest decimal form (the text a
// file holds), so a double written from a whole number of microseconds reads
// back as exactly that number wherever a double can tell it from its
// neighbours: within about 270 years of the epoch, and for whole milliseconds
// across all readable years. Scaling the double instead would land a few
// microseconds off for dates far from the epoch.
std::optional<Date> dateFromSecondsSince(double seconds, long long offsetSeconds)
{
    // Checked while still a double: nothing far outside reaches an integer.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) return std::nullopt;
    char buffer[400]; // the longest fixed form below 1e12 is a subnormal's, about 330 characters
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc()) return std::nullopt;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view wholeDigits = text.substr(0, point);
    const std::string_view fractionDigits = point == std::string_view::npos ? std::string_view()
                                                                            : text.substr(point + 1);
    long long magnitude = 0;
    for (char digit : wholeDigits) magnitude = magnitude * 10 + (digit - '0');
    for (std::size_t i = 0; i < 6; ++i) {
        magnitude = magnitude * 10 + (i < fractionDigits.size() ? fractionDigits[i] - '0' : 0);
    }
    if (fractionDigits.size() > 6 && fractionDigits[6] >= '5') ++magnitude;
    const Date date{microseconds((negative ? -magnitude : magnitude) + offsetSeconds * microsecondsPerSecond)};
    if (!isReadable(date)) return std::nullopt;
    return date;
}

// The inverse of dateFromSecondsSince: one correctly rounded division while
// the microsecond count is exact in a double, which keeps the round trip exact.
double secondsSince(Date date, long long offsetSeconds)
{
    const long long count = date.time_since_epoch().count();
    long long shifted = 0;
    constexpr long long exactInDouble = 1LL << 53;
    if (!__builtin_sub_overflow(count, offsetSeconds * microsecondsPerSecond, &shifted) && shifted < exactInDouble &&
        shifted > -exactInDouble) {
        return static_cast<double>(shifted) / static_cast<double>(microsecondsPerSecond);
    }
    long long wholeSeconds = count / microsecondsPerSecond;
    long long rest = count % microsecondsPerSecond;
    if (rest < 0) {
        rest += microsecondsPerSecond;
        --wholeSeconds;
    }
    return static_cast<double>(wholeSeconds - offsetSeconds) +
           static_cast<double>(rest) / static_cast<double>(microsecondsPerSecond);
}

// ICU keeps time as milliseconds in a double; Date keeps microseconds.
// Conversions split off the part below a millisecond so that a round trip
// through a calendar does not lose it.
UDate toUDate(Date date)
{
    return static_cast<UDate>(std::chrono::floor<std::chrono::milliseconds>(date).time_since_epoch().count());
}

// Nothing for what ICU could not compute or what lies beyond what a Date can
// hold (about 292,000 years either side of 1970).
std::optional<Date> fromUDate(UDate ms)
{
    constexpr double holdable = 9.0e15; // milliseconds
    if (!std::isfinite(ms) || ms > holdable || ms < -holdable) return std::nullopt;
    const double whole = std::floor(ms);
    return Date{std::chrono::milliseconds(static_cast<long long>(whole))} +
           microseconds(std::llround((ms - whole) * 1000.0));
}

Date floorToMilliseconds(Date date) { return std::chrono::floor<std::chrono::milliseconds>(date); }

// ICU's Gregorian calendar switches to the Julian one before October 1582; the
// ISO forms and every stored date count proleptic Gregorian days throughout.
void useProlepticGregorian(icu::Calendar& calendar)
{
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(&calendar)) {
        UErrorCode status = U_ZERO_ERROR;
        gregorian->setGregorianChange(U_DATE_MIN, status);
    }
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

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view pattern, std::string_view localeId,
                                                     std::string_view timeZoneId)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(std::string(localeId).c_str());
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), locale, status);
    if (U_FAILURE(status)) return nullptr;
    std::unique_ptr<icu::Calendar> calendar(formatter->getCalendar()->clone());
    if (!calendar) return nullptr;
    useProlepticGregorian(*calendar);
    formatter->adoptCalendar(calendar.release());
    formatter->adoptTimeZone(makeTimeZone(timeZoneId).release());
    return formatter;
}

// Bumped whenever the default time zone changes, so that what was made for
// the old one is made again.
std::atomic<std::uint64_t> defaultTimeZoneGeneration{1};

// Making an ICU formatter or calendar loads the locale's data and costs far
// more than using one, so each thread keeps those it has made, one per
// pattern, locale and time zone (and calendars one per time zone and default
// locale), and sets only the date on them. Each thread has its own: ICU's
// formatters and calendars are not for sharing between threads.
class ThreadFormatters {
public:
    /// Nothing when ICU refuses the pattern, locale or time zone.
    icu::SimpleDateFormat* formatter(std::string_view pattern, std::string_view localeId, std::string_view timeZoneId,
                                     bool lenient)
    {
        std::string key;
        key.reserve(pattern.size() + localeId.size() + timeZoneId.size() + 4);
        key.append(lenient ? "f" : "p").append(pattern).append(1, '\0').append(localeId).append(1, '\0');
        key.append(timeZoneId);
        Entry<icu::SimpleDateFormat>& entry = lookUp(formatters_, std::move(key), timeZoneId);
        if (!entry.made) {
            entry.made = true;
            entry.value = makeFormatter(pattern, localeId, timeZoneId);
            ++formattersMade_;
            if (entry.value) entry.value->setLenient(lenient);
        }
        return entry.value.get();
    }

    /// Set to `date`; nothing when ICU could not make one.
    icu::Calendar* calendar(Date date, std::string_view timeZoneId)
    {
        std::string key(icu::Locale::getDefault().getName());
        key.append(1, '\0').append(timeZoneId);
        Entry<icu::Calendar>& entry = lookUp(calendars_, std::move(key), timeZoneId);
        if (!entry.made) {
            entry.made = true;
            UErrorCode status = U_ZERO_ERROR;
            entry.value.reset(
                icu::Calendar::createInstance(makeTimeZone(timeZoneId).release(), icu::Locale::getDefault(), status));
            if (U_FAILURE(status)) entry.value.reset();
            if (entry.value) useProlepticGregorian(*entry.value);
        }
        if (!entry.value) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        entry.value->clear();
        entry.value->setTime(toUDate(floorToMilliseconds(date)), status);
        return U_SUCCESS(status) ? entry.value.get() : nullptr;
    }

    std::size_t formattersMade() const { return formattersMade_; }

private:
    template <typename Made>
    struct Entry {
        std::unique_ptr<Made> value;
        bool made = false;
        /// The default time zone's generation it was made in (0: made for a named zone).
        std::uint64_t generation = 0;
    };

    template <typename Made>
    static Entry<Made>& lookUp(std::map<std::string, Entry<Made>>& entries, std::string key,
                               std::string_view timeZoneId)
    {
        const std::uint64_t generation = timeZoneId.empty() ? defaultTimeZoneGeneration.load() : 0;
        // A bound, never reached by the few patterns and zones the application uses.
        if (entries.size() >= 64 && !entries.contains(key)) entries.clear();
        Entry<Made>& entry = entries[std::move(key)];
        if (entry.generation != generation) entry = Entry<Made>{.generation = generation};
        return entry;
    }

    std::map<std::string, Entry<icu::SimpleDateFormat>> formatters_;
    std::map<std::string, Entry<icu::Calendar>> calendars_;
    std::size_t formattersMade_ = 0;
};

ThreadFormatters& threadFormatters()
{
    thread_local ThreadFormatters formatters;
    return formatters;
}

// Days since 1970-01-01 for a proleptic Gregorian date; nothing when the
// date does not exist or lies outside the readable years.
std::optional<Date> civilDate(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    if (year < 1 || year > 9999) return std::nullopt;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    // A leap second reads as the first second of the next minute.
    return Date(sys_days(ymd)) + hours(hour) + minutes(minute) + std::chrono::seconds(second);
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
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", year, static_cast<unsigned>(ymd.month()),
                      static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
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

Date now() { return std::chrono::floor<microseconds>(system_clock::now()); }

std::optional<Date> tryFromUnixSeconds(double seconds) { return dateFromSecondsSince(seconds, 0); }

Date fromUnixSeconds(double seconds)
{
    if (auto date = tryFromUnixSeconds(seconds)) return *date;
    throw std::out_of_range("seconds since 1970 outside the readable dates");
}

double unixSeconds(Date date) { return secondsSince(date, 0); }

std::optional<Date> tryFromReferenceSeconds(double seconds)
{
    return dateFromSecondsSince(seconds, referenceOffsetWholeSeconds);
}

Date fromReferenceSeconds(double seconds)
{
    if (auto date = tryFromReferenceSeconds(seconds)) return *date;
    throw std::out_of_range("seconds since 2001 outside the readable dates");
}

double referenceSeconds(Date date) { return secondsSince(date, referenceOffsetWholeSeconds); }

std::string iso8601(Date date) { return formatUtc(std::chrono::floor<std::chrono::seconds>(date), false); }

std::string iso8601Fractional(Date date) { return formatUtc(date, true); }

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
    const Date date = *base + std::chrono::round<microseconds>(fraction) - std::chrono::minutes(offsetMinutes);
    if (!isReadable(date)) return std::nullopt;
    return date;
}

std::size_t formattersMadeOnThisThread() { return threadFormatters().formattersMade(); }

std::string format(Date date, std::string_view pattern, std::string_view localeId, std::string_view timeZoneId)
{
    icu::SimpleDateFormat* formatter = threadFormatters().formatter(pattern, localeId, timeZoneId, true);
    if (!formatter) return {};
    icu::UnicodeString out;
    formatter->format(toUDate(floorToMilliseconds(date)), out);
    return utf8(out);
}

struct PatternFormatter::Formatter {
    std::unique_ptr<icu::SimpleDateFormat> icu;
};

PatternFormatter::PatternFormatter(std::string_view pattern, std::string_view localeId, std::string_view timeZoneId)
    : formatter_(std::make_unique<Formatter>(Formatter{makeFormatter(pattern, localeId, timeZoneId)}))
{
}

PatternFormatter::~PatternFormatter() = default;
PatternFormatter::PatternFormatter(PatternFormatter&&) noexcept = default;
PatternFormatter& PatternFormatter::operator=(PatternFormatter&&) noexcept = default;

std::string PatternFormatter::operator()(Date date) const
{
    if (!formatter_ || !formatter_->icu) return {};
    icu::UnicodeString out;
    formatter_->icu->format(toUDate(floorToMilliseconds(date)), out);
    return utf8(out);
}

namespace {

/// The pattern of a locale's date and time styles (kNone leaves either out),
/// from the locale's own data, read once per locale and styles; formatting
/// then goes through the same proleptic calendar as every other pattern.
std::string styledPattern(icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle,
                          std::string_view localeId)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> patterns;
    const std::string key = std::to_string(dateStyle) + "/" + std::to_string(timeStyle) + "/" + std::string(localeId);
    {
        const std::lock_guard lock(mutex);
        if (const auto found = patterns.find(key); found != patterns.end()) return found->second;
    }
    const icu::Locale locale(std::string(localeId).c_str());
    std::unique_ptr<icu::DateFormat> styled(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    std::string pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get())) {
        icu::UnicodeString read;
        simple->toPattern(read);
        pattern = utf8(read);
    }
    const std::lock_guard lock(mutex);
    if (patterns.size() >= 64) patterns.clear();
    patterns.emplace(key, pattern);
    return pattern;
}

} // namespace

std::string mediumDateShortTimePattern(std::string_view localeId)
{
    return styledPattern(icu::DateFormat::kMedium, icu::DateFormat::kShort, localeId);
}

std::string mediumDatePattern(std::string_view localeId)
{
    return styledPattern(icu::DateFormat::kMedium, icu::DateFormat::kNone, localeId);
}

std::string shortTimePattern(std::string_view localeId)
{
    return styledPattern(icu::DateFormat::kNone, icu::DateFormat::kShort, localeId);
}

std::string formatMediumDateShortTime(Date date, std::string_view localeId, std::string_view timeZoneId)
{
    const std::string pattern = mediumDateShortTimePattern(localeId);
    if (pattern.empty()) return {};
    return format(date, pattern, localeId, timeZoneId);
}

std::optional<Date> parse(std::string_view text, std::string_view pattern, std::string_view localeId,
                          std::string_view timeZoneId)
{
    icu::SimpleDateFormat* formatter = threadFormatters().formatter(pattern, localeId, timeZoneId, false);
    if (!formatter) return std::nullopt;
    const icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    const UDate value = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    const auto date = fromUDate(value);
    if (!date || !isReadable(*date)) return std::nullopt;
    return date;
}

bool isSameDay(Date a, Date b, std::string_view timeZoneId)
{
    struct Day {
        int era = 0;
        int year = 0;
        int dayOfYear = 0;
        bool operator==(const Day&) const = default;
    };
    const auto dayOf = [&](Date date) -> std::optional<Day> {
        icu::Calendar* calendar = threadFormatters().calendar(date, timeZoneId);
        if (!calendar) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        const Day day{calendar->get(UCAL_ERA, status), calendar->get(UCAL_YEAR, status),
                      calendar->get(UCAL_DAY_OF_YEAR, status)};
        if (U_FAILURE(status)) return std::nullopt;
        return day;
    };
    const auto first = dayOf(a);
    const auto second = dayOf(b);
    return first && second && *first == *second;
}

Date startOfDay(Date date, std::string_view timeZoneId)
{
    icu::Calendar* calendar = threadFormatters().calendar(date, timeZoneId);
    if (!calendar) return date;
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return fromUDate(start).value_or(date);
}

Date addingDays(Date date, int days, std::string_view timeZoneId)
{
    icu::Calendar* calendar = threadFormatters().calendar(date, timeZoneId);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, days, status);
    const UDate moved = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    const auto movedDate = fromUDate(moved);
    if (!movedDate) return date;
    return *movedDate + (date - floorToMilliseconds(date));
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
    defaultTimeZoneGeneration.fetch_add(1);
}

} // namespace quendral::date
