#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPresetCategoryAnalysis.h"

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

constexpr const char* presetKey = "sk-preset-0123456789";
constexpr const char* presetRunType = "Sneakers";
constexpr const char* presetContext = "Shoes only.";
constexpr const char* presetPath = "Clothing, Shoes & Accessories > Men > Men's Shoes > Athletic Shoes";

std::string presetAnswer(json fieldValues)
{
    return json({{"identification", test::identificationAnswerObject()}, {"field_values", std::move(fieldValues)}})
        .dump();
}

class PresetCategoryAnalysisTest : public test::VisionOperationTest {
protected:
    V::PresetCategoryAnalysisRequest request(std::vector<Url> photos = {}, std::string categoryID = "15709") const
    {
        return {.imageURLs = std::move(photos),
                .runTypeName = presetRunType,
                .contextMarkdown = presetContext,
                .rowNote = "left shoe scuffed",
                .presetCategoryPath = presetPath,
                .presetCategoryID = std::move(categoryID),
                .targetFieldNames = {"US Shoe Size", " Brand", "", "Brand"},
                .conditionMetadata = {},
                .apiKey = presetKey,
                .model = "gpt-4.1",
                .apiConfiguration = fixture.configuration()};
    }

    json expectedFirstBody(const std::vector<Bytes>& photos = {}) const
    {
        const std::vector<std::string> cleaned = {"Brand", "US Shoe Size"};
        return test::expectedVisionBodyJson({
            .model = "gpt-4.1",
            .systemPrompt = std::string(ListingVisionPromptCoordinator::presetCategoryAnalysisSystemPrompt),
            .userPrompt = ListingVisionPromptCoordinator::presetCategoryAnalysisPromptSections(
                              presetRunType, presetContext, "left shoe scuffed", "", {}, presetPath, "15709", cleaned,
                              {})
                              .combined(),
            .photos = photos,
            .detail = fixture.moonshot() ? std::nullopt : std::optional<std::string>("high"),
            .temperature = fixture.temperatureFor(0.1),
            .limit = fixture.limitFor(1800),
            .reasoningEffort = fixture.reasoningEffort(),
            .promptCacheKey = test::sentCacheKey("quendral:preset-category-analysis:gpt-4-1:sneakers:ctx:" +
                                                 test::contextDigest(presetContext) + ":15709"),
            .contract = ListingStructuredOutputCoordinator::presetCategoryAnalysisContract(cleaned),
        });
    }
};

TEST_P(PresetCategoryAnalysisTest, SendsTheCleanedFieldsAndKeepsOnlyThemFromTheAnswer)
{
    const auto photo = test::jpegPhoto(30, 50);
    const std::string answer = presetAnswer({{"Brand", "Nike"}, {"US Shoe Size", "10.5"}, {"Colour", "Red"}});
    fixture.fake.enqueue("chat", fixture.fake.completion(answer, {.promptTokens = 3000, .completionTokens = 400}));

    const auto result = V::analyzePresetCategoryItem(request({folder.write("shoe.jpg", photo)}));

    EXPECT_EQ(result.value.suggestions.itemName, "Brass desk lamp");
    EXPECT_EQ(result.value.fieldValuesByFieldName,
              (std::map<std::string, std::string>{{"Brand", "Nike"}, {"US Shoe Size", "10.5"}}));
    EXPECT_EQ(result.value.rawResponseText, answer);
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=3000, output=400, total=3400");
    ASSERT_EQ(fixture.fake.requestCount("chat"), 1u);
    EXPECT_EQ(fixture.fake.chatRequestBodies().at(0), expectedFirstBody({photo}));
}

TEST_P(PresetCategoryAnalysisTest, AnEmptyAnswerIsSentAgainUnchangedAndAMissingFieldIsReasked)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 10, .completionTokens = 1800}));
    fake.enqueue("chat",
                 fake.completion(presetAnswer({{"Brand", "Nike"}}), {.promptTokens = 20, .completionTokens = 30}));
    fake.enqueue("chat", fake.completion(presetAnswer({{"Brand", "Nike"}, {"US Shoe Size", "10"}}),
                                         {.promptTokens = 40, .completionTokens = 50}));

    const auto result = V::analyzePresetCategoryItem(request());

    EXPECT_EQ(result.value.fieldValuesByFieldName.at("US Shoe Size"), "10");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=70, output=1880, total=1950");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[1], expectedFirstBody()); // same limit, unlike item identification
    json reask = expectedFirstBody();
    reask["messages"].push_back(test::reaskMessage("field_values must include string values for: US Shoe Size."));
    EXPECT_EQ(bodies[2], reask);
}

TEST_P(PresetCategoryAnalysisTest, ASecondInvalidAnswerFails)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.completion(json({{"field_values", json::object()}}).dump()));
    fake.enqueue("chat", fake.completion(json({{"identification", test::identificationAnswerObject()}}).dump()));
    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::analyzePresetCategoryItem(request()); });
    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
    EXPECT_EQ(error.message(), "Response must include field_values as a JSON object.");
    EXPECT_EQ(fake.chatRequestBodies().at(1)["messages"].at(2),
              test::reaskMessage("Response must include identification as a JSON object."));
}

TEST_P(PresetCategoryAnalysisTest, TheWholeAttemptSequenceCountsEveryAttempt)
{
    test::enqueueWholeAttemptSequence(fixture.fake, presetAnswer({{"Brand", "Nike"}}),
                                      presetAnswer({{"Brand", "Nike"}, {"US Shoe Size", "9"}}));
    const auto result = V::analyzePresetCategoryItem(request());
    EXPECT_EQ(result.value.fieldValuesByFieldName.at("US Shoe Size"), "9");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), test::wholeAttemptSequenceUsage);
    test::expectWholeAttemptSequence(fixture.fake.chatRequestBodies(), expectedFirstBody(),
                                     "field_values must include string values for: US Shoe Size.");
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetCategoryAnalysisTest, ::testing::ValuesIn(test::standardVisionPresets),
                         test::visionPresetName);

TEST(PresetCategoryAnalysisSettingsTest, TheCategoryIdEndsThePromptCacheKey)
{
    test::VisionOperationFixture fixture(VisionPreset::openAI);
    const auto firstBody = [&](const std::string& categoryID, const std::string& model = "gpt-4.1") {
        fixture.fake.enqueue("chat", fixture.fake.completion(presetAnswer({{"Brand", "Nike"}})));
        V::analyzePresetCategoryItem({.runTypeName = presetRunType,
                                      .contextMarkdown = presetContext,
                                      .presetCategoryID = categoryID,
                                      .targetFieldNames = {"Brand"},
                                      .apiKey = presetKey,
                                      .model = model,
                                      .apiConfiguration = fixture.configuration()});
        return fixture.fake.chatRequestBodies().back();
    };
    const std::string prefix = "quendral:preset-category-analysis:gpt-4-1:sneakers:ctx:" +
                               test::contextDigest(presetContext);
    EXPECT_EQ(firstBody("15709")["prompt_cache_key"], test::sentCacheKey(prefix + ":15709"));
    EXPECT_EQ(firstBody("93427")["prompt_cache_key"], test::sentCacheKey(prefix + ":93427"));
    const json blank = firstBody("  ");
    EXPECT_EQ(blank["prompt_cache_key"], test::sentCacheKey(prefix + ":default"));
    EXPECT_NE(blank["messages"][1]["content"][0]["text"].get<std::string>().find("- category_id: (none)"),
              std::string::npos);

    const json reasoning = firstBody("15709", "gpt-5.6-terra");
    EXPECT_FALSE(reasoning.contains("temperature"));
    EXPECT_EQ(reasoning["max_completion_tokens"], 2600);
}

} // namespace
} // namespace quendral
