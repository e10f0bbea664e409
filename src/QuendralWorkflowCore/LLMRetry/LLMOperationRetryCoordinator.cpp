#include "QuendralWorkflowCore/LLMRetry/LLMOperationRetryCoordinator.h"

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

namespace quendral::LLMOperationRetryCoordinator::detail {

int scheduleRetryOrThrow(std::exception_ptr error, int attempt, LLMProvider provider, std::string_view operationName,
                         const RetryLogger* retryLogger)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        rethrowIfCancelled();
        if (!isTransientLLMOperationError(failure)) throw;
        if (attempt >= maxAttempts) throw normalizedLLMRetryExhaustionError(failure, maxAttempts);

        const int cooldownSeconds = llmRetryCooldownSeconds(failure, attempt);
        if (retryLogger && *retryLogger) {
            (*retryLogger)("AI Retry Scheduled: " + std::string(displayName(provider)) + " " +
                           std::string(operationName) + " attempt " + std::to_string(attempt + 1) + " of " +
                           std::to_string(maxAttempts) + " in " + std::to_string(cooldownSeconds) + "s. " +
                           llmRetryReason(failure));
        }
        return cooldownSeconds;
    }
    // Anything that is not a std::exception is nobody's transient failure.
}

} // namespace quendral::LLMOperationRetryCoordinator::detail
