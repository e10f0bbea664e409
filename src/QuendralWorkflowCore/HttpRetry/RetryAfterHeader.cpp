#include "QuendralWorkflowCore/HttpRetry/RetryAfterHeader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RetryAfterHeader {

std::optional<int> secondsFromValue(std::string_view headerValue, Date now, int capSeconds)
{
    const std::string value = text::trimmed(headerValue);
    if (value.empty()) return std::nullopt;
    if (const auto seconds = locale::parseStrictDecimalInteger(value); seconds && *seconds > 0) {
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
    const auto seconds = locale::parseStrictDecimalInteger(match->group(1));
    if (!seconds || *seconds < 1) return std::nullopt;
    return static_cast<int>(std::min<long long>(*seconds, capSeconds));
}

} // namespace quendral::RetryAfterHeader
