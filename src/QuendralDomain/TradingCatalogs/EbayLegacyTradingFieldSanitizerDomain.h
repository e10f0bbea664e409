#pragma once
// Cleaning of the postal code a legacy listing sends as its item location.

#include <cstddef>
#include <string>
#include <string_view>

namespace quendral::EbayLegacyTradingFieldSanitizer {

/// The limit every caller passes, in user-perceived characters.
inline constexpr std::size_t postalCodeMaxLength = 64;

/// Letters, marks, numbers and hyphens kept in their own case; control
/// characters dropped without a trace; runs of spaces (after the first kept
/// character) become one space; other characters dropped. At most `maxLength`
/// characters, trimmed at both ends; empty means no postal code.
std::string sanitizedPostalCode(std::string_view value, std::size_t maxLength);

} // namespace quendral::EbayLegacyTradingFieldSanitizer
