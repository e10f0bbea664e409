#include "QuendralDomain/MarketData/ProductIdentifierCheckDigits.h"

#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral {

bool hasValidISBN10CheckDigit(std::string_view value)
{
    const std::u32string characters = text::codePoints(value);
    if (characters.size() != 10) return false;
    long long sum = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        const auto digit = text::wholeNumberValue(characters[i]);
        if (!digit) return false;
        sum += *digit * static_cast<long long>(10 - i);
    }
    if (characters[9] == U'X') {
        sum += 10;
    } else {
        const auto check = text::wholeNumberValue(characters[9]);
        if (!check) return false;
        sum += *check;
    }
    return sum % 11 == 0;
}

bool hasValidGS1CheckDigit(std::string_view value)
{
    const std::u32string characters = text::codePoints(value);
    std::vector<long long> digits;
    for (char32_t c : characters) {
        if (auto digit = text::wholeNumberValue(c)) digits.push_back(*digit);
    }
    if (digits.size() < characters.size() || digits.size() < 2) return false;
    const long long check = digits.back();
    long long sum = 0;
    long long weight = 3;
    for (std::size_t i = digits.size() - 1; i-- > 0;) {
        sum += digits[i] * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return check == (10 - sum % 10) % 10;
}

} // namespace quendral
