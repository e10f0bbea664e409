#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral {
namespace {

using namespace ProfileAIProvidersRules;

TEST(ProfileAIProvidersRulesTest, SectionTableNamesTitlesKeysAndModels)
{
    struct Row {
        AIProviderSection section;
        std::string_view raw, title, shortLabel, keyName, summary;
        bool warns;
    };
    const Row rows[] = {
        {AIProviderSection::openAI, "openAI", "ChatGPT", "ChatGPT", "OpenAI API Key",
         "Models: GPT-5.6 Terra / GPT-5.6 Luna (Economy)", false},
        {AIProviderSection::google, "google", "Gemini", "Gemini", "Google API Key",
         "Models: Gemini 3.1 Pro Preview / Gemini 3.6 Flash (Economy)", false},
        {AIProviderSection::anthropic, "anthropic", "Claude \u2014 Not Recommended", "Claude", "Anthropic API Key",
         "Models: Claude Sonnet 5 / Claude Haiku 4.5 (Economy)", true},
        {AIProviderSection::moonshot, "moonshot", "Kimi", "Kimi", "Moonshot API Key", "Model: Kimi K3", true},
    };
    ASSERT_EQ(AIProviderSections::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(AIProviderSections::allCases()[index], row.section) << "card order";
        EXPECT_EQ(AIProviderSections::rawValue(row.section), row.raw);
        EXPECT_EQ(AIProviderSections::fromRawValue(row.raw), row.section);
        EXPECT_EQ(AIProviderSections::section(AIProviderSections::provider(row.section)), row.section);
        EXPECT_EQ(AIProviderSections::cardTitle(row.section), row.title);
        EXPECT_EQ(shortLLMProviderLabel(AIProviderSections::provider(row.section)), row.shortLabel);
        EXPECT_EQ(AIProviderSections::keyName(row.section), row.keyName);
        EXPECT_EQ(AIProviderSections::modelSummary(row.section), row.summary);
        EXPECT_EQ(AIProviderSections::warningText(row.section).has_value(), row.warns);
        EXPECT_TRUE(AIProviderSections::keyPlaceholder(row.section).ends_with("..."));
    }
    EXPECT_EQ(AIProviderSections::keyPlaceholder(AIProviderSection::openAI),
              AIProviderSections::keyPlaceholder(AIProviderSection::moonshot));
    EXPECT_TRUE(AIProviderSections::warningText(AIProviderSection::moonshot)->starts_with("Extra review recommended"));
    EXPECT_FALSE(AIProviderSections::fromRawValue("OpenAI"));
}

TEST(ProfileAIProvidersRulesTest, MenuLabelsCautionOnlyAnthropicInLowerCase)
{
    EXPECT_EQ(cautionedLLMProviderLabel(LLMProvider::anthropic, shortLLMProviderLabel(LLMProvider::anthropic)),
              "Claude \u2014 Not recommended");
    EXPECT_EQ(cautionedLLMProviderLabel(LLMProvider::google, "Gemini"), "Gemini");
    EXPECT_EQ(cautionedLLMProviderLabel(LLMProvider::anthropic), "Claude (Anthropic) \u2014 Not recommended");
    EXPECT_EQ(cautionedLLMProviderLabel(LLMProvider::moonshot), "Kimi K3 (Moonshot)");
}

TEST(ProfileAIProvidersRulesTest, HeaderCapsuleSelectedWinsThenTypedKey)
{
    struct Row {
        AIProviderSection section;
        LLMProvider selected;
        bool hasKey;
        std::optional<std::string> text;
        ProfileStatusTint tint;
    };
    const Row rows[] = {
        {AIProviderSection::openAI, LLMProvider::openAI, false, "Selected", ProfileStatusTint::success},
        {AIProviderSection::google, LLMProvider::openAI, true, "Key saved", ProfileStatusTint::mutedInk},
        {AIProviderSection::google, LLMProvider::openAI, false, std::nullopt, ProfileStatusTint::mutedInk},
        {AIProviderSection::moonshot, LLMProvider::moonshot, true, "Selected", ProfileStatusTint::success},
    };
    for (const Row& row : rows) {
        const auto capsule = providerHeaderIndicator(row.section, row.selected, row.hasKey);
        ASSERT_EQ(capsule.has_value(), row.text.has_value());
        if (!capsule) continue;
        EXPECT_EQ(capsule->text, *row.text);
        EXPECT_EQ(capsule->tint, row.tint);
        EXPECT_EQ(capsule->help.empty(), capsule->text != "Selected");
    }
}

TEST(ProfileAIProvidersRulesTest, KeysAreReadByNameIgnoringCaseAndBlankKeysDoNotCount)
{
    const std::vector<UserAPIKey> keys{{Uuid::random(), "google api key", " g-key "},
                                       {Uuid::random(), "Google API Key", "second"},
                                       {Uuid::random(), "Anthropic API Key", "   "}};
    EXPECT_EQ(keyValue(AIProviderSection::google, "", keys), " g-key ") << "first match, untrimmed";
    EXPECT_EQ(keyValue(AIProviderSection::openAI, " sk ", keys), " sk ");
    EXPECT_EQ(keyValue(AIProviderSection::moonshot, "", keys), "");
    EXPECT_TRUE(hasConfiguredAPIKey(AIProviderSection::google, "", keys));
    EXPECT_FALSE(hasConfiguredAPIKey(AIProviderSection::anthropic, "", keys)) << "spaces only";
    EXPECT_FALSE(hasConfiguredAPIKey(AIProviderSection::openAI, " \n", keys));
}

TEST(ProfileAIProvidersRulesTest, TypingIntoAKeyFieldUpdatesInPlaceOrAppendsAndNeverRemoves)
{
    using ProfileSheetStateCoordinator::updatedAdditionalKeys;
    std::vector<UserAPIKey> keys;
    keys = updatedAdditionalKeys(keys, "g", AIProviderSections::keyName(AIProviderSection::google));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].name, "Google API Key");
    keys = updatedAdditionalKeys(keys, "gg", "Google API Key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keyValue(AIProviderSection::google, "", keys), "gg");

    std::vector<UserAPIKey> odd{{Uuid::random(), "GOOGLE api KEY", "old"}};
    odd = updatedAdditionalKeys(odd, "", "Google API Key");
    ASSERT_EQ(odd.size(), 1u) << "cleared, not removed";
    EXPECT_EQ(odd[0].name, "GOOGLE api KEY") << "keeps its own spelling";
    EXPECT_EQ(odd[0].value, "");
}

TEST(ProfileAIProvidersRulesTest, OneKeyTestAtATimeWithBusyLabelOnlyOnTheTestedCard)
{
    EXPECT_TRUE(canTestAIProvider(" k ", std::nullopt));
    EXPECT_FALSE(canTestAIProvider("  ", std::nullopt));
    EXPECT_FALSE(canTestAIProvider("k", AIProviderSection::moonshot));

    const auto tested = testButton(AIProviderSection::google, "k", AIProviderSection::google);
    EXPECT_EQ(tested, (OperationButton{"Testing...", "checkmark.shield", true, false}));
    const auto other = testButton(AIProviderSection::openAI, "k", AIProviderSection::google);
    EXPECT_EQ(other, (OperationButton{"Test Key", "checkmark.shield", false, false}));
    EXPECT_TRUE(testButton(AIProviderSection::openAI, "k", std::nullopt).isEnabled);
}

TEST(ProfileAIProvidersRulesTest, OpeningTheSectionClosesEveryProviderCardClosingKeepsThem)
{
    const std::set<AIProviderSection> open{AIProviderSection::google, AIProviderSection::moonshot};
    EXPECT_TRUE(providerCardsAfterSectionExpansion(false, true, open).empty());
    EXPECT_EQ(providerCardsAfterSectionExpansion(true, false, open), open);
    EXPECT_EQ(providerCardsAfterSectionExpansion(true, true, open), open) << "already open";
}

} // namespace
} // namespace quendral
