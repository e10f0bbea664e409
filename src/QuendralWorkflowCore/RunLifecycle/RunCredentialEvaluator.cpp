#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

#include "QuendralDomain/Profile/RunSessionConfigurationProfile.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunCredentialEvaluator {

std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys)
{
    for (const UserAPIKey& key : keys) {
        if (text::equalsCaseInsensitive(key.name, name)) return text::trimmed(key.value);
    }
    return {};
}

bool hasConfiguredLLMAPIKey(LLMProvider provider, const UserProfile& profile)
{
    if (provider == LLMProvider::openAI) return !text::trimmed(profile.openAIAPIKey).empty();
    return !additionalAPIKeyValue(apiKeyDisplayName(provider), profile.additionalKeys).empty();
}

std::vector<LLMProvider> configuredLLMProviders(const UserProfile& profile)
{
    std::vector<LLMProvider> providers;
    for (const LLMProvider provider : allLLMProviders) {
        if (hasConfiguredLLMAPIKey(provider, profile)) providers.push_back(provider);
    }
    return providers;
}

bool hasConfiguredRunServiceCredentials(const RunSessionConfiguration& configuration, const UserProfile& profile,
                                        const PricingEnvironmentResolver& resolvePricingEnvironment)
{
    const LLMProvider provider = effectiveLLMProvider(configuration, profile);
    const bool hasKey = hasConfiguredLLMAPIKey(provider, profile);
    if (configuration.presetID == RunPresetID::fastItemIdentification) return hasKey;
    if (!hasKey) return false;
    // Pricing may come from another environment, but both checks below are
    // made on the production credentials.
    if (resolvePricingEnvironment) resolvePricingEnvironment(EbayEnvironment::production);
    const EbayOAuthEnvironmentCredentials credentials = profile.ebayProductionCredentials.normalized();
    return EbayAuthorizationCoordinator::hasRunnableUserOAuthCredentials(credentials) &&
           EbayAuthorizationCoordinator::hasRunnableApplicationCredentials(credentials);
}

bool canStartRun(const CanStartRunRequest& request)
{
    if (request.isRunningRows || request.selectedRunContextID.empty()) return false;
    return hasConfiguredRunServiceCredentials(request.configuration, request.profile,
                                              request.resolvePricingEnvironment);
}

} // namespace quendral::RunCredentialEvaluator
