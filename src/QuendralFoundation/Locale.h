#pragma once
// Locale-dependent data and formatting (ICU in Locale.cpp).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Date.h"

namespace quendral::locale {

/// The current locale's id ("en_US"); ICU's default locale.
std::string currentLocale();
/// Sets the current (ICU default) locale; tests pin it to "en_US".
void setCurrentLocale(std::string_view localeId);

/// Region code of a locale ("en_US" -> "US"); empty when it has none.
std::string regionOfLocale(std::string_view localeId);

/// ISO 3166-1 alpha-2 codes of all territories ICU knows, sorted.
std::vector<std::string> isoRegionCodes();
/// Display name of a region ("FR" in "en_US_POSIX" -> "France"); empty when unknown.
std::string regionDisplayName(std::string_view regionCode, std::string_view displayLocaleId);
/// True when `container` (a continent or grouping such as "150" Europe, "EU",
/// "419") contains `region`, directly or through sub-regions.
bool regionContains(std::string_view container, std::string_view region);
/// The ISO territories inside a grouping (UN M.49 / CLDR containment), sorted.
std::vector<std::string> regionsContainedIn(std::string_view container);
/// The continent (a UN M.49 code such as "150", "019") of a territory.
std::optional<std::string> continentOf(std::string_view region);

/// Parses a number in en_US_POSIX (point, no grouping); nothing when not a number.
std::optional<double> parsePosixDecimal(std::string_view text);
/// The number when the whole text is one in the C library's syntax, whatever the
/// process locale: optional sign, digits with optional point and exponent,
/// hexadecimal floating point ("0x1p3"), or inf, infinity and nan in any letter
/// case. No white space is skipped; nothing otherwise.
std::optional<double> parseCNumber(std::string_view text);
/// A whole number written as an optional "+" or "-" and ASCII digits only
/// (leading zeros allowed; no white space, point or grouping), within 64 bits;
/// nothing otherwise. The one strict reader of whole numbers: callers that
/// allow blanks around the number trim first.
std::optional<long long> parseStrictDecimalInteger(std::string_view text);
/// Formats in en_US_POSIX with exactly `fractionDigits` digits ("%.2f" style, half-even).
std::string formatPosixDecimal(double value, int fractionDigits);
/// A price as printf's "%.2f" writes it in the C locale: the exact binary value
/// rounded to two digits, so 2.675 (stored just below) gives "2.67" where
/// formatPosixDecimal gives "2.68". Infinity and not-a-number give "0.00".
std::string formatCPrice(double value);

/// Currency text for a locale ("$1,234.50" for 1234.5 "USD" in "en_US"), rounded
/// half-even to exactly `fractionDigits` digits (a negative count keeps the
/// currency's own digits). An empty code takes the locale's own currency; an
/// empty locale is the current one. Empty when the code is not three letters.
std::string formatCurrency(double amount, std::string_view currencyCode, std::string_view localeId = {},
                           int fractionDigits = 2);
/// A whole number with the locale's grouping ("12,345" in "en_US", "12.345" in
/// "de_DE"); an empty locale is the current one.
std::string formatWholeNumber(long long value, std::string_view localeId = {});
/// The symbol a locale shows for a currency ("$" for "USD" in "en_US", "US$" in
/// "en_CA"); nothing when the code is not three letters.
std::optional<std::string> currencySymbol(std::string_view currencyCode, std::string_view localeId = {});

/// A phrase such as "2 hr. ago" or "in 3 days" for `date` seen from `relativeTo`,
/// in short units: the largest calendar unit (year, month, week, day, hour,
/// minute, second) in which they differ, counted in the default time zone.
std::string relativeDateTimePhrase(Date date, Date relativeTo, std::string_view localeId = {});

/// The locale's best pattern for a skeleton ("yMd" in "en_US" -> "M/d/y").
std::string bestDatePattern(std::string_view skeleton, std::string_view localeId = {});
/// The order of year, month and day in the locale's best "yMd" pattern, e.g.
/// "MDY" (en_US), "DMY" (en_GB, de_DE), "YMD"; a field the pattern lacks is left out.
std::string dateFieldOrder(std::string_view localeId);

} // namespace quendral::locale
