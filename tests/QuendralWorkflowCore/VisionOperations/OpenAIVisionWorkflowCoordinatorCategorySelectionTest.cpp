#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorCategorySelection.h"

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

constexpr const char* categoryKey = "sk-category-0123456789";
const std::string singlesPath = "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles";

std::string selectionAnswer(const std::string& path)
{
    return json({{"category_path", path}, {"confidence", "high"}, {"notes", "Rookie card single."}}).dump();
}

class CategorySelectionTest : public test::VisionOperationTest {
protected:
    CategorySelectionTest()
    {
        suggestions.itemName = "2019 Prizm Rookie";
        suggestions.ebaySearchTerm = "prizm rookie";
    }

    V::CategorySelectionRequest request(std::string model = "gpt-4.1") const
    {
        return {.suggestions = suggestions,
                .marketSnapshot = snapshot,
                .availableCategories = categories,
                .additionalContextInstructions = "Cards only.",
                .knownFieldValuesByFieldName = {{"Sport", "Basketball"}},
                .apiKey = categoryKey,
                .model = std::move(model),
                .apiConfiguration = fixture.configuration()};
    }
    EbayCategorySelectionPromptPreparation preparation() const
    {
        return EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
            categories, {.suggestions = suggestions,
                         .marketSnapshot = snapshot,
                         .additionalContextInstructions = "Cards only.",
                         .knownFieldValuesByFieldName = {{"Sport", "Basketball"}}});
    }
    json expectedFirstBody() const
    {
        const auto prepared = preparation();
        return test::expectedVisionBodyJson({
            .model = "gpt-4.1",
            .systemPrompt = std::string(ListingVisionPromptCoordinator::categorySelectionSystemPrompt),
            .userPrompt = prepared.promptText,
            .temperature = fixture.temperatureFor(0.1),
            .limit = fixture.limitFor(280),
            .reasoningEffort = fixture.reasoningEffort(),
            .contract = ListingStructuredOutputCoordinator::categorySelectionContract(prepared.candidatePaths),
        });
    }

    std::vector<EbayCategoryOption> categories = {
        {"261328", singlesPath},
        {"183454", "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles"},
        {"2536", "Toys & Hobbies \\ Games \\ Board & Traditional Games"}};
    ItemRunSuggestions suggestions;
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("prizm rookie");
};

TEST_P(CategorySelectionTest, SendsTheTextOnlyPromptAndResolvesTheAnswer)
{
    fixture.fake.enqueue(
        "chat", fixture.fake.completion(selectionAnswer(singlesPath), {.promptTokens = 800, .completionTokens = 25}));

    const auto result = V::selectEbayCategory(request());

    EXPECT_EQ(result.value.categoryID, "261328");
    EXPECT_EQ(result.value.categoryPath, singlesPath);
    EXPECT_EQ(result.value.confidence, "high");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=800, output=25, total=825");
    const auto bodies = fixture.fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], expectedFirstBody());
    EXPECT_EQ(bodies[0]["messages"].size(), 2u);
    EXPECT_EQ(bodies[0]["messages"][1]["content"].size(), 1u);
}

TEST_P(CategorySelectionTest, APathOutsideTheCandidatesIsReaskedOnce)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 1, .completionTokens = 2}));
    fake.enqueue("chat",
                 fake.completion(selectionAnswer("Books \\ Comics"), {.promptTokens = 3, .completionTokens = 4}));
    fake.enqueue("chat", fake.completion(selectionAnswer(singlesPath), {.promptTokens = 5, .completionTokens = 6}));

    const auto result = V::selectEbayCategory(request());

    EXPECT_EQ(result.value.categoryID, "261328");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=9, output=12, total=21");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[1], expectedFirstBody());
    json reask = expectedFirstBody();
    reask["messages"].push_back(
        test::reaskMessage("category_path must exactly match one of the candidate category paths."));
    EXPECT_EQ(bodies[2], reask);
}

TEST_P(CategorySelectionTest, ALeafTwoCandidatesEndInIsReaskedNotTakenForTheFirst)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat",
                 fake.completion(selectionAnswer("Trading Card Singles"), {.promptTokens = 1, .completionTokens = 2}));
    fake.enqueue("chat", fake.completion(selectionAnswer("Non-Sport Trading Cards > Trading Card Singles"),
                                         {.promptTokens = 3, .completionTokens = 4}));

    const auto result = V::selectEbayCategory(request());

    EXPECT_EQ(result.value.categoryID, "183454");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    json reask = expectedFirstBody();
    reask["messages"].push_back(
        test::reaskMessage("category_path must exactly match one of the candidate category paths."));
    EXPECT_EQ(bodies[1]["messages"].back(), reask["messages"].back());
}

TEST_P(CategorySelectionTest, NothingToChooseFromFailsBeforeAnyRequestAfterTheKeyCheck)
{
    auto empty = request();
    empty.availableCategories.clear();
    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::selectEbayCategory(empty); });
    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::requestFailed);
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message(), "Local eBay category list is empty.");

    empty.apiKey = "\n";
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { V::selectEbayCategory(empty); }).kind(),
              OpenAIItemIdentifierError::Kind::missingAPIKey);
    EXPECT_EQ(fixture.fake.requestCount("chat"), 0u);
}

TEST_P(CategorySelectionTest, TheWholeAttemptSequenceCountsEveryAttempt)
{
    test::enqueueWholeAttemptSequence(fixture.fake, "{\"category_path\": \"\"}", selectionAnswer(singlesPath));
    const auto result = V::selectEbayCategory(request());
    EXPECT_EQ(result.value.categoryID, "261328");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), test::wholeAttemptSequenceUsage);
    test::expectWholeAttemptSequence(fixture.fake.chatRequestBodies(), expectedFirstBody(),
                                     "Response must include category_path.");
}

INSTANTIATE_TEST_SUITE_P(Presets, CategorySelectionTest, ::testing::ValuesIn(test::everyVisionPreset),
                         test::visionPresetName);

TEST(CategorySelectionSettingsTest, WithoutStructuredOutputsTheAnswerIsStillHeldToTheCandidates)
{
    test::VisionOperationFixture fixture(VisionPreset::openAI);
    ItemRunSuggestions suggestions;
    suggestions.itemName = "Board game";
    auto configuration = fixture.configuration();
    configuration.supportsStructuredOutputs = false;
    const V::CategorySelectionRequest request{
        .suggestions = suggestions,
        .marketSnapshot = EbayBrowseMarketSnapshot::empty("board game"),
        .availableCategories = {{"2536", "Toys & Hobbies \\ Games \\ Board & Traditional Games"}},
        .apiKey = categoryKey,
        .model = "gpt-5.2",
        .apiConfiguration = configuration};
    fixture.fake.enqueue("chat", fixture.fake.completion(selectionAnswer("Books")));
    fixture.fake.enqueue("chat", fixture.fake.completion(selectionAnswer("Books")));

    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::selectEbayCategory(request); });

    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
    EXPECT_EQ(error.message(), "category_path must exactly match one of the candidate category paths.");
    const json first = fixture.fake.chatRequestBodies().at(0);
    EXPECT_FALSE(first.contains("response_format"));
    EXPECT_FALSE(first.contains("prompt_cache_key"));
    EXPECT_EQ(first["max_completion_tokens"], 280); // no reasoning floor without structured outputs

    configuration.supportsStructuredOutputs = true;
    auto reasoning = request;
    reasoning.apiConfiguration = configuration;
    fixture.fake.enqueue(
        "chat", fixture.fake.completion(selectionAnswer("Toys & Hobbies \\ Games \\ Board & Traditional Games")));
    V::selectEbayCategory(reasoning);
    EXPECT_EQ(fixture.fake.chatRequestBodies().back()["max_completion_tokens"], 1000);
}

} // namespace
} // namespace quendral
