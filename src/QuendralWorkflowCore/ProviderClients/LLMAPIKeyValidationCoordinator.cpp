#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"

#include "QuendralWorkflowCore/LLMRetry/LLMOperationRetryCoordinator.h"

namespace quendral::LLMAPIKeyValidationCoordinator {

std::string validationModelName(LLMProvider provider)
{
    return provider == LLMProvider::moonshot ? "kimi-k3" : "Models API";
}

LLMAPIKeyValidationResult validate(LLMProvider provider, const std::string& key, const Dependencies& dependencies)
{
    return LLMOperationRetryCoordinator::perform(
        provider, "API key validation", std::nullopt,
        [&]() -> LLMAPIKeyValidationResult {
            switch (provider) {
            case LLMProvider::openAI:
                return {dependencies.testOpenAI(key), std::nullopt, validationModelName(provider)};
            case LLMProvider::google:
                return {dependencies.testGoogle(key), std::nullopt, validationModelName(provider)};
            case LLMProvider::anthropic:
                return {dependencies.testAnthropic(key), std::nullopt, validationModelName(provider)};
            case LLMProvider::moonshot: {
                LLMOperationResult<std::string> result = dependencies.testMoonshot(key);
                return {std::move(result.value), std::move(result.usage), validationModelName(provider)};
            }
            }
            return {};
        },
        dependencies.sleep);
}

} // namespace quendral::LLMAPIKeyValidationCoordinator
