#include "QuendralDomain/Profile/RunSessionConfigurationProfile.h"

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

LLMProvider effectiveLLMProvider(const RunSessionConfiguration& configuration, const UserProfile& profile)
{
    return configuration.llmProviderOverride.value_or(profile.selectedLLMProvider);
}

} // namespace quendral
