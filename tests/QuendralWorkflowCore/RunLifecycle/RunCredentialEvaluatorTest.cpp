#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace RunCredentialEvaluator;

UserAPIKey key(std::string name, std::string value) { return {Uuid(), std::move(name), std::move(value)}; }

EbayOAuthEnvironmentCredentials ebay(std::string clientID, std::string clientSecret, std::string accessToken,
                                     std::string refreshToken)
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = std::move(clientID);
    credentials.clientSecret = std::move(clientSecret);
    credentials.accessToken = std::move(accessToken);
    credentials.refreshToken = std::move(refreshToken);
    return credentials;
}

const PricingEnvironmentResolver samePricingEnvironment = [](EbayEnvironment environment) { return environment; };

TEST(RunCredentialEvaluatorTest, AdditionalKeyLookup)
{
    const std::vector<UserAPIKey> keys = {key("google api key", "  g-123\n"), key("Anthropic API Key", " "),
                                          key("anthropic api key", "second"), key(" Moonshot API Key", "m")};
    EXPECT_EQ(additionalAPIKeyValue("Google API Key", keys), "g-123");
    EXPECT_EQ(additionalAPIKeyValue("Anthropic API Key", keys), "");
    EXPECT_EQ(additionalAPIKeyValue("Moonshot API Key", keys), "");
    EXPECT_EQ(additionalAPIKeyValue("Google API Key", {}), "");
}

TEST(RunCredentialEvaluatorTest, ConfiguredProvidersInDeclaredOrder)
{
    UserProfile profile;
    EXPECT_TRUE(configuredLLMProviders(profile).empty());
    profile.openAIAPIKey = " \n";
    profile.additionalKeys = {key("Moonshot API Key", "m-1"), key("Google API Key", " g ")};
    EXPECT_FALSE(hasConfiguredLLMAPIKey(LLMProvider::openAI, profile));
    EXPECT_TRUE(hasConfiguredLLMAPIKey(LLMProvider::google, profile));
    EXPECT_EQ(configuredLLMProviders(profile), (std::vector<LLMProvider>{LLMProvider::google, LLMProvider::moonshot}));
    profile.openAIAPIKey = "sk-1";
    EXPECT_EQ(configuredLLMProviders(profile),
              (std::vector<LLMProvider>{LLMProvider::openAI, LLMProvider::google, LLMProvider::moonshot}));
}

TEST(RunCredentialEvaluatorTest, DraftBuilderRunsAlsoNeedProductionEbayCredentials)
{
    struct Case {
        const char* name;
        EbayOAuthEnvironmentCredentials production;
        bool draftBuilderCanRun;
    };
    const std::vector<Case> cases = {
        {"none", ebay("", "", "", ""), false},
        {"access token and app keys", ebay("id", "secret", "token", ""), true},
        {"refresh token and app keys", ebay(" id ", " secret ", "", "refresh"), true},
        {"access token without app keys", ebay("", "", "token", ""), false},
        {"refresh token without secret", ebay("id", "  ", "", "refresh"), false},
        {"app keys alone", ebay("id", "secret", "", " "), false},
    };
    for (const Case& c : cases) {
        UserProfile profile;
        profile.openAIAPIKey = "sk-1";
        profile.ebayProductionCredentials = c.production;
        profile.ebaySandboxCredentials = ebay("id", "secret", "token", "refresh");
        int pricingQuestions = 0;
        const PricingEnvironmentResolver toSandbox = [&](EbayEnvironment) {
            ++pricingQuestions;
            return EbayEnvironment::sandbox;
        };
        EXPECT_EQ(hasConfiguredRunServiceCredentials(RunSessionConfiguration::generalItemIdentification(), profile,
                                                     toSandbox),
                  c.draftBuilderCanRun)
            << c.name;
        EXPECT_EQ(pricingQuestions, 1) << c.name;
        // Fast ID needs the AI key only.
        EXPECT_TRUE(hasConfiguredRunServiceCredentials(RunSessionConfiguration::fastItemIdentification(), profile,
                                                       samePricingEnvironment))
            << c.name;
    }
}

TEST(RunCredentialEvaluatorTest, TheRunsProviderOverrideDecidesWhichKeyCounts)
{
    UserProfile profile;
    profile.openAIAPIKey = "sk-1";
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.llmProviderOverride = LLMProvider::anthropic;
    EXPECT_FALSE(hasConfiguredRunServiceCredentials(configuration, profile, samePricingEnvironment));
    profile.additionalKeys = {key("ANTHROPIC API KEY", "a-1")};
    EXPECT_TRUE(hasConfiguredRunServiceCredentials(configuration, profile, samePricingEnvironment));
    configuration.llmProviderOverride.reset();
    profile.openAIAPIKey.clear();
    EXPECT_FALSE(hasConfiguredRunServiceCredentials(configuration, profile, samePricingEnvironment));
}

TEST(RunCredentialEvaluatorTest, CanStartRun)
{
    UserProfile profile;
    profile.openAIAPIKey = "sk-1";
    profile.ebayProductionCredentials = ebay("id", "secret", "token", "");
    const auto check = [&](bool running, std::string contextID, const RunSessionConfiguration& configuration) {
        return canStartRun({.isRunningRows = running,
                            .selectedRunContextID = std::move(contextID),
                            .configuration = configuration,
                            .profile = profile,
                            .resolvePricingEnvironment = samePricingEnvironment});
    };
    const RunSessionConfiguration draftBuilder = RunSessionConfiguration::generalItemIdentification();
    EXPECT_TRUE(check(false, "general-item-identification", draftBuilder));
    EXPECT_TRUE(check(false, " ", draftBuilder));
    EXPECT_FALSE(check(false, "", draftBuilder));
    EXPECT_FALSE(check(true, "general-item-identification", draftBuilder));
    profile.ebayProductionCredentials = ebay("", "", "", "");
    EXPECT_FALSE(check(false, "general-item-identification", draftBuilder));
    EXPECT_TRUE(check(false, "general-item-identification", RunSessionConfiguration::fastItemIdentification()));
}

} // namespace
} // namespace quendral
