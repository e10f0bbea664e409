#pragma once
// Tests the API key of one AI provider through the shared retry policy and
// reports what the test confirmed, what it cost and which model it exercised.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Cancellation.h"

namespace quendral {

struct LLMAPIKeyValidationResult {
    std::string message;                ///< the provider test's confirmation, shown to the user
    std::optional<LLMTokenUsage> usage; ///< none for tests that cost no tokens
    std::string validationModelName;    ///< "Models API", or "kimi-k3" for Moonshot

    friend bool operator==(const LLMAPIKeyValidationResult&, const LLMAPIKeyValidationResult&) = default;
};

namespace LLMAPIKeyValidationCoordinator {

/// The provider transports' key tests; each throws when the key is rejected or
/// the service cannot be reached. `sleep` waits between retries.
struct Dependencies {
    std::function<std::string(const std::string& key)> testOpenAI;
    std::function<std::string(const std::string& key)> testAnthropic;
    std::function<std::string(const std::string& key)> testGoogle;
    std::function<LLMOperationResult<std::string>(const std::string& key)> testMoonshot;
    SleepFunction sleep;
};

/// "kimi-k3" for Moonshot, "Models API" for the others (their tests read the
/// vendor's model list).
std::string validationModelName(LLMProvider provider);

/// Runs the provider's test with the key unchanged, retrying temporary
/// failures silently; only the successful attempt's usage is reported.
LLMAPIKeyValidationResult validate(LLMProvider provider, const std::string& key, const Dependencies& dependencies);

} // namespace LLMAPIKeyValidationCoordinator
} // namespace quendral
