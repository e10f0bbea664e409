#pragma once
// Which AI provider a picker offers and shows, and how that choice is worded:
// a run's provider (the profile's, or the run's override) and the provider
// menus of the draft and live listing editors, which offer the providers that
// have a key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral::ProfileLLMSelectionCoordinator {

/// Whether the provider has a key to use.
using HasConfiguredAPIKey = std::function<bool(LLMProvider)>;

/// The display name of the override, else of the default ("ChatGPT (OpenAI)").
std::string_view selectionLabel(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider);
/// The stored value of the override, else of the default ("openAI").
std::string_view selectionValue(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider);
/// "This run will use ", the display name, ". API keys are managed in Profile."
std::string contextMessage(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider);

/// As selectionLabel and selectionValue, but empty when that provider has no
/// key: the run setup never falls back to another provider.
std::string runSetupSelectionLabel(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider,
                                   const HasConfiguredAPIKey& hasConfiguredAPIKey);
std::string runSetupSelectionValue(std::optional<LLMProvider> overrideProvider, LLMProvider defaultProvider,
                                   const HasConfiguredAPIKey& hasConfiguredAPIKey);

/// The configured providers in their order, or only the default when none is.
std::vector<LLMProvider> availableEditorProviders(const std::vector<LLMProvider>& configuredProviders,
                                                  LLMProvider defaultProvider);
/// The default when offered, else the first offered, else the default.
LLMProvider preferredEditorProvider(const std::vector<LLMProvider>& availableProviders, LLMProvider defaultProvider);
/// The selection when offered, else the preferred provider.
LLMProvider resolvedEditorProvider(std::optional<LLMProvider> selectedProvider,
                                   const std::vector<LLMProvider>& configuredProviders, LLMProvider defaultProvider);

} // namespace quendral::ProfileLLMSelectionCoordinator
