#include "QuendralWorkflowCore/Profile/ProfileLLMSelectionCoordinator.h"

#include <algorithm>

namespace quendral::ProfileLLMSelectionCoordinator {

std::string_view selectionLabel(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider)
{
    return displayName(overrideProvider.value_or(defaultProvider));
}

std::string_view selectionValue(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider)
{
    return rawValue(overrideProvider.value_or(defaultProvider));
}

std::string contextMessage(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider)
{
    return "This run will use " + std::string(selectionLabel(overrideProvider, defaultProvider)) +
           ". API keys are managed in Profile.";
}

std::string runSetupSelectionLabel(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider,
                                   const HasConfiguredAPIKey& hasConfiguredAPIKey)
{
    const LLMProvider provider = overrideProvider.value_or(defaultProvider);
    return hasConfiguredAPIKey(provider) ? std::string(displayName(provider)) : std::string();
}

std::string runSetupSelectionValue(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider,
                                   const HasConfiguredAPIKey& hasConfiguredAPIKey)
{
    const LLMProvider provider = overrideProvider.value_or(defaultProvider);
    return hasConfiguredAPIKey(provider) ? std::string(rawValue(provider)) : std::string();
}

std::vector<LLMProvider> availableEditorProviders(const std::vector<LLMProvider>& configuredProviders,
                                                  LLMProvider defaultProvider)
{
    if (configuredProviders.empty()) return {defaultProvider};
    return configuredProviders;
}

LLMProvider preferredEditorProvider(const std::vector<LLMProvider>& availableProviders, LLMProvider defaultProvider)
{
    if (std::ranges::find(availableProviders, defaultProvider) != availableProviders.end()) return defaultProvider;
    if (!availableProviders.empty()) return availableProviders.front();
    return defaultProvider;
}

LLMProvider resolvedEditorProvider(std::optional<LLMProvider> selectedProvider,
                                   const std::vector<LLMProvider>& configuredProviders, LLMProvider defaultProvider)
{
    const auto available = availableEditorProviders(configuredProviders, defaultProvider);
    if (selectedProvider && std::ranges::find(available, *selectedProvider) != available.end()) {
        return *selectedProvider;
    }
    return preferredEditorProvider(available, defaultProvider);
}

} // namespace quendral::ProfileLLMSelectionCoordinator
