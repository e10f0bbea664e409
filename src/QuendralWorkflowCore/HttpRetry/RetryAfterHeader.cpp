#include "QuendralWorkflowCore/HttpRetry/RetryAfterHeader.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RetryAfterHeader {

namespace {

/// An optional sign and ASCII digits within 64 bits, nothing else.
std::optional<long long> retryAfterDecimalValue(std::string_view text)
{
    // from_chars reads a minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> secondsFromValue(std::string_view headerValue, Date now, int capSeconds)
{
    const std::string value = text::trimmed(headerValue);
    if (value.empty()) return std::nullopt;
    if (const auto seconds = retryAfterDecimalValue(value); seconds && *seconds > 0) {
        return static_cast<int>(std::min<long long>(*seconds, capSeconds));
    }
    const auto date = date::parseHttpDate(value);
    if (!date) return std::nullopt;
    const double ahead = std::ceil(std::chrono::duration<double>(*date - now).count());
    if (!(ahead >= 1)) return std::nullopt;
    return static_cast<int>(std::min<double>(ahead, capSeconds));
}

std::optional<int> secondsFromMessage(std::string_view message, int capSeconds)
{
    static const Regex mention(R"(Retry-After:\s*([0-9]+)s)");
    const auto match = mention.firstMatch(message);
    if (!match) return std::nullopt;
    const auto seconds = retryAfterDecimalValue(match->group(1));
    if (!seconds || *seconds < 1) return std::nullopt;
    return static_cast<int>(std::min<long long>(*seconds, capSeconds));
}

} // namespace quendral::RetryAfterHeader
