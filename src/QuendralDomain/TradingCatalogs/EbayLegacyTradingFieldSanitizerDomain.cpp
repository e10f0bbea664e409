#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"

#include "QuendralFoundation/Text.h"

namespace quendral::EbayLegacyTradingFieldSanitizer {

namespace {

/// General category Cc. Format characters (Cf) need no test of their own:
/// none of them is a letter, number or white space, so the catch-all rule
/// drops them the same way.
bool isControl(char32_t scalar) { return scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F); }

} // namespace

std::string sanitizedPostalCode(std::string_view value, std::size_t maxLength)
{
    std::u32string result;
    bool lastWrittenWasSpace = false;
    for (char32_t scalar : text::codePoints(value)) {
        if (isControl(scalar)) continue;
        if (text::isAlphanumeric(scalar) || scalar == U'-') {
            result.push_back(scalar);
            lastWrittenWasSpace = false;
        } else if (text::isWhitespace(scalar)) {
            if (result.empty() || lastWrittenWasSpace) continue;
            result.push_back(U' ');
            lastWrittenWasSpace = true;
        }
    }
    // The whole input is cleaned before the cut, so that marks combining with
    // the last kept character stay with it and the cut falls between whole
    // characters; what comes after the cut never changes what comes before.
    return text::trimmed(text::graphemePrefix(text::fromCodePoints(result), maxLength));
}

} // namespace quendral::EbayLegacyTradingFieldSanitizer
