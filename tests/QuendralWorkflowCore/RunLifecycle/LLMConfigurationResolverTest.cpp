/*
 * Checks how a profile, an optional run configuration and an optional provider are turned into one
 * resolved LLM configuration with provider, key, model and mode. Endpoint paths and user messages
 * are worked out from that result, so they follow the provider and model that were chosen. A
 * configuration from run planning can be turned into the same type.
 */
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using LLMConfigurationResolver::resolve;

// Stores the OpenAI key in its own field and the others in a list found by label. The blanks
// around keys and the capitals in GOOGLE API KEY let the tests show that keys are trimmed and
// labels matched without regard to case.
UserProfile profileWithKeys()
{
    UserProfile profile;
    profile.openAIAPIKey = "  sk-open \n";
    // Used when neither the call nor the run names a provider.
    profile.selectedLLMProvider = LLMProvider::anthropic;
    profile.additionalKeys = {{Uuid(), "GOOGLE API KEY", " g-key "},
                              {Uuid(), "Anthropic API Key", "a-key"},
                              {Uuid(), "Moonshot API Key", "m-key"}};
    return profile;
}

RunSessionConfiguration run(RunPresetID preset, FastIdentificationMode mode,
                            std::optional<LLMProvider> providerOverride = std::nullopt)
{
    RunSessionConfiguration configuration;
    configuration.presetID = preset;
    configuration.fastIdentificationMode = mode;
    configuration.llmProviderOverride = providerOverride;
    return configuration;
}

TEST(LLMConfigurationResolverTest, ProvidersKeysAndModels)
{
    const UserProfile profile = profileWithKeys();
    // Expected values list provider, trimmed key, API model name, display name and mode. For
    // Google, economy picks gemini-3.6-flash where standard picks gemini-3.1-pro-preview, and the
    // requested mode is carried into the result.
    const struct {
        LLMProvider provider;
        std::optional<FastIdentificationMode> mode;
        ResolvedLLMConfiguration expected;
    } cases[] = {
        {LLMProvider::openAI,
         std::nullopt,
         {LLMProvider::openAI, "sk-open", "gpt-5.6-terra", "GPT-5.6 Terra", std::nullopt}},
        {LLMProvider::openAI,
         FastIdentificationMode::economy,
         {LLMProvider::openAI, "sk-open", "gpt-5.6-luna", "GPT-5.6 Luna", FastIdentificationMode::economy}},
        {LLMProvider::google,
         FastIdentificationMode::standard,
         {LLMProvider::google, "g-key", "gemini-3.1-pro-preview", "Gemini 3.1 Pro Preview",
          FastIdentificationMode::standard}},
        {LLMProvider::google,
         FastIdentificationMode::economy,
         {LLMProvider::google, "g-key", "gemini-3.6-flash", "Gemini 3.6 Flash", FastIdentificationMode::economy}},
        {LLMProvider::anthropic,
         std::nullopt,
         {LLMProvider::anthropic, "a-key", "claude-sonnet-5", "Claude Sonnet 5", std::nullopt}},
        {LLMProvider::anthropic,
         FastIdentificationMode::economy,
         {LLMProvider::anthropic, "a-key", "claude-haiku-4-5-20251001", "Claude Haiku 4.5",
          FastIdentificationMode::economy}},
        {LLMProvider::moonshot,
         FastIdentificationMode::economy,
         {LLMProvider::moonshot, "m-key", "kimi-k3", "Kimi K3", FastIdentificationMode::economy}},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve(profile, c.provider, c.mode), c.expected) << rawValue(c.provider);

    // A missing key is no error at this point: the result has an empty key, and the messages
    // tested below ask the user to add one.
    EXPECT_EQ(resolve(UserProfile(), LLMProvider::google, std::nullopt).apiKey, "");
}

TEST(LLMConfigurationResolverTest, RunConfigurationChoosesProviderAndMode)
{
    const UserProfile profile = profileWithKeys();
    // No run and no override, so the provider selected in the profile is used and there is no
    // mode.
    const auto none = resolve(profile, std::nullopt, std::nullopt);
    EXPECT_EQ(none.provider, LLMProvider::anthropic);
    EXPECT_EQ(none.fastIdentificationMode, std::nullopt);

    // The mode only counts for the Fast ID preset.
    const auto builder = resolve(profile, run(RunPresetID::generalItemIdentification, FastIdentificationMode::economy),
                                 std::nullopt);
    // Economy would have given claude-haiku-4-5-20251001, so this name shows that the mode was
    // left out.
    EXPECT_EQ(builder.apiModelName, "claude-sonnet-5");
    EXPECT_EQ(builder.fastIdentificationMode, std::nullopt);

    // The run's provider replaces the profile's choice of Anthropic.
    const auto fast = resolve(
        profile, run(RunPresetID::fastItemIdentification, FastIdentificationMode::economy, LLMProvider::google),
        std::nullopt);
    EXPECT_EQ(fast.provider, LLMProvider::google);
    EXPECT_EQ(fast.apiModelName, "gemini-3.6-flash");

    // The provider given in the call beats the one in the run, so the order is call, run, profile.
    // The mode still comes from the run and survives the change of provider.
    const auto overridden = resolve(
        profile, run(RunPresetID::fastItemIdentification, FastIdentificationMode::economy, LLMProvider::google),
        LLMProvider::moonshot);
    EXPECT_EQ(overridden.provider, LLMProvider::moonshot);
    EXPECT_EQ(overridden.apiModelName, "kimi-k3");
    EXPECT_EQ(overridden.fastIdentificationMode, FastIdentificationMode::economy);
}

TEST(LLMConfigurationResolverTest, DerivedProviderTexts)
{
    const auto gemini = resolve(profileWithKeys(), LLMProvider::google, std::nullopt);
    EXPECT_EQ(gemini.providerDisplayName(), "Gemini (Google)");
    EXPECT_EQ(gemini.providerServiceName(), "Google");
    EXPECT_EQ(gemini.validationHTTPMethod(), "GET");
    EXPECT_EQ(gemini.validationEndpointPath(), "/v1beta/models");
    // For Google the model name is part of the path, so another model means another path.
    EXPECT_EQ(gemini.inferenceEndpointPath(), "/v1beta/models/gemini-3.1-pro-preview:generateContent");
    EXPECT_EQ(gemini.missingAPIKeyMessage(), "Please add Google API Key in Profile before building drafts.");
    EXPECT_EQ(gemini.missingAPIKeyRunSummary(), "Add Google API Key before building drafts.");
    EXPECT_EQ(gemini.validationFailureSummary(), "Google API key validation failed before draft building started.");

    const auto moonshot = resolve(profileWithKeys(), LLMProvider::moonshot, std::nullopt);
    // Moonshot keys are checked with a POST to the chat endpoint, the same path used for
    // inference, where Google keys are checked with a GET of the model list.
    EXPECT_EQ(moonshot.validationHTTPMethod(), "POST");
    EXPECT_EQ(moonshot.validationEndpointPath(), "/v1/chat/completions");
    EXPECT_EQ(moonshot.inferenceEndpointPath(), "/v1/chat/completions");
    EXPECT_EQ(moonshot.providerDisplayName(), "Kimi K3 (Moonshot)");

    const auto openAI = resolve(profileWithKeys(), LLMProvider::openAI, std::nullopt);
    EXPECT_EQ(openAI.validationEndpointPath(), "/v1/models");
    EXPECT_EQ(openAI.inferenceEndpointPath(), "/v1/chat/completions");
    EXPECT_EQ(openAI.missingAPIKeyMessage(), "Please add OpenAI API Key in Profile before building drafts.");
    const auto claude = resolve(profileWithKeys(), LLMProvider::anthropic, std::nullopt);
    EXPECT_EQ(claude.validationEndpointPath(), "/v1/models");
    EXPECT_EQ(claude.inferenceEndpointPath(), "/v1/messages");
    EXPECT_EQ(claude.validationFailureSummary(), "Anthropic API key validation failed before draft building started.");
}

TEST(LLMConfigurationResolverTest, RebuildsFromRunPlanning)
{
    RunSessionPlanningCoordinator::LLMConfiguration planned;
    planned.provider = LLMProvider::google;
    planned.apiKey = "g";
    planned.apiModelName = "m";
    planned.modelDisplayName = "M";
    planned.fastIdentificationMode = FastIdentificationMode::standard;
    // The planned path is not copied. The new one is built from provider and model name, so m
    // gives /v1beta/models/m:generateContent.
    planned.inferenceEndpointPath = "/ignored";
    EXPECT_EQ(resolve(planned),
              (ResolvedLLMConfiguration{LLMProvider::google, "g", "m", "M", FastIdentificationMode::standard}));
    EXPECT_EQ(resolve(planned).inferenceEndpointPath(), "/v1beta/models/m:generateContent");
}

} // namespace
} // namespace quendral
