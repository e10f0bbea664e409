/*
 * Turns a profile, a run preset and a session configuration into the labels, option values, menu
 * entries and overrides through which a provider is chosen. Where a function takes an optional
 * provider, an empty one stands for the profile's selected provider. A picked option comes back as
 * text, is matched to a provider by providerForOptionValue and then becomes an override through
 * runtimeOverrideForChoice, the same rule that serves the runtime menu. Key checks go through
 * RunCredentialEvaluator, so the options, the field's label and its stored value rest on the same
 * credentials.
 */
#include "QuendralWorkflowCore/RunSetup/LLMProviderChoiceRules.h"

#include "QuendralDomain/Profile/RunSessionConfigurationProfile.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"
#include "QuendralWorkflowCore/Profile/ProfileLLMSelectionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"
#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

namespace quendral::LLMProviderChoiceRules {

namespace {

// Shared by the editor and runtime menus. Entries keep the order of the list passed in, and when
// the chosen provider is not in that list no entry gets the checkmark.
std::vector<ProviderMenuEntry> providerMenuEntries(const std::vector<LLMProvider>& providers, LLMProvider chosen)
{
    std::vector<ProviderMenuEntry> entries;
    entries.reserve(providers.size());
    for (const LLMProvider provider : providers) {
        entries.push_back({.provider = provider,
                           .label = cautionedLLMProviderLabel(provider),
                           .symbol = provider == chosen ? "checkmark" : "cpu"});
    }
    return entries;
}

} // namespace

std::vector<LLMProvider> configuredLLMProviderOptions(const UserProfile& profile)
{
    return RunCredentialEvaluator::configuredLLMProviders(profile);
}

std::optional<FastIdentificationMode> labelFastIdentificationMode(const RunPresetDefinition& preset,
                                                                  FastIdentificationMode formMode)
{
    if (preset.id != RunPresetID::fastItemIdentification) return std::nullopt;
    return formMode;
}

std::string runSetupProviderDisplayName(const UserProfile& profile, LLMProvider provider,
                                        const RunPresetDefinition& preset, FastIdentificationMode formMode)
{
    // The form hands over a mode whatever the preset is, so it is filtered first; otherwise a Fast
    // ID mode could change the model named for a preset that does not use it.
    const ResolvedLLMConfiguration resolved = LLMConfigurationResolver::resolve(
        profile, provider, labelFastIdentificationMode(preset, formMode));
    return resolved.modelDisplayName + " (" + std::string(apiProviderName(provider)) + ")";
}

std::vector<SearchableSelectionOption> llmProviderSelectionOptions(const UserProfile& profile,
                                                                   const RunPresetDefinition& preset,
                                                                   FastIdentificationMode formMode)
{
    std::vector<SearchableSelectionOption> options;
    for (const LLMProvider provider : configuredLLMProviderOptions(profile)) {
        const std::string label = runSetupProviderDisplayName(profile, provider, preset, formMode);
        // The caution is added around the finished model label here only. The closed field takes
        // its text from runSetupLLMProviderSelectionLabel, so a cautioned provider reads
        // differently in the list and in the field.
        options.push_back(
            {.value = std::string(rawValue(provider)), .label = cautionedLLMProviderLabel(provider, label)});
    }
    return options;
}

std::string runSetupLLMProviderSelectionLabel(const UserProfile& profile, std::optional<LLMProvider> provider,
                                              const RunPresetDefinition& preset, FastIdentificationMode formMode)
{
    const LLMProvider shown = provider.value_or(profile.selectedLLMProvider);
    // The check applies to the fallback too: if the profile's own provider has no key, the label
    // is empty even when another provider has one.
    if (!RunCredentialEvaluator::hasConfiguredLLMAPIKey(shown, profile)) return {};
    return runSetupProviderDisplayName(profile, shown, preset, formMode);
}

std::string runSetupLLMProviderSelectionValue(const UserProfile& profile, std::optional<LLMProvider> provider)
{
    // The key test passed in is the one the selection label uses. Keep the two alike, or the field
    // could show a label for a provider whose stored value is empty.
    return ProfileLLMSelectionCoordinator::runSetupSelectionValue(
        provider, profile.selectedLLMProvider, [&profile](LLMProvider candidate) {
            return RunCredentialEvaluator::hasConfiguredLLMAPIKey(candidate, profile);
        });
}

std::string llmProviderContextMessage(const UserProfile& profile, std::optional<LLMProvider> provider,
                                      const RunPresetDefinition& preset, FastIdentificationMode formMode)
{
    const LLMProvider shown = provider.value_or(profile.selectedLLMProvider);
    std::string message = "This run will use " + runSetupProviderDisplayName(profile, shown, preset, formMode) +
                          ". API keys are managed in Profile.";
    // There is no default case, so a provider added to the enum gets the plain sentence without a
    // caution until a case is written for it.
    switch (shown) {
    case LLMProvider::openAI:
    case LLMProvider::google: break;
    case LLMProvider::moonshot:
        message += " Runs can be slower, and descriptions may require significant editing.";
        break;
    case LLMProvider::anthropic:
        message += " Claude is not recommended for Draft Builder based on current Quendral Mornex testing. "
                   "It has produced slower runs, overload failures, placeholder or incorrect listing data, "
                   "and descriptions and item specifics requiring substantial review. Prefer ChatGPT or "
                   "Gemini unless you are intentionally comparing providers.";
        break;
    }
    return message;
}

ProviderFieldLine providerFieldLine(const UserProfile& profile, std::optional<LLMProvider> provider,
                                    const RunPresetDefinition& preset, FastIdentificationMode formMode)
{
    // This asks whether any provider has a key, not whether the shown one does. With a key for
    // Google only and Anthropic selected in the profile, the line is still the context message for
    // Anthropic, marked as a warning. The locked message is never a warning.
    if (configuredLLMProviderOptions(profile).empty()) return {.text = std::string(providerFieldLockedMessage)};
    return {.text = llmProviderContextMessage(profile, provider, preset, formMode),
            .isWarning = provider.value_or(profile.selectedLLMProvider) == LLMProvider::anthropic};
}

std::optional<LLMProvider> providerForOptionValue(std::string_view value)
{
    const std::string wanted = text::trimmed(value);
    for (const LLMProvider provider : allLLMProviders) {
        if (text::equalsCaseInsensitive(rawValue(provider), wanted)) return provider;
    }
    return std::nullopt;
}

std::optional<std::optional<LLMProvider>> fieldOverrideForChoice(const UserProfile& profile, std::string_view value)
{
    const std::optional<LLMProvider> provider = providerForOptionValue(value);
    if (!provider) return std::nullopt;
    // The inner optional is wrapped, not flattened: an empty override returned here gives a filled
    // outer optional holding an empty one, which means "clear the override". Only the return above
    // gives an empty outer optional, which means "ignore the pick". Callers must test the outer
    // one first.
    return runtimeOverrideForChoice(profile, *provider);
}

std::vector<LLMProvider> availableEditorLLMProviders(const UserProfile& profile)
{
    return ProfileLLMSelectionCoordinator::availableEditorProviders(configuredLLMProviderOptions(profile),
                                                                    profile.selectedLLMProvider);
}

std::string editorLLMProviderMenuTitle(LLMProvider selectedProvider)
{
    return "AI: " + std::string(displayName(selectedProvider));
}

std::vector<ProviderMenuEntry> editorLLMProviderMenuEntries(const UserProfile& profile, LLMProvider selectedProvider)
{
    return providerMenuEntries(availableEditorLLMProviders(profile), selectedProvider);
}

std::string runtimeLLMProviderMenuLabel(const UserProfile& profile, const RunSessionConfiguration& configuration)
{
    return std::string(displayName(effectiveLLMProvider(configuration, profile)));
}

std::string runtimeLLMProviderMenuTitle(const UserProfile& profile, const RunSessionConfiguration& configuration)
{
    return RunWorkspaceBars::providerMenuLabel(runtimeLLMProviderMenuLabel(profile, configuration));
}

std::vector<ProviderMenuEntry> runtimeLLMProviderMenuEntries(const UserProfile& profile,
                                                             const RunSessionConfiguration& configuration)
{
    // The list comes from all providers rather than the configured ones, so the effective provider
    // keeps its checkmark even when its key is gone.
    return providerMenuEntries({allLLMProviders.begin(), allLLMProviders.end()},
                               effectiveLLMProvider(configuration, profile));
}

std::optional<LLMProvider> runtimeOverrideForChoice(const UserProfile& profile, LLMProvider chosen)
{
    // Leaving the override empty, rather than storing the same provider, lets the choice follow
    // the profile if its selected provider changes later.
    if (chosen == profile.selectedLLMProvider) return std::nullopt;
    return chosen;
}

std::optional<RunSessionConfiguration> configurationWithRuntimeOverride(const RunSessionConfiguration& configuration,
                                                                        std::optional<LLMProvider> override)
{
    // Two empty overrides count as equal, so clearing one that is not set returns nothing. An
    // empty override and one naming the profile's own provider do differ here, although both lead
    // to the same provider. The configuration passed in is never altered; a change is made on a
    // copy.
    if (configuration.llmProviderOverride == override) return std::nullopt;
    RunSessionConfiguration updated = configuration;
    updated.llmProviderOverride = override;
    return updated;
}

} // namespace quendral::LLMProviderChoiceRules
