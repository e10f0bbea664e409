#pragma once
// Which AI-provider failures deserve another attempt, how long to wait first,
// and how the last failure reads once the attempts have run out. Shared by the
// retry loop and the provider transports.

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Http.h"

namespace quendral {

/// The clock the retry policy reads; tests pass a fixed one.
using LLMClock = std::function<Date()>;

/// The longest cool-down, for computed waits and Retry-After values alike.
inline constexpr int llmRetryCooldownCapSeconds = 120;

/// 408, 425, 429, 500, 502, 503, 504 and 529.
const std::set<int>& transientLLMRetryableStatusCodes();

/// The failure of a non-success HTTP answer: the trimmed message, with
/// " Retry-After: <n>s." appended when the answer carries a usable Retry-After.
OpenAIItemIdentifierError llmRequestFailure(int statusCode, std::string_view message, const HttpResponse& response,
                                            const LLMClock& now = date::now);

/// The answer's Retry-After in whole seconds (1 to 120): a positive integer, or
/// an HTTP date in the future rounded up to the next second. None otherwise.
std::optional<int> retryAfterSeconds(const HttpResponse& response, Date now);

/// The Retry-After note that llmRequestFailure put into a requestFailed message.
std::optional<int> retryAfterSecondsFromLLMError(const std::exception& error);

/// The status of a requestFailed; none for every other error.
std::optional<int> llmStatusCode(const std::exception& error);

bool isRetryableLLMStatusCode(int statusCode);

/// Time-outs, unknown or unreachable hosts, lost connections, DNS failures,
/// being offline and unavailable resources. Cancellation is never retried.
bool isRetryableLLMNetworkError(const std::exception& error);

/// The retry loop's predicate. An exhausted balance is never retried, whatever
/// its status.
bool isTransientLLMOperationError(const std::exception& error);

/// The wait before the next attempt, `attempt` being the number (from 1) of the
/// attempt that just failed: the error's Retry-After, else the status's base
/// doubled per attempt, never above 120 seconds.
int llmRetryCooldownSeconds(const std::exception& error, int attempt);

/// The sentence that ends a retry log line.
std::string llmRetryReason(const std::exception& error);

/// The failure the caller sees once `maxAttempts` transient failures ran out.
OpenAIItemIdentifierError normalizedLLMRetryExhaustionError(const std::exception& error, int maxAttempts);

} // namespace quendral
