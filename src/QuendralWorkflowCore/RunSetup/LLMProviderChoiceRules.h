#pragma once
// The three places a seller picks the AI provider, and how each words it:
// the run setup's provider field (its options, the label and stored value of
// the choice, the sentence under it), the runtime menu of the action bars
// (which changes the next run's provider at once) and the draft editors'
// menu. Provider labels that name a model read "GPT-5.6 Terra (OpenAI)"; the
// Fast ID preset names the model of the form's Fast ID mode. Every answer is
// read from the profile and configuration it is handed; nothing is kept. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral::LLMProviderChoiceRules {

// The run setup's provider field.
inline constexpr std::string_view providerFieldTitle = "Provider";
inline constexpr std::string_view providerFieldPlaceholder = "Choose AI provider";
inline constexpr std::string_view providerFieldLockedMessage = "Save an AI provider key in Profile to choose it here.";

/// The providers with a saved key, in the order of the provider list.
std::vector<LLMProvider> configuredLLMProviderOptions(const UserProfile& profile);

/// The mode whose model a label names: the form's for the Fast ID preset, none otherwise.
std::optional<FastIdentificationMode> labelFastIdentificationMode(const RunPresetDefinition& preset,
                                                                  FastIdentificationMode formMode);

/// The model's display name, " (", the provider's name and ")".
std::string runSetupProviderDisplayName(const UserProfile& profile, LLMProvider provider,
                                        const RunPresetDefinition& preset, FastIdentificationMode formMode);

/// One option per configured provider (value: its stored value; label: its
/// model label, Anthropic's with " — Not recommended"); none without a key.
std::vector<SearchableSelectionOption> llmProviderSelectionOptions(const UserProfile& profile,
                                                                   const RunPresetDefinition& preset,
                                                                   FastIdentificationMode formMode);

/// The model label of the provider (else the profile's) when it has a key;
/// "" otherwise, so the field shows its placeholder. Never cautioned.
std::string runSetupLLMProviderSelectionLabel(const UserProfile& profile, std::optional<LLMProvider> provider,
                                              const RunPresetDefinition& preset, FastIdentificationMode formMode);
/// The stored value of the same provider, "" without a key.
std::string runSetupLLMProviderSelectionValue(const UserProfile& profile, std::optional<LLMProvider> provider);

/// "This run will use <model label>. API keys are managed in Profile.", with
/// Moonshot's and Anthropic's cautions after it; whether a key is saved plays no part.
std::string llmProviderContextMessage(const UserProfile& profile, std::optional<LLMProvider> provider,
                                      const RunPresetDefinition& preset, FastIdentificationMode formMode);

/// The line under the provider field: the locked message while no provider
/// has a key, else the context message, as a warning (with its symbol) for Anthropic.
struct ProviderFieldLine {
    std::string text;
    bool isWarning = false;

    friend bool operator==(const ProviderFieldLine&, const ProviderFieldLine&) = default;
};
ProviderFieldLine providerFieldLine(const UserProfile& profile, std::optional<LLMProvider> provider,
                                    const RunPresetDefinition& preset, FastIdentificationMode formMode);

/// The provider a picked option's value names, trimmed and ignoring case;
/// none for any other text.
std::optional<LLMProvider> providerForOptionValue(std::string_view value);
/// The form's override after a pick in the provider field: none when the
/// value names no provider (nothing changes); else the picked provider, or
/// an empty override for the profile's own provider.
std::optional<std::optional<LLMProvider>> fieldOverrideForChoice(const UserProfile& profile, std::string_view value);

/// One entry of a provider menu.
struct ProviderMenuEntry {
    LLMProvider provider = LLMProvider::openAI;
    /// The display name, Anthropic's cautioned.
    std::string label;
    /// "checkmark" on the chosen entry, "cpu" on the others.
    std::string symbol;

    friend bool operator==(const ProviderMenuEntry&, const ProviderMenuEntry&) = default;
};

// The draft editors' menu.
/// The configured providers, or the profile's alone when none is: never empty.
std::vector<LLMProvider> availableEditorLLMProviders(const UserProfile& profile);
/// "AI: " and the chosen provider's display name.
std::string editorLLMProviderMenuTitle(LLMProvider selectedProvider);
std::vector<ProviderMenuEntry> editorLLMProviderMenuEntries(const UserProfile& profile, LLMProvider selectedProvider);

// The runtime menu of the action bars, over the next run's configuration.
/// The effective provider's display name.
std::string runtimeLLMProviderMenuLabel(const UserProfile& profile, const RunSessionConfiguration& configuration);
/// "AI Provider: " and that label.
std::string runtimeLLMProviderMenuTitle(const UserProfile& profile, const RunSessionConfiguration& configuration);
/// All four providers, keys or not, the effective one checked.
std::vector<ProviderMenuEntry> runtimeLLMProviderMenuEntries(const UserProfile& profile,
                                                             const RunSessionConfiguration& configuration);
/// The override an entry sets: none for the profile's own provider (picking
/// it clears the override), the entry's provider otherwise.
std::optional<LLMProvider> runtimeOverrideForChoice(const UserProfile& profile, LLMProvider chosen);
/// The configuration with that override; none when it already has it, so
/// nothing is written or remembered.
std::optional<RunSessionConfiguration> configurationWithRuntimeOverride(const RunSessionConfiguration& configuration,
                                                                        std::optional<LLMProvider> override);

} // namespace quendral::LLMProviderChoiceRules
