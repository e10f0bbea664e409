#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

#include <algorithm>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/HttpRetry/RetryAfterHeader.h"
#include "QuendralWorkflowCore/HttpRetry/TransientNetworkFailure.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"

namespace quendral {

namespace {

const OpenAIItemIdentifierError* requestFailure(const std::exception& error)
{
    const auto* shared = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (shared && shared->kind() == OpenAIItemIdentifierError::Kind::requestFailed) return shared;
    return nullptr;
}

int baseCooldownSeconds(std::optional<int> statusCode)
{
    if (!statusCode) return 2;
    switch (*statusCode) {
    case 429: return 6;
    case 529: return 5;
    case 503: return 4;
    case 500:
    case 502:
    case 504: return 3;
    default: return 2;
    }
}

} // namespace

const std::set<int>& transientLLMRetryableStatusCodes()
{
    static const std::set<int> codes = {408, 425, 429, 500, 502, 503, 504, 529};
    return codes;
}

OpenAIItemIdentifierError llmRequestFailure(int statusCode, std::string_view message, const HttpResponse& response,
                                            const LLMClock& now)
{
    std::string text = text::trimmed(message);
    if (const auto seconds = retryAfterSeconds(response, now())) {
        text += " Retry-After: " + std::to_string(*seconds) + "s.";
    }
    return OpenAIItemIdentifierError::requestFailed(statusCode, std::move(text));
}

std::optional<int> retryAfterSeconds(const HttpResponse& response, Date now)
{
    const auto header = response.header("Retry-After");
    if (!header) return std::nullopt;
    return RetryAfterHeader::secondsFromValue(*header, now, llmRetryCooldownCapSeconds);
}

std::optional<int> retryAfterSecondsFromLLMError(const std::exception& error)
{
    const auto* failure = requestFailure(error);
    if (!failure) return std::nullopt;
    return RetryAfterHeader::secondsFromMessage(failure->message(), llmRetryCooldownCapSeconds);
}

std::optional<int> llmStatusCode(const std::exception& error)
{
    if (const auto* failure = requestFailure(error)) return failure->statusCode();
    return std::nullopt;
}

bool isRetryableLLMStatusCode(int statusCode) { return transientLLMRetryableStatusCodes().count(statusCode) > 0; }

bool isRetryableLLMNetworkError(const std::exception& error)
{
    const auto* network = dynamic_cast<const HttpError*>(&error);
    return network && isTransientNetworkFailure(network->kind());
}

bool isTransientLLMOperationError(const std::exception& error)
{
    if (LLMProviderFailureCoordinator::isInsufficientBalanceError(error)) return false;
    if (const auto* failure = requestFailure(error)) {
        if (failure->statusCode() >= 0) return isRetryableLLMStatusCode(failure->statusCode());
        // A check of this program's own refused before sending (photos no
        // resizing brings within the provider's limits): the same again.
        if (failure->refusedBeforeSending()) return false;
        return true; // no HTTP answer at all
    }
    return isRetryableLLMNetworkError(error);
}

int llmRetryCooldownSeconds(const std::exception& error, int attempt)
{
    if (const auto seconds = retryAfterSecondsFromLLMError(error)) return *seconds;
    const int shift = std::clamp(attempt - 1, 0, 6);
    return std::min(baseCooldownSeconds(llmStatusCode(error)) << shift, llmRetryCooldownCapSeconds);
}

std::string llmRetryReason(const std::exception& error)
{
    if (const auto* failure = requestFailure(error); failure && failure->statusCode() >= 0) {
        return "Provider returned HTTP " + std::to_string(failure->statusCode()) + ".";
    }
    if (const auto* network = dynamic_cast<const HttpError*>(&error)) {
        return "Network error (" + std::to_string(network->code()) + ").";
    }
    return "Temporary AI provider failure.";
}

OpenAIItemIdentifierError normalizedLLMRetryExhaustionError(const std::exception& error, int maxAttempts)
{
    const std::string attempts = std::to_string(maxAttempts);
    if (const auto* failure = requestFailure(error)) {
        const std::string& message = failure->message();
        if (text::lowercased(message).find("after " + attempts + " attempts") != std::string::npos) {
            return *failure;
        }
        return failure->withMessage(message + " (after " + attempts + " attempts)");
    }
    const std::string message = std::string(error.what()) + " (after " + attempts + " attempts)";
    // The transport's kind rides along, so that the seller hears what happened.
    if (const auto* transport = dynamic_cast<const HttpError*>(&error)) {
        return OpenAIItemIdentifierError::transportFailed(transport->kind(), message);
    }
    return OpenAIItemIdentifierError::requestFailed(-1, message);
}

} // namespace quendral
