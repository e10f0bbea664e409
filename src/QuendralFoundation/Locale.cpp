/*
 * Wraps ICU and the C++ number routines so that callers work in plain UTF-8 strings and optionals,
 * covering regions, number and currency text, relative dates and date patterns. Functions that
 * take a locale identifier resolve it through one helper, where an empty identifier means the
 * process default; that default can be replaced at run time, which also raises a generation
 * counter. Number formatters sit in one locked cache shared by all threads, date patterns in a
 * second, and relative-date objects are kept per thread. ICU failures do not throw here: they come
 * back as an empty string, an empty list or no value, and whole numbers fall back to plain digits.
 */
#include "QuendralFoundation/Locale.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/region.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include "QuendralFoundation/IcuSupport.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

// Starts at 1 and only grows, so code that remembers a number can compare it later to learn
// whether the default locale was set in between.
std::atomic<std::uint64_t> localeGeneration{1};

// The view is copied into a string first because ICU expects text ending in a null character,
// which a view does not promise.
icu::Locale localeFor(std::string_view localeId)
{
    if (localeId.empty()) {
        return icu::Locale::getDefault();
    }
    return icu::Locale(std::string(localeId).c_str());
}

/// ICU's region lookup wants upper-case letters; digits ("150") pass unchanged.
const icu::Region* regionFor(std::string_view code)
{
    const std::string trimmed = text::trimmed(code);
    if (trimmed.empty()) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns the region and hands out the same object for the same region, so callers must not
    // delete it and may compare pointers, as regionContains does.
    const icu::Region* region = icu::Region::getInstance(text::asciiUppercased(trimmed).c_str(), status);
    return U_SUCCESS(status) ? region : nullptr;
}

// Takes ownership of the enumeration and frees it on every path. Null gives an empty list, and the
// codes come back sorted, so the result does not depend on ICU's order.
std::vector<std::string> collect(icu::StringEnumeration* enumeration)
{
    std::vector<std::string> out;
    if (enumeration == nullptr) {
        return out;
    }
    std::unique_ptr<icu::StringEnumeration> owned(enumeration);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    while (const char* code = owned->next(&length, status)) {
        if (U_FAILURE(status)) {
            break;
        }
        out.emplace_back(code, static_cast<std::size_t>(length));
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// Formatters are immutable and safe to share between threads once built;
/// building one parses locale data, so each combination is built once.
class NumberFormatterCache {
public:
    // The key must name everything that `build` depends on, because a later call with the same key
    // gets the stored formatter and its own `build` is not run. `build` runs while the mutex is
    // held, so two threads cannot build the same entry twice, but it must not call get() itself:
    // the mutex is not recursive.
    template <class Build>
    std::shared_ptr<const icu::number::LocalizedNumberFormatter> get(const std::string& key, Build build)
    {
        std::lock_guard lock(mutex_);
        auto found = formatters_.find(key);
        if (found != formatters_.end()) {
            return found->second;
        }
        // Clearing drops only the cache's own references. A formatter already handed out stays
        // alive through the caller's shared_ptr.
        if (formatters_.size() >= 256) {
            formatters_.clear(); // a bound, never reached by the fixed set of locales the app uses
        }
        auto formatter = std::make_shared<const icu::number::LocalizedNumberFormatter>(build());
        formatters_.emplace(key, formatter);
        return formatter;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const icu::number::LocalizedNumberFormatter>> formatters_;
};

NumberFormatterCache& numberFormatters()
{
    static NumberFormatterCache cache;
    return cache;
}

// One status runs through both ICU calls: after a failed formatDouble, toString does nothing and
// keeps the error, so the single check below covers both. Failure gives an empty string, which
// formatWholeNumber relies on to detect it.
std::string format(const icu::number::LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
    icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) {
        return {};
    }
    return icu_support::toUtf8(text);
}

std::string localeDefaultCurrency(const icu::Locale& locale)
{
    // Room for a three-letter ISO code and its terminator. Any other length, as for a locale with
    // no region to take a currency from, counts as no currency.
    UChar buffer[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucurr_forLocale(locale.getName(), buffer, 4, &status);
    if (U_FAILURE(status) || length != 3) {
        return {};
    }
    return icu_support::toUtf8(icu::UnicodeString(buffer, length));
}

} // namespace

namespace icu_support {

// The acquire load pairs with the increment in setCurrentLocale: a thread that sees the new number
// also sees what was written before it.
std::uint64_t currentLocaleGeneration() { return localeGeneration.load(std::memory_order_acquire); }

} // namespace icu_support

namespace locale {

std::string currentLocale() { return icu::Locale::getDefault().getName(); }

void setCurrentLocale(std::string_view localeId)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(std::string(localeId).c_str()), status);
    // Raised after the default is replaced, so that a reader who sees the new number does not
    // rebuild from the old locale. It goes up on every call, even when the same locale is set
    // again, so a changed number means "look again" rather than "it differs".
    localeGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// Empty when the identifier names no region: "de_CH" gives "CH", "de" gives an empty string.
std::string regionOfLocale(std::string_view localeId) { return localeFor(localeId).getCountry(); }

std::vector<std::string> isoRegionCodes()
{
    // Built and sorted once, on first use; the language makes that initialization thread-safe.
    // Callers get a copy they may change.
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const char* const* code = icu::Locale::getISOCountries(); *code != nullptr; ++code) {
            out.emplace_back(*code);
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return codes;
}

std::string regionDisplayName(std::string_view regionCode, std::string_view displayLocaleId)
{
    const icu::Region* region = regionFor(regionCode);
    if (region == nullptr) {
        return {};
    }
    // ICU's own code is used from here on, not the caller's text, so " fr " becomes "FR" and the
    // comparison at the end still recognizes an answer that is merely the code.
    const std::string code = region->getRegionCode();
    icu::UnicodeString name;
    // A locale with a region and no language is enough here, since only the country part is being
    // named; the display locale decides the language of the name.
    icu::Locale(nullptr, code.c_str()).getDisplayCountry(localeFor(displayLocaleId), name);
    std::string result = text::trimmed(icu_support::toUtf8(name));
    // ICU answers with the code itself when it has no name for the region.
    return result == code ? std::string() : result;
}

// True at any depth: "150" (Europe) contains "FR" although a subregion lies between them. An
// unknown code on either side gives false, and so does a region compared with itself.
bool regionContains(std::string_view container, std::string_view region)
{
    const icu::Region* outer = regionFor(container);
    const icu::Region* inner = regionFor(region);
    return outer != nullptr && inner != nullptr && outer != inner && outer->contains(*inner);
}

std::vector<std::string> regionsContainedIn(std::string_view container)
{
    const icu::Region* outer = regionFor(container);
    if (outer == nullptr) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    // Asking for territories makes ICU walk down through the groupings in between, so a continent
    // yields its countries and not its subregions. collect() runs before the status is checked so
    // that the enumeration is freed in either case.
    std::vector<std::string> codes = collect(outer->getContainedRegions(URGN_TERRITORY, status));
    return U_SUCCESS(status) ? codes : std::vector<std::string>{};
}

// Climbs until a region of the continent type is found and returns its numeric code, so "FR" gives
// "150". Nothing for an unknown code or for a region with no continent above it, such as the
// world, "001".
std::optional<std::string> continentOf(std::string_view region)
{
    const icu::Region* inner = regionFor(region);
    if (inner == nullptr) {
        return std::nullopt;
    }
    const icu::Region* continent = inner->getContainingRegion(URGN_CONTINENT);
    if (continent == nullptr) {
        return std::nullopt;
    }
    return std::string(continent->getRegionCode());
}

std::optional<double> parsePosixDecimal(std::string_view input)
{
    // en_US_POSIX reads a point and no grouping, exactly what from_chars reads
    // in every process locale; only a leading plus sign needs help.
    const std::string trimmed = text::trimmed(input);
    std::string_view digits = trimmed;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this check "+-5" would lose its plus sign and then be read as -5.
        if (!digits.empty() && digits.front() == '-') {
            return std::nullopt;
        }
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up, so "12abc" is refused although from_chars reads the 12. The
    // finite check is needed because from_chars also accepts "inf" and "nan"; "1e999" already
    // fails as out of range.
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Accepts the full strtod syntax, including hexadecimal, "inf" and "nan", which makes it wider
// than parsePosixDecimal. Surrounding white space is refused rather than trimmed.
std::optional<double> parseCNumber(std::string_view input)
{
    // strtod follows LC_NUMERIC, which a desktop session may set to a comma
    // locale; a private "C" locale keeps the syntax fixed.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (input.empty() || cLocale == static_cast<locale_t>(nullptr)) return std::nullopt;
    const unsigned char first = static_cast<unsigned char>(input.front());
    // strtod skips leading white space silently, so it has to be refused beforehand. The range
    // from tab to carriage return, together with the space, is all the white space of the "C"
    // locale.
    if (first == ' ' || (first >= '\t' && first <= '\r')) return std::nullopt;
    const std::string text(input);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale);
    // Trailing text leaves `end` short of the full size. So does a null character inside the
    // input, because strtod stops there while size() counts past it.
    if (end != begin + text.size()) return std::nullopt;
    return value;
}

// No trimming: a space anywhere gives nothing. One leading plus is allowed, "+-5" is not, and a
// value beyond 64 bits such as 9223372036854775808 gives nothing instead of wrapping.
std::optional<long long> parseStrictDecimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string formatPosixDecimal(double value, int fractionDigits)
{
    // ICU accepts 0 to 999 fraction digits and reports an error outside that range. Clamping
    // before the key is made also lets -3 and 0 share one cached formatter.
    fractionDigits = std::clamp(fractionDigits, 0, 999);
    const auto formatter = numberFormatters().get("posix|" + std::to_string(fractionDigits), [&] {
        // Half-even sends ties to the even neighbour: with no fraction digits 2.5 becomes "2" and
        // 3.5 becomes "4".
        return icu::number::NumberFormatter::withLocale(icu::Locale("en_US_POSIX"))
            .precision(icu::number::Precision::fixedFraction(fractionDigits))
            .roundingMode(UNUM_ROUND_HALFEVEN)
            .grouping(UNUM_GROUPING_OFF);
    });
    return format(*formatter, value);
}

std::string formatCPrice(double value)
{
    if (!std::isfinite(value)) return "0.00";
    // The largest double has 309 digits before the point; with a sign, the point and two decimals
    // that makes 313 characters, so any finite value fits.
    char buffer[400];
    // Rounds the exact binary value, not its short decimal form: 2.675 is stored slightly below
    // that number and gives "2.67". to_chars ignores the process locale, so the separator is
    // always a point.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0.00";
    return std::string(buffer, end);
}

std::string formatCurrency(double amount, std::string_view currencyCode, std::string_view localeId, int fractionDigits)
{
    const icu::Locale locale = localeFor(localeId);
    std::string code = text::asciiUppercased(text::trimmed(currencyCode));
    if (code.empty()) {
        code = localeDefaultCurrency(locale);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(icu_support::piece(code), status);
    // An empty code at this point means that the locale had no default currency either; the result
    // is then empty, as it is for any code that is not three characters long.
    if (U_FAILURE(status) || code.size() != 3) {
        return {};
    }
    // Holds every value the lambda below reads, for example "currency|de_DE|EUR|2". An option
    // added to the lambda must be added here too, or calls that differ only in it would share a
    // formatter.
    const std::string key = std::string("currency|") + locale.getName() + "|" + code + "|" +
                            std::to_string(fractionDigits);
    const auto formatter = numberFormatters().get(key, [&] {
        auto built = icu::number::NumberFormatter::withLocale(locale).unit(unit).roundingMode(UNUM_ROUND_HALFEVEN);
        // A negative count leaves the precision unset, so ICU applies the currency's usual digits:
        // two for USD, none for JPY.
        if (fractionDigits >= 0) {
            return built.precision(icu::number::Precision::fixedFraction(std::min(fractionDigits, 999)));
        }
        return built;
    });
    return format(*formatter, amount);
}

std::string formatWholeNumber(long long value, std::string_view localeId)
{
    const icu::Locale locale = localeFor(localeId);
    const std::string key = std::string("whole|") + locale.getName();
    const auto formatter = numberFormatters().get(key, [&] {
        return icu::number::NumberFormatter::withLocale(locale).precision(icu::number::Precision::integer());
    });
    const std::string formatted = format(*formatter, static_cast<double>(value));
    // If ICU fails, the plain digits without grouping are returned, so the result is never empty.
    return formatted.empty() ? std::to_string(value) : formatted;
}

std::optional<std::string> currencySymbol(std::string_view currencyCode, std::string_view localeId)
{
    const std::string code = text::asciiUppercased(text::trimmed(currencyCode));
    if (code.size() != 3) {
        return std::nullopt;
    }
    icu::UnicodeString isoCode = icu_support::toUnicode(code);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // For a code that ICU has no entry for, the returned pointer is the code passed in, so an
    // unknown currency shows as its own letters. `isoCode` must therefore stay alive until the
    // text is copied below.
    const UChar* symbol = ucurr_getName(isoCode.getTerminatedBuffer(), localeFor(localeId).getName(), UCURR_SYMBOL_NAME,
                                        nullptr, &length, &status);
    if (U_FAILURE(status) || symbol == nullptr || length == 0) {
        return std::nullopt;
    }
    return icu_support::toUtf8(icu::UnicodeString(symbol, length));
}

std::string relativeDateTimePhrase(Date date, Date relativeTo, std::string_view localeId)
{
    // Neither the formatter nor a calendar may be used by two threads at once;
    // each thread keeps its own, built on first use.
    struct PerThread {
        std::unique_ptr<icu::Calendar> calendar;
        std::map<std::string, std::unique_ptr<icu::RelativeDateTimeFormatter>> formatters;
    };
    thread_local PerThread cache;

    UErrorCode status = U_ZERO_ERROR;
    if (!cache.calendar) {
        cache.calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createDefault(), status);
        if (U_FAILURE(status)) {
            // Emptied again so that the next call on this thread retries instead of using a
            // calendar that failed to build.
            cache.calendar.reset();
            return {};
        }
    }
    const icu::Locale locale = localeFor(localeId);
    // Indexing adds an empty slot for a new locale. If building fails the slot stays empty, and
    // the next call tries again.
    auto& formatter = cache.formatters[locale.getName()];
    if (!formatter) {
        formatter = std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_SHORT,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status)) {
            formatter.reset();
            return {};
        }
    }

    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto millis = [](Date d) {
        return static_cast<UDate>(duration_cast<milliseconds>(d.time_since_epoch()).count());
    };

    // The largest calendar unit in which the two dates differ, counted the way
    // a calendar counts (years, then months, weeks, days, ...), so that
    // "1 month ago" means the same day of the previous month.
    icu::Calendar& calendar = *cache.calendar;
    calendar.adoptTimeZone(icu::TimeZone::createDefault()); // the default zone may have changed since
    // fieldDifference counts from the calendar's current time, so it must be set to the reference
    // date on each call; the calendar still holds whatever the previous call left in it.
    calendar.setTime(millis(relativeTo), status);
    struct Step {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    static constexpr Step steps[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},         {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    const UDate target = millis(date);
    int32_t amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step& step : steps) {
        // Negative when the date lies before the reference. From 10 May to 8 May at the same hour,
        // years, months and weeks give 0 and days give -2, so the loop stops at days. A zero
        // leaves the calendar where it was, so the next finer unit counts from the same start.
        amount = calendar.fieldDifference(target, step.field, status);
        if (U_FAILURE(status)) {
            return {};
        }
        if (amount != 0) {
            unit = step.unit;
            break;
        }
    }
    icu::UnicodeString phrase;
    // formatNumeric keeps the number, as in "1 day ago" rather than "yesterday". Dates less than a
    // second apart fall through all the steps and are phrased as 0 seconds.
    formatter->formatNumeric(static_cast<double>(amount), unit, phrase, status);
    if (U_FAILURE(status)) {
        return {};
    }
    return icu_support::toUtf8(phrase);
}

std::string bestDatePattern(std::string_view skeleton, std::string_view localeId)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> patterns;
    const icu::Locale locale = localeFor(localeId);
    const std::string key = std::string(locale.getName()) + "|" + std::string(skeleton);
    {
        // The lock covers only the lookup, so a slow generator does not hold up other threads. Two
        // threads may then build the same pattern; emplace keeps the first, and both results are
        // the same.
        std::lock_guard lock(mutex);
        if (auto found = patterns.find(key); found != patterns.end()) {
            return found->second;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    std::string pattern;
    if (U_SUCCESS(status)) {
        const icu::UnicodeString best = generator->getBestPattern(icu_support::toUnicode(skeleton), status);
        if (U_SUCCESS(status)) {
            pattern = icu_support::toUtf8(best);
        }
    }
    std::lock_guard lock(mutex);
    if (patterns.size() >= 256) {
        patterns.clear();
    }
    // A failed lookup is stored too, as an empty pattern, so the same key is not tried again until
    // the cache is cleared.
    patterns.emplace(key, pattern);
    return pattern;
}

// Reduces the locale's numeric date pattern to the order of its fields: "M/d/y" gives "MDY" and
// "dd.MM.y" gives "DMY". An empty pattern gives an empty order.
std::string dateFieldOrder(std::string_view localeId)
{
    const std::string pattern = bestDatePattern("yMd", localeId);
    std::string order;
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted; // '' inside or outside quotes toggles twice: no change
            continue;
        }
        // Quoted text is literal, so a letter such as 'd' inside it is not a field.
        if (quoted) {
            continue;
        }
        char field = 0;
        if (c == 'y' || c == 'Y' || c == 'u' || c == 'U' || c == 'r') {
            field = 'Y';
        } else if (c == 'M' || c == 'L') {
            field = 'M';
        } else if (c == 'd') {
            field = 'D';
        }
        // Only the first letter of a run counts, so "dd" adds a single D and no field appears
        // twice.
        if (field != 0 && order.find(field) == std::string::npos) {
            order.push_back(field);
        }
    }
    return order;
}

} // namespace locale
} // namespace quendral
