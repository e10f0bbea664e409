#pragma once
// What a run's setup decides together with the user's profile.

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral {

struct RunSessionConfiguration;
struct UserProfile;

/// The AI provider the run uses: the run's override, else the profile's choice.
LLMProvider effectiveLLMProvider(const RunSessionConfiguration& configuration, const UserProfile& profile);

} // namespace quendral
