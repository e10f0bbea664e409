#pragma once
// Which AI providers the user holds keys for, and whether a run may start:
// the store's start check, the provider pickers, the LLM configuration
// resolver and the profile's credential tests ask here. Answers are true or
// false, never an error; the messages about missing keys belong to run
// preparation.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunCredentialEvaluator {

/// Given the drafts' environment, the environment that prices the run.
using PricingEnvironmentResolver = std::function<EbayEnvironment(EbayEnvironment)>;

/// The trimmed value of the first key whose name equals `name` ignoring case
/// (names compared as stored, untrimmed); empty when there is none. A matching
/// key with a blank value gives the empty text; later keys are not consulted.
std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys);

/// OpenAI: the trimmed OpenAI key is not empty. The others: the additional
/// key named "Google API Key", "Anthropic API Key" or "Moonshot API Key" has a
/// value.
bool hasConfiguredLLMAPIKey(LLMProvider provider, const UserProfile& profile);

/// The providers with a key, in declared order.
std::vector<LLMProvider> configuredLLMProviders(const UserProfile& profile);

/// The run's provider (its override, else the profile's) has a key; a Draft
/// Builder run also needs production eBay credentials that can yield a user
/// token and that hold a client id and secret. `resolvePricingEnvironment` is
/// asked once, with production, before the eBay checks; its answer does not
/// change the result.
bool hasConfiguredRunServiceCredentials(const RunSessionConfiguration& configuration, const UserProfile& profile,
                                        const PricingEnvironmentResolver& resolvePricingEnvironment);

struct CanStartRunRequest {
    bool isRunningRows = false;
    std::string selectedRunContextID{}; ///< tested for emptiness without trimming
    RunSessionConfiguration configuration{};
    UserProfile profile{};
    PricingEnvironmentResolver resolvePricingEnvironment{};
};

/// False while rows run or without a selected run context; otherwise the run
/// service credentials check.
bool canStartRun(const CanStartRunRequest& request);

} // namespace quendral::RunCredentialEvaluator
