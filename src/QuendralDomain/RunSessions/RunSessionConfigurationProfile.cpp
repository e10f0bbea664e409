#include "QuendralDomain/RunSessions/RunSessionConfigurationProfile.h"

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/UserProfileDomain.h"

namespace quendral {

LLMProvider effectiveLLMProvider(const RunSessionConfiguration& configuration, const UserProfile& profile)
{
    return configuration.llmProviderOverride.value_or(profile.selectedLLMProvider);
}

} // namespace quendral
