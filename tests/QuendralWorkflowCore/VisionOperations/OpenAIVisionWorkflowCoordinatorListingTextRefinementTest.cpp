#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorListingTextRefinement.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "VisionOperationTestSupport.h"

namespace quendral {
namespace {

namespace V = OpenAIVisionWorkflowCoordinator;
using nlohmann::json;
using test::thrownBy;
using test::VisionPreset;

constexpr const char* textKey = "sk-text-0123456789";
constexpr const char* goodDescription =
    "Solid brass desk lamp with a working switch. See pictures for exact condition.";

json listingAnswerObject(const std::string& description = goodDescription)
{
    return {{"ebay_title_suggestion", "  Vintage Brass Desk Lamp  "},
            {"ebay_search_term", "brass desk lamp"},
            {"ebay_catalog_search_term", "brass lamp"},
            {"ebay_listing_description", description}};
}

class ListingTextRefinementTest : public test::VisionOperationTest {
protected:
    V::ListingTextRefinementRequest request(std::string model = "gpt-4.1") const
    {
        return {.categoryPath = "Home & Garden > Lamps",
                .categoryID = "112581",
                .categoryPolicyMarkdown = "# Lamps\nMention the switch.",
                .itemName = "Brass desk lamp",
                .currentTitle = "Brass Lamp",
                .currentSearchTerm = "brass lamp",
                .currentCatalogSearchTerm = "",
                .currentDescription = "A lamp.",
                .descriptionInstructions = "Keep it concise.",
                .fieldValuesByName = {{"Brand", "Acme"}},
                .apiKey = textKey,
                .model = std::move(model),
                .apiConfiguration = fixture.configuration()};
    }
    json expectedFirstBody() const
    {
        return test::expectedVisionBodyJson({
            .model = "gpt-4.1",
            .systemPrompt = std::string(ListingVisionPromptCoordinator::listingTextRefinementSystemPrompt),
            .userPrompt = ListingVisionPromptCoordinator::listingTextRefinementPrompt(
                "Home & Garden > Lamps", "112581", "# Lamps\nMention the switch.", "Brass desk lamp", "Brass Lamp",
                "brass lamp", "", "A lamp.", "Keep it concise.", {{"Brand", "Acme"}}, 80),
            .temperature = fixture.temperatureFor(0.1),
            .limit = fixture.limitFor(900),
            .reasoningEffort = fixture.reasoningEffort(),
            .contract = ListingStructuredOutputCoordinator::listingTextRefinementContract(),
        });
    }
};

TEST_P(ListingTextRefinementTest, SendsTheTextOnlyRequestAndReturnsTheTrimmedTexts)
{
    fixture.fake.enqueue(
        "chat", fixture.fake.completion(listingAnswerObject().dump(), {.promptTokens = 1200, .completionTokens = 150}));

    const auto result = V::refineEbayListingText(request());

    EXPECT_EQ(result.value,
              (EbayListingTextRefinement{"Vintage Brass Desk Lamp", "brass desk lamp", "brass lamp", goodDescription}));
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=1200, output=150, total=1350");
    const auto bodies = fixture.fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], expectedFirstBody());
    EXPECT_EQ(bodies[0]["messages"][1]["content"].size(), 1u);
}

TEST_P(ListingTextRefinementTest, ARejectedDescriptionIsReaskedWithItsReason)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.completion(listingAnswerObject("").dump(), {.promptTokens = 1, .completionTokens = 2}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 3, .completionTokens = 4}));
    fake.enqueue("chat", fake.completion(listingAnswerObject().dump(), {.promptTokens = 5, .completionTokens = 6}));

    const auto result = V::refineEbayListingText(request());

    EXPECT_EQ(result.value.description, goodDescription);
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=9, output=12, total=21");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 3u);
    json reask = expectedFirstBody();
    reask["messages"].push_back(test::reaskMessage("Listing description is invalid because it was empty."));
    EXPECT_EQ(bodies[1], reask);
    EXPECT_EQ(bodies[2], reask); // the re-ask's empty answer is sent again unchanged
}

TEST_P(ListingTextRefinementTest, ASecondRejectedAnswerFails)
{
    struct Case {
        json first;
        std::string firstProblem;
        json second;
        std::string secondProblem;
    };
    json missingCatalog = listingAnswerObject();
    missingCatalog.erase("ebay_catalog_search_term");
    const std::vector<Case> cases = {
        {missingCatalog, "Response must include string values for: ebay_catalog_search_term.", listingAnswerObject(""),
         "Listing description is invalid because it was empty."},
        {listingAnswerObject("Brass lamp."),
         "Listing description is invalid because it did not use the required condition ending.",
         listingAnswerObject("Brass lamp."),
         "Listing description is invalid because it did not use the required condition ending."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstProblem);
        fixture.fake.enqueue("chat", fixture.fake.completion(c.first.dump()));
        fixture.fake.enqueue("chat", fixture.fake.completion(c.second.dump()));
        const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::refineEbayListingText(request()); });
        EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
        EXPECT_EQ(error.message(), c.secondProblem);
        EXPECT_EQ(fixture.fake.chatRequestBodies().back()["messages"].at(2), test::reaskMessage(c.firstProblem));
    }
}

TEST_P(ListingTextRefinementTest, TheWholeAttemptSequenceCountsEveryAttempt)
{
    test::enqueueWholeAttemptSequence(fixture.fake, "[1, 2]", listingAnswerObject().dump());
    const auto result = V::refineEbayListingText(request());
    EXPECT_EQ(result.value.title, "Vintage Brass Desk Lamp");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), test::wholeAttemptSequenceUsage);
    test::expectWholeAttemptSequence(fixture.fake.chatRequestBodies(), expectedFirstBody(),
                                     "Response must be a JSON object.");
}

INSTANTIATE_TEST_SUITE_P(Presets, ListingTextRefinementTest, ::testing::ValuesIn(test::standardVisionPresets),
                         test::visionPresetName);

TEST(ListingTextRefinementSettingsTest, ReasoningFloorAndPlainJSON)
{
    test::VisionOperationFixture fixture(VisionPreset::openAI);
    const auto firstBody = [&](const std::string& model, const OpenAIChatAPIConfiguration& configuration) {
        fixture.fake.enqueue("chat", fixture.fake.completion(listingAnswerObject().dump()));
        V::refineEbayListingText({.apiKey = textKey, .model = model, .apiConfiguration = configuration});
        return fixture.fake.chatRequestBodies().back();
    };
    auto configuration = fixture.configuration();
    EXPECT_EQ(firstBody("gpt-5.5", configuration)["max_completion_tokens"], 1000);
    configuration.supportsStructuredOutputs = false;
    const json plain = firstBody("gpt-5.5", configuration);
    EXPECT_EQ(plain["max_completion_tokens"], 900);
    EXPECT_FALSE(plain.contains("response_format"));
    EXPECT_FALSE(plain.contains("prompt_cache_key"));

    auto blank = V::ListingTextRefinementRequest{.apiKey = " ", .apiConfiguration = configuration};
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { V::refineEbayListingText(blank); }).kind(),
              OpenAIItemIdentifierError::Kind::missingAPIKey);
}

} // namespace
} // namespace quendral
