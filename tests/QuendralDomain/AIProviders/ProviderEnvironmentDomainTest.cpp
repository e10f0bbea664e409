#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Url.h"

namespace quendral {
namespace {

TEST(LLMProviderTest, TablesListProvidersInPickerOrderWithTheirTexts)
{
    struct Row {
        LLMProvider provider;
        const char* raw;
        const char* display;
        const char* api;
        const char* key;
    };
    const Row rows[] = {
        {LLMProvider::openAI, "openAI", "ChatGPT (OpenAI)", "OpenAI", "OpenAI API Key"},
        {LLMProvider::google, "google", "Gemini (Google)", "Google", "Google API Key"},
        {LLMProvider::anthropic, "anthropic", "Claude (Anthropic)", "Anthropic", "Anthropic API Key"},
        {LLMProvider::moonshot, "moonshot", "Kimi K3 (Moonshot)", "Moonshot", "Moonshot API Key"},
    };
    ASSERT_EQ(allLLMProviders.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(allLLMProviders[i], row.provider);
        EXPECT_EQ(rawValue(row.provider), row.raw);
        EXPECT_EQ(id(row.provider), row.raw);
        EXPECT_EQ(displayName(row.provider), row.display);
        EXPECT_EQ(apiProviderName(row.provider), row.api);
        EXPECT_EQ(apiKeyDisplayName(row.provider), row.key);
        EXPECT_EQ(llmProviderFromRawValue(row.raw), row.provider);
    }
}

TEST(LLMProviderTest, StoredValueIsReadTrimmedAndIgnoringCase)
{
    EXPECT_EQ(providerForStoredValue("openai"), LLMProvider::openAI);
    EXPECT_EQ(providerForStoredValue("OPENAI"), LLMProvider::openAI);
    EXPECT_EQ(providerForStoredValue(" Anthropic\n"), LLMProvider::anthropic);
    EXPECT_EQ(providerForStoredValue("\tGoogle "), LLMProvider::google);
    EXPECT_EQ(providerForStoredValue("MoonShot"), LLMProvider::moonshot);
    EXPECT_EQ(providerForStoredValue("qwen"), std::nullopt);
    EXPECT_EQ(providerForStoredValue(""), std::nullopt);
    EXPECT_EQ(providerForStoredValue("open ai"), std::nullopt);
}

TEST(LLMProviderTest, RawValueIsExact)
{
    EXPECT_EQ(llmProviderFromRawValue(" Anthropic\n"), std::nullopt);
    EXPECT_EQ(llmProviderFromRawValue("openai"), std::nullopt);
    EXPECT_EQ(llmProviderFromRawValue("Google"), std::nullopt);
}

TEST(LLMProviderTest, DecodingFallsBackToOpenAIAndNeverFails)
{
    EXPECT_EQ(Json(" Anthropic\n").get<LLMProvider>(), LLMProvider::anthropic);
    EXPECT_EQ(Json("moonshot").get<LLMProvider>(), LLMProvider::moonshot);
    EXPECT_EQ(Json("qwen").get<LLMProvider>(), LLMProvider::openAI);
    EXPECT_EQ(Json("").get<LLMProvider>(), LLMProvider::openAI);
    EXPECT_EQ(Json(42).get<LLMProvider>(), LLMProvider::openAI);
    EXPECT_EQ(Json(nullptr).get<LLMProvider>(), LLMProvider::openAI);
    EXPECT_EQ(Json::object().get<LLMProvider>(), LLMProvider::openAI);
}

TEST(LLMProviderTest, EncodesAsStoredValueAndRoundTrips)
{
    for (const auto provider : allLLMProviders) {
        const Json json = provider;
        EXPECT_EQ(json, Json(std::string(rawValue(provider))));
        EXPECT_EQ(json.get<LLMProvider>(), provider);
    }
}

TEST(EbayEnvironmentTest, BothEnvironmentsAreKnownButOnlyLiveIsOffered)
{
    ASSERT_EQ(allEbayEnvironments.size(), 2u);
    EXPECT_EQ(allEbayEnvironments[0], EbayEnvironment::production);
    EXPECT_EQ(allEbayEnvironments[1], EbayEnvironment::sandbox);
    ASSERT_EQ(ebayEnvironmentsAvailableInCurrentBuild.size(), 1u);
    EXPECT_EQ(ebayEnvironmentsAvailableInCurrentBuild[0], EbayEnvironment::production);
    EXPECT_FALSE(supportsSandboxInCurrentBuild);

    EXPECT_EQ(rawValue(EbayEnvironment::production), "production");
    EXPECT_EQ(rawValue(EbayEnvironment::sandbox), "sandbox");
    EXPECT_EQ(id(EbayEnvironment::sandbox), "sandbox");
    EXPECT_EQ(displayName(EbayEnvironment::production), "Live");
    EXPECT_EQ(displayName(EbayEnvironment::sandbox), "Sandbox (Dev)");
}

TEST(EbayEnvironmentTest, DecodingAcceptsExactStoredValuesOnly)
{
    EXPECT_EQ(Json("sandbox").get<EbayEnvironment>(), EbayEnvironment::sandbox);
    EXPECT_EQ(Json("production").get<EbayEnvironment>(), EbayEnvironment::production);
    EXPECT_THROW(Json("Sandbox").get<EbayEnvironment>(), std::exception);
    EXPECT_THROW(Json(" production").get<EbayEnvironment>(), std::exception);
    EXPECT_THROW(Json(1).get<EbayEnvironment>(), std::exception);
    EXPECT_EQ(Json(EbayEnvironment::sandbox), Json("sandbox"));
}

TEST(EbayEnvironmentTest, BaseAddressesAreSecureOriginsPerEnvironment)
{
    for (const auto environment : allEbayEnvironments) {
        for (const Url& url : {apiBaseURL(environment), mediaAPIBaseURL(environment), identityBaseURL(environment),
                               authBaseURL(environment)}) {
            EXPECT_EQ(url.scheme(), "https") << url.string();
            EXPECT_FALSE(url.host().empty()) << url.string();
            EXPECT_TRUE(url.path().empty()) << url.string();
            EXPECT_NE(url.string().back(), '/') << url.string();
        }
    }
    EXPECT_NE(apiBaseURL(EbayEnvironment::production), apiBaseURL(EbayEnvironment::sandbox));
    EXPECT_NE(authBaseURL(EbayEnvironment::production), authBaseURL(EbayEnvironment::sandbox));
    EXPECT_NE(apiBaseURL(EbayEnvironment::production), mediaAPIBaseURL(EbayEnvironment::production));
}

} // namespace
} // namespace quendral
