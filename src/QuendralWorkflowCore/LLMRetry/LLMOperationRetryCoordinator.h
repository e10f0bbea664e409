#pragma once
// The one retry loop every AI-provider call runs through: temporary failures
// are tried again up to three attempts in all, after a cool-down that honours
// the provider's Retry-After, with one log line per scheduled retry.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Cancellation.h"

namespace quendral::LLMOperationRetryCoordinator {

inline constexpr int maxAttempts = 3;

/// Receives one line per scheduled retry.
using RetryLogger = std::function<void(const std::string&)>;

namespace detail {

/// Decides what follows the failed attempt number `attempt`: rethrows the
/// error (cancellation, a permanent failure) or the reworded failure after the
/// last attempt, or logs the retry and returns the seconds to wait.
int scheduleRetryOrThrow(std::exception_ptr error, int attempt, LLMProvider provider, std::string_view operationName,
                         const RetryLogger* retryLogger);

} // namespace detail

/// Runs `operation` until it succeeds, a failure is not temporary, or three
/// attempts have failed. `sleep` waits between attempts; a cancellable sleep
/// ends the loop with CancellationError when the run is stopped while waiting.
template <class Operation>
auto perform(LLMProvider provider, std::string_view operationName, const std::optional<RetryLogger>& retryLogger,
             Operation&& operation, const SleepFunction& sleep) -> decltype(operation())
{
    for (int attempt = 1;; ++attempt) {
        int cooldownSeconds = 0;
        try {
            return operation();
        } catch (...) {
            cooldownSeconds = detail::scheduleRetryOrThrow(std::current_exception(), attempt, provider, operationName,
                                                           retryLogger ? &*retryLogger : nullptr);
        }
        sleep(std::chrono::seconds(cooldownSeconds));
    }
}

} // namespace quendral::LLMOperationRetryCoordinator
