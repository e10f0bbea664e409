#pragma once
// Decides which provider serves a run or call, which of the user's keys it
// sends and which model it names, and answers the provider-specific questions
// about that choice (endpoint paths, key-test method, missing-key texts).

#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
namespace quendral::RunSessionPlanningCoordinator {
struct LLMConfiguration;
} // namespace quendral::RunSessionPlanningCoordinator

namespace quendral {

struct ResolvedLLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    std::string apiKey; ///< trimmed; empty when the user has none
    std::string apiModelName;
    std::string modelDisplayName;
    std::optional<FastIdentificationMode> fastIdentificationMode; ///< Fast ID runs only

    /// "ChatGPT (OpenAI)", "Gemini (Google)", ...
    std::string providerDisplayName() const;
    /// "OpenAI", "Google", "Anthropic", "Moonshot".
    std::string providerServiceName() const;
    /// "POST" for Moonshot (a small chat request), "GET" of the model list otherwise.
    std::string validationHTTPMethod() const;
    std::string validationEndpointPath() const;
    /// Gemini names the model in the path.
    std::string inferenceEndpointPath() const;
    std::string missingAPIKeyMessage() const;
    std::string missingAPIKeyRunSummary() const;
    std::string validationFailureSummary() const;

    friend bool operator==(const ResolvedLLMConfiguration&, const ResolvedLLMConfiguration&) = default;
};

namespace LLMConfigurationResolver {

/// The configuration of one given provider; the economy model only for the
/// economy Fast ID mode (Moonshot has none). Never fails.
ResolvedLLMConfiguration resolve(const UserProfile& profile, LLMProvider provider,
                                 std::optional<FastIdentificationMode> fastIdentificationMode);

/// The configuration of a run, or of a key test without a run: the override,
/// else the run's provider override, else the profile's provider. The Fast ID
/// mode counts only for the Fast ID preset.
ResolvedLLMConfiguration resolve(const UserProfile& profile,
                                 const std::optional<RunSessionConfiguration>& configuration,
                                 std::optional<LLMProvider> providerOverride);

/// Rebuilds the configuration from run planning's record.
ResolvedLLMConfiguration resolve(const RunSessionPlanningCoordinator::LLMConfiguration& configuration);

} // namespace LLMConfigurationResolver
} // namespace quendral
