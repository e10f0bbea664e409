#include "QuendralWorkflowCore/LLMAnswers/LLMResponseValidationCoordinator.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral::LLMResponseValidationCoordinator {

LLMOperationResult<std::string> requestValidatedResponse(const std::optional<Validator>& validationError,
                                                         const std::optional<std::string>& retryInstruction,
                                                         const InitialRequest& performInitialRequest,
                                                         const RetryRequest& performRetryRequest)
{
    LLMOperationResult<std::string> initial = performInitialRequest();
    if (!validationError || !*validationError) return initial;

    const std::optional<std::string> problem = (*validationError)(initial.value);
    if (!problem) return initial;
    if (!retryInstruction) throw OpenAIItemIdentifierError::invalidResponse(*problem);

    const std::string correction = std::string(correctionPrefix) + *problem + "\n" + *retryInstruction;
    LLMOperationResult<std::string> retried = performRetryRequest(initial.value, correction);
    if (auto secondProblem = (*validationError)(retried.value)) {
        throw OpenAIItemIdentifierError::invalidResponse(std::move(*secondProblem));
    }

    LLMTokenUsageAccumulator accumulator;
    accumulator.record(initial.usage);
    accumulator.record(retried.usage);
    retried.usage = accumulator.summarizedUsage();
    return retried;
}

} // namespace quendral::LLMResponseValidationCoordinator
