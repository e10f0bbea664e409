#include "QuendralDomain/RunSessionConfigurationProfile.h"

#include "QuendralDomain/UserProfileDomain.h"

namespace quendral {

LLMProvider effectiveLLMProvider(const RunSessionConfiguration& configuration, const UserProfile& profile)
{
    return configuration.llmProviderOverride.value_or(profile.selectedLLMProvider);
}

} // namespace quendral
