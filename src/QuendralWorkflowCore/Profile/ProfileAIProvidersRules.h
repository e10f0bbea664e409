#pragma once
// The profile sheet's AI providers card: one inner card per provider with its
// title, key field, model line and warning; which capsule its header shows;
// when its key may be tested and what the test button says; how opening the
// card and its provider cards behaves. The keys themselves are the sheet's
// editable copy (the OpenAI key, and the Google, Anthropic and Moonshot keys
// among the named additional keys).

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"

namespace quendral {

/// One provider card, in card order; raw values are those of LLMProvider.
enum class AIProviderSection { openAI, google, anthropic, moonshot };

/// The palette colour a capsule or label is tinted with.
enum class ProfileStatusTint { mutedInk, success, warning, danger };

/// "ChatGPT", "Gemini", "Claude", "Kimi".
std::string_view shortLLMProviderLabel(LLMProvider provider);
/// The base label (the provider's display name when none is given), with
/// " — Not recommended" after it for Anthropic.
std::string cautionedLLMProviderLabel(LLMProvider provider, std::optional<std::string_view> baseLabel = std::nullopt);

namespace AIProviderSections {

const std::array<AIProviderSection, 4>& allCases();
std::string_view rawValue(AIProviderSection section);
std::optional<AIProviderSection> fromRawValue(std::string_view raw);
LLMProvider provider(AIProviderSection section);
AIProviderSection section(LLMProvider provider);
/// "ChatGPT", "Gemini", "Claude — Not Recommended", "Kimi".
std::string_view cardTitle(AIProviderSection section);
/// The key's label, which is also the name of its additional key entry.
std::string_view keyName(AIProviderSection section);
/// "Models: <main> / <economy> (Economy)", or "Model: Kimi K3".
std::string modelSummary(AIProviderSection section);
/// The caution under the Anthropic and Moonshot cards; none for the others.
std::optional<std::string_view> warningText(AIProviderSection section);
/// The start of the provider's usual key format and "...".
std::string_view keyPlaceholder(AIProviderSection section);

} // namespace AIProviderSections

namespace ProfileAIProvidersRules {

inline constexpr std::string_view activeProviderHelp = "Currently active across AI features";

/// The key as typed: the OpenAI field, or the first additional key of the
/// section's name (ignoring case), empty when there is none.
std::string keyValue(AIProviderSection section, std::string_view openAIAPIKey,
                     const std::vector<UserAPIKey>& additionalKeys);
bool hasConfiguredAPIKey(AIProviderSection section, std::string_view openAIAPIKey,
                         const std::vector<UserAPIKey>& additionalKeys);

struct StatusCapsule {
    std::string text;
    ProfileStatusTint tint = ProfileStatusTint::mutedInk;
    /// Hover help; empty for none.
    std::string help;

    friend bool operator==(const StatusCapsule&, const StatusCapsule&) = default;
};

/// "Selected" for the active provider (whatever its key), else "Key saved"
/// when a key is typed, else nothing.
std::optional<StatusCapsule> providerHeaderIndicator(AIProviderSection section, LLMProvider selectedProvider,
                                                     bool hasConfiguredKey);

/// A non-blank key while no AI key test runs.
bool canTestAIProvider(std::string_view key, std::optional<AIProviderSection> testingProvider);

/// A button that starts a long operation: its idle text and symbol, or its
/// busy text (with a progress indicator in place of the symbol).
struct OperationButton {
    std::string text;
    std::string symbol;
    bool isBusy = false;
    bool isEnabled = false;

    friend bool operator==(const OperationButton&, const OperationButton&) = default;
};

/// "Test Key" (checkmark.shield), or "Testing..." on the card being tested.
OperationButton testButton(AIProviderSection section, std::string_view key,
                           std::optional<AIProviderSection> testingProvider);

/// Opening the section card shows every provider card closed; closing it
/// keeps which were open.
std::set<AIProviderSection> providerCardsAfterSectionExpansion(bool wasExpanded, bool isExpanded,
                                                               std::set<AIProviderSection> expanded);

} // namespace ProfileAIProvidersRules
} // namespace quendral
