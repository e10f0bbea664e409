#include "QuendralWorkflowCore/LLMRetry/LLMEmptyResponseRetryCoordinator.h"

#include <exception>
#include <optional>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"

namespace quendral::LLMEmptyResponseRetryCoordinator {

namespace {

/// What an empty-answer error carries.
struct EmptyResponseFailure {
    std::optional<std::string> details;
    std::optional<LLMTokenUsage> usage;
};

std::optional<EmptyResponseFailure> emptyResponseFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LLMEmptyResponseError& empty) {
        return EmptyResponseFailure{empty.details(), empty.usage()};
    } catch (const OpenAIItemIdentifierError& shared) {
        if (shared.kind() == OpenAIItemIdentifierError::Kind::emptyResponse) return EmptyResponseFailure{};
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

LLMOperationResult<std::string> perform(const Request& initialRequest, const Request& retryRequest)
{
    EmptyResponseFailure first;
    try {
        return initialRequest();
    } catch (...) {
        rethrowIfCancelled();
        auto failure = emptyResponseFailure(std::current_exception());
        if (!failure) throw;
        first = std::move(*failure);
    }

    LLMTokenUsageAccumulator accumulator;
    accumulator.record(first.usage);
    EmptyResponseFailure second;
    try {
        LLMOperationResult<std::string> result = retryRequest();
        accumulator.record(result.usage);
        result.usage = accumulator.summarizedUsage();
        return result;
    } catch (...) {
        rethrowIfCancelled();
        auto failure = emptyResponseFailure(std::current_exception());
        if (!failure) throw;
        second = std::move(*failure);
    }

    accumulator.record(second.usage);
    throw LLMEmptyResponseError(second.details ? second.details : first.details, accumulator.summarizedUsage(), 2);
}

} // namespace quendral::LLMEmptyResponseRetryCoordinator
