#include "QuendralDomain/Profile/RunSessionConfigurationProfile.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {
namespace {

TEST(RunSessionConfigurationProfile, OverrideWinsOverTheProfilesProvider)
{
    UserProfile profile;
    profile.selectedLLMProvider = LLMProvider::google;

    auto configuration = RunSessionConfiguration::fastItemIdentification();
    EXPECT_EQ(effectiveLLMProvider(configuration, profile), LLMProvider::google);

    for (const auto provider : allLLMProviders) {
        configuration.llmProviderOverride = provider;
        EXPECT_EQ(effectiveLLMProvider(configuration, profile), provider);
    }
}

} // namespace
} // namespace quendral
