#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"

#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral {

namespace {

constexpr auto aiProviderSectionTable = makeEnumTable<AIProviderSection>(
    EnumCase<AIProviderSection>{AIProviderSection::openAI, "openAI"},
    EnumCase<AIProviderSection>{AIProviderSection::google, "google"},
    EnumCase<AIProviderSection>{AIProviderSection::anthropic, "anthropic"},
    EnumCase<AIProviderSection>{AIProviderSection::moonshot, "moonshot"});

} // namespace

std::string_view shortLLMProviderLabel(LLMProvider provider)
{
    return ProfileSheetStateCoordinator::shortProviderName(provider);
}

std::string cautionedLLMProviderLabel(LLMProvider provider, std::optional<std::string_view> baseLabel)
{
    std::string label(baseLabel ? *baseLabel : displayName(provider));
    if (provider == LLMProvider::anthropic) label += " \u2014 Not recommended";
    return label;
}

namespace AIProviderSections {

const std::array<AIProviderSection, 4>& allCases()
{
    static const std::array<AIProviderSection, 4> cases = aiProviderSectionTable.allCases();
    return cases;
}

std::string_view rawValue(AIProviderSection section) { return aiProviderSectionTable.raw(section); }

std::optional<AIProviderSection> fromRawValue(std::string_view raw) { return aiProviderSectionTable.fromRaw(raw); }

LLMProvider provider(AIProviderSection section)
{
    switch (section) {
    case AIProviderSection::openAI: return LLMProvider::openAI;
    case AIProviderSection::google: return LLMProvider::google;
    case AIProviderSection::anthropic: return LLMProvider::anthropic;
    case AIProviderSection::moonshot: return LLMProvider::moonshot;
    }
    return LLMProvider::openAI;
}

AIProviderSection section(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return AIProviderSection::openAI;
    case LLMProvider::google: return AIProviderSection::google;
    case LLMProvider::anthropic: return AIProviderSection::anthropic;
    case LLMProvider::moonshot: return AIProviderSection::moonshot;
    }
    return AIProviderSection::openAI;
}

std::string_view cardTitle(AIProviderSection section)
{
    if (section == AIProviderSection::anthropic) return "Claude \u2014 Not Recommended";
    return shortLLMProviderLabel(provider(section));
}

std::string_view keyName(AIProviderSection section) { return apiKeyDisplayName(provider(section)); }

std::string modelSummary(AIProviderSection section)
{
    switch (section) {
    case AIProviderSection::openAI:
        return "Models: GPT-5.6 Terra / " + std::string(chatGPTFastIDEconomyDisplayName) + " (Economy)";
    case AIProviderSection::google:
        return "Models: Gemini 3.1 Pro Preview / " + std::string(geminiFastIDEconomyDisplayName) + " (Economy)";
    case AIProviderSection::anthropic:
        return "Models: Claude Sonnet 5 / " + std::string(claudeFastIDEconomyDisplayName) + " (Economy)";
    case AIProviderSection::moonshot: return "Model: Kimi K3";
    }
    return {};
}

std::optional<std::string_view> warningText(AIProviderSection section)
{
    switch (section) {
    case AIProviderSection::anthropic:
        return "Not recommended for Draft Builder based on current testing. Claude has produced slower runs, overload "
               "failures, placeholder or incorrect listing data, and malformed descriptions and item specifics. Prefer "
               "ChatGPT or Gemini.";
    case AIProviderSection::moonshot:
        return "Extra review recommended: runs can be slower and descriptions may require significant editing.";
    case AIProviderSection::openAI:
    case AIProviderSection::google: return std::nullopt;
    }
    return std::nullopt;
}

std::string_view keyPlaceholder(AIProviderSection section)
{
    switch (section) {
    case AIProviderSection::openAI:
    case AIProviderSection::moonshot: return "sk-...";
    case AIProviderSection::google: return "AIza...";
    case AIProviderSection::anthropic: return "sk-ant-...";
    }
    return {};
}

} // namespace AIProviderSections

namespace ProfileAIProvidersRules {

std::string keyValue(AIProviderSection section, std::string_view openAIAPIKey,
                     const std::vector<UserAPIKey>& additionalKeys)
{
    if (section == AIProviderSection::openAI) return std::string(openAIAPIKey);
    return ProfileSheetStateCoordinator::additionalAPIKeyValue(AIProviderSections::keyName(section), additionalKeys);
}

bool hasConfiguredAPIKey(AIProviderSection section, std::string_view openAIAPIKey,
                         const std::vector<UserAPIKey>& additionalKeys)
{
    return ProfileCredentialTestingCoordinator::hasConfiguredProvider(AIProviderSections::provider(section),
                                                                      openAIAPIKey, additionalKeys);
}

std::optional<StatusCapsule> providerHeaderIndicator(AIProviderSection section, LLMProvider selectedProvider,
                                                     bool hasConfiguredKey)
{
    if (AIProviderSections::provider(section) == selectedProvider) {
        return StatusCapsule{"Selected", ProfileStatusTint::success, std::string(activeProviderHelp)};
    }
    if (hasConfiguredKey) return StatusCapsule{"Key saved", ProfileStatusTint::mutedInk, {}};
    return std::nullopt;
}

bool canTestAIProvider(std::string_view key, std::optional<AIProviderSection> testingProvider)
{
    return !text::isBlank(key) && !testingProvider;
}

OperationButton testButton(AIProviderSection section, std::string_view key,
                           std::optional<AIProviderSection> testingProvider)
{
    const bool isBusy = testingProvider == section;
    return {isBusy ? "Testing..." : "Test Key", "checkmark.shield", isBusy, canTestAIProvider(key, testingProvider)};
}

std::set<AIProviderSection> providerCardsAfterSectionExpansion(bool wasExpanded, bool isExpanded,
                                                               std::set<AIProviderSection> expanded)
{
    if (isExpanded && !wasExpanded) expanded.clear();
    return expanded;
}

} // namespace ProfileAIProvidersRules
} // namespace quendral
