#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(ProviderModelSelectionTest, EachProviderOffersOneModel)
{
    ASSERT_EQ(allChatGPTModelOptions.size(), 1u);
    ASSERT_EQ(allClaudeModelOptions.size(), 1u);
    ASSERT_EQ(allGeminiModelOptions.size(), 1u);
    ASSERT_EQ(allMoonshotModelOptions.size(), 1u);

    EXPECT_EQ(apiModelName(ChatGPTModelOption::gpt56Terra), "gpt-5.6-terra");
    EXPECT_EQ(displayName(ChatGPTModelOption::gpt56Terra), "GPT-5.6 Terra");
    EXPECT_EQ(apiModelName(ClaudeModelOption::sonnet5), "claude-sonnet-5");
    EXPECT_EQ(displayName(ClaudeModelOption::sonnet5), "Claude Sonnet 5");
    EXPECT_EQ(apiModelName(GeminiModelOption::pro31Preview), "gemini-3.1-pro-preview");
    EXPECT_EQ(displayName(GeminiModelOption::pro31Preview), "Gemini 3.1 Pro Preview");
    EXPECT_EQ(apiModelName(MoonshotModelOption::kimiK3), "kimi-k3");
    EXPECT_EQ(displayName(MoonshotModelOption::kimiK3), "Kimi K3");
    EXPECT_EQ(id(ClaudeModelOption::sonnet5), rawValue(ClaudeModelOption::sonnet5));
}

TEST(ProviderModelSelectionTest, EconomyModelsForFastID)
{
    EXPECT_EQ(chatGPTFastIDEconomyAPIModelName, "gpt-5.6-luna");
    EXPECT_EQ(chatGPTFastIDEconomyDisplayName, "GPT-5.6 Luna");
    EXPECT_EQ(claudeFastIDEconomyAPIModelName, "claude-haiku-4-5-20251001");
    EXPECT_EQ(claudeFastIDEconomyDisplayName, "Claude Haiku 4.5");
    EXPECT_EQ(geminiFastIDEconomyAPIModelName, "gemini-3.6-flash");
    EXPECT_EQ(geminiFastIDEconomyDisplayName, "Gemini 3.6 Flash");
}

TEST(ProviderModelSelectionTest, RawValueIsExactButJsonReadingIsTolerant)
{
    EXPECT_EQ(chatGPTModelOptionFromRawValue("gpt-5.6-terra"), ChatGPTModelOption::gpt56Terra);
    EXPECT_EQ(chatGPTModelOptionFromRawValue("GPT-5.6-TERRA"), std::nullopt);
    EXPECT_EQ(chatGPTModelOptionFromRawValue("gpt-5.5"), std::nullopt);
    EXPECT_EQ(claudeModelOptionFromRawValue("claude-opus-4-7"), std::nullopt);
    EXPECT_EQ(moonshotModelOptionFromRawValue("kimi-k3"), MoonshotModelOption::kimiK3);
    EXPECT_EQ(geminiModelOptionFromRawValue(" gemini-3.1-pro-preview"), std::nullopt);

    EXPECT_EQ(Json("GPT-5.6-TERRA").get<ChatGPTModelOption>(), ChatGPTModelOption::gpt56Terra);
    EXPECT_EQ(Json("gpt-5.5").get<ChatGPTModelOption>(), ChatGPTModelOption::gpt56Terra);
    EXPECT_EQ(Json("gpt-9-unheard-of").get<ChatGPTModelOption>(), ChatGPTModelOption::gpt56Terra);
    EXPECT_EQ(Json(17).get<GeminiModelOption>(), GeminiModelOption::pro31Preview);
    EXPECT_EQ(Json(" kimi-k2.6\n").get<MoonshotModelOption>(), MoonshotModelOption::kimiK3);
}

TEST(ProviderModelSelectionTest, RetiredChoiceIsWrittenBackAsTheCurrentIdentifier)
{
    const auto option = Json("claude-opus-4-7").get<ClaudeModelOption>();
    EXPECT_EQ(option, ClaudeModelOption::sonnet5);
    EXPECT_EQ(Json(option), Json("claude-sonnet-5"));
    EXPECT_EQ(Json(ChatGPTModelOption::gpt56Terra), Json("gpt-5.6-terra"));
    EXPECT_EQ(Json(GeminiModelOption::pro31Preview), Json("gemini-3.1-pro-preview"));
    EXPECT_EQ(Json(MoonshotModelOption::kimiK3), Json("kimi-k3"));
}

} // namespace
} // namespace quendral
