#include "QuendralDomain/Drafts/SellerTypedAmount.h"

#include <cstddef>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral::SellerTypedAmount {

namespace {

bool isAsciiDigitText(std::string_view text)
{
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The integer digits with their grouping commas dropped, or nothing when a
// comma does not stand before a group of exactly three digits. A sign stays.
std::optional<std::string> withoutGroupingCommas(std::string_view integerPart)
{
    if (integerPart.find(',') == std::string_view::npos) return std::string(integerPart);
    std::string_view digits = integerPart;
    std::string sign;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        sign = std::string(1, digits.front());
        digits.remove_prefix(1);
    }
    const std::vector<std::string> groups = text::split(digits, ",");
    std::string joined = sign;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const std::string& group = groups[index];
        if (!isAsciiDigitText(group)) return std::nullopt;
        if (index == 0 ? group.size() > 3 : group.size() != 3) return std::nullopt;
        joined += group;
    }
    return joined;
}

} // namespace

std::optional<std::string> normalizedText(std::string_view typed)
{
    const std::string cleaned = text::replacingAll(text::trimmed(typed), "$", "");
    if (cleaned.empty()) return std::nullopt;

    const std::size_t point = cleaned.find('.');
    const std::size_t lastComma = cleaned.rfind(',');
    if (point == std::string::npos && lastComma != std::string::npos) {
        const std::string_view fraction = std::string_view(cleaned).substr(lastComma + 1);
        if (fraction.size() <= 2 && isAsciiDigitText(fraction)) {
            const auto integer = withoutGroupingCommas(std::string_view(cleaned).substr(0, lastComma));
            if (!integer) return std::nullopt;
            return *integer + "." + std::string(fraction);
        }
    }

    const std::string_view integerPart = std::string_view(cleaned).substr(0, point);
    const std::string_view rest = point == std::string::npos ? std::string_view()
                                                             : std::string_view(cleaned).substr(point);
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    const auto integer = withoutGroupingCommas(integerPart);
    if (!integer) return std::nullopt;
    return *integer + std::string(rest);
}

std::optional<Decimal> amount(std::string_view typed)
{
    const auto normalized = normalizedText(typed);
    if (!normalized) return std::nullopt;
    return Decimal::parse(*normalized);
}

} // namespace quendral::SellerTypedAmount
