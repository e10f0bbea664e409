#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"

#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"
#include "QuendralDomain/Profile/RunSessionConfigurationProfile.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"

namespace quendral {

std::string ResolvedLLMConfiguration::providerDisplayName() const { return std::string(displayName(provider)); }

std::string ResolvedLLMConfiguration::providerServiceName() const { return std::string(apiProviderName(provider)); }

std::string ResolvedLLMConfiguration::validationHTTPMethod() const
{
    return provider == LLMProvider::moonshot ? "POST" : "GET";
}

std::string ResolvedLLMConfiguration::validationEndpointPath() const
{
    switch (provider) {
    case LLMProvider::openAI:
    case LLMProvider::anthropic: return "/v1/models";
    case LLMProvider::google: return "/v1beta/models";
    case LLMProvider::moonshot: return "/v1/chat/completions";
    }
    return {};
}

std::string ResolvedLLMConfiguration::inferenceEndpointPath() const
{
    switch (provider) {
    case LLMProvider::openAI:
    case LLMProvider::moonshot: return "/v1/chat/completions";
    case LLMProvider::google: return "/v1beta/models/" + apiModelName + ":generateContent";
    case LLMProvider::anthropic: return "/v1/messages";
    }
    return {};
}

std::string ResolvedLLMConfiguration::missingAPIKeyMessage() const
{
    return "Please add " + std::string(apiKeyDisplayName(provider)) + " in Profile before building drafts.";
}

std::string ResolvedLLMConfiguration::missingAPIKeyRunSummary() const
{
    return "Add " + std::string(apiKeyDisplayName(provider)) + " before building drafts.";
}

std::string ResolvedLLMConfiguration::validationFailureSummary() const
{
    return providerServiceName() + " API key validation failed before draft building started.";
}

namespace LLMConfigurationResolver {

ResolvedLLMConfiguration resolve(const UserProfile& profile, LLMProvider provider,
                                 std::optional<FastIdentificationMode> fastIdentificationMode)
{
    ResolvedLLMConfiguration resolved;
    resolved.provider = provider;
    resolved.fastIdentificationMode = fastIdentificationMode;
    resolved.apiKey = provider == LLMProvider::openAI ? text::trimmed(profile.openAIAPIKey)
                                                      : RunCredentialEvaluator::additionalAPIKeyValue(
                                                            apiKeyDisplayName(provider), profile.additionalKeys);

    const bool economy = fastIdentificationMode == FastIdentificationMode::economy;
    switch (provider) {
    case LLMProvider::openAI:
        resolved.apiModelName = economy ? chatGPTFastIDEconomyAPIModelName
                                        : apiModelName(ChatGPTModelOption::gpt56Terra);
        resolved.modelDisplayName = economy ? chatGPTFastIDEconomyDisplayName
                                            : displayName(ChatGPTModelOption::gpt56Terra);
        break;
    case LLMProvider::google:
        resolved.apiModelName = economy ? geminiFastIDEconomyAPIModelName
                                        : apiModelName(GeminiModelOption::pro31Preview);
        resolved.modelDisplayName = economy ? geminiFastIDEconomyDisplayName
                                            : displayName(GeminiModelOption::pro31Preview);
        break;
    case LLMProvider::anthropic:
        resolved.apiModelName = economy ? claudeFastIDEconomyAPIModelName : apiModelName(ClaudeModelOption::sonnet5);
        resolved.modelDisplayName = economy ? claudeFastIDEconomyDisplayName : displayName(ClaudeModelOption::sonnet5);
        break;
    case LLMProvider::moonshot:
        // Moonshot offers no cheaper model.
        resolved.apiModelName = apiModelName(MoonshotModelOption::kimiK3);
        resolved.modelDisplayName = displayName(MoonshotModelOption::kimiK3);
        break;
    }
    return resolved;
}

ResolvedLLMConfiguration resolve(const UserProfile& profile,
                                 const std::optional<RunSessionConfiguration>& configuration,
                                 std::optional<LLMProvider> providerOverride)
{
    const LLMProvider provider = providerOverride ? *providerOverride
                                 : configuration  ? effectiveLLMProvider(*configuration, profile)
                                                  : profile.selectedLLMProvider;
    std::optional<FastIdentificationMode> mode;
    if (configuration && configuration->presetID == RunPresetID::fastItemIdentification) {
        mode = configuration->fastIdentificationMode;
    }
    return resolve(profile, provider, mode);
}

ResolvedLLMConfiguration resolve(const RunSessionPlanningCoordinator::LLMConfiguration& configuration)
{
    return {configuration.provider, configuration.apiKey, configuration.apiModelName, configuration.modelDisplayName,
            configuration.fastIdentificationMode};
}

} // namespace LLMConfigurationResolver
} // namespace quendral
