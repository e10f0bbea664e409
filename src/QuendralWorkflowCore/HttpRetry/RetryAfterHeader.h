#pragma once
// Retry-After as the eBay runner and the AI-provider retry loop both read it:
// the header on an answer, and the note a failure message carries once the
// header has been read. Each caller passes its own longest wait.

#include <optional>
#include <string_view>

#include "QuendralFoundation/Date.h"

namespace quendral::RetryAfterHeader {

/// Whole seconds from 1 to `capSeconds`: a positive integer (an optional sign
/// and ASCII digits), or an HTTP date ahead of `now` rounded up to the next
/// second. Nothing for blanks, zero, negatives, past dates and free text.
std::optional<int> secondsFromValue(std::string_view headerValue, Date now, int capSeconds);

/// The seconds of the first "Retry-After: <n>s" in a failure message, 1 to
/// `capSeconds`; nothing when there is none.
std::optional<int> secondsFromMessage(std::string_view message, int capSeconds);

} // namespace quendral::RetryAfterHeader
