#pragma once
// The patterns behind the locale's date styles, for formatting many dates in
// one style with a date::PatternFormatter (ICU in Date.cpp). Apart from
// Date.h, so that its users do not rebuild with it.

#include <string>
#include <string_view>

namespace quendral::date {

/// The pattern of the locale's medium date and short time style: a
/// PatternFormatter made with it formats as formatMediumDateShortTime does,
/// without making the locale's formatters again for every date. Empty when
/// ICU has no such style for the locale.
std::string mediumDateShortTimePattern(std::string_view localeId = "en_US_POSIX");
/// The locale's medium date style alone ("MMM d, y" in "en_US_POSIX").
std::string mediumDatePattern(std::string_view localeId = "en_US_POSIX");
/// The locale's short time style alone ("h:mm a" in "en_US_POSIX").
std::string shortTimePattern(std::string_view localeId = "en_US_POSIX");

} // namespace quendral::date
