#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPhotoFieldValues.h"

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
using FieldMap = std::map<std::string, std::string>;

constexpr const char* fieldsKey = "sk-fields-0123456789";

std::string fieldAnswer(json values) { return json({{"field_values", std::move(values)}}).dump(); }

class PhotoFieldValuesTest : public test::VisionOperationTest {
protected:
    V::PhotoFieldValuesRequest request(std::vector<Url> photos = {},
                                       std::vector<std::string> fields = {"Color", " Brand", "Brand", "  "}) const
    {
        return {.imageURLs = std::move(photos),
                .itemNameHint = "Brass desk lamp",
                .searchTermHint = "brass lamp",
                .titleHint = "Vintage Brass Lamp",
                .additionalContextInstructions = "",
                .targetFieldNames = std::move(fields),
                .lockedFieldValuesByFieldName = {{"Type", "Desk Lamp"}},
                .dominantConditionHint = "Used",
                .apiKey = fieldsKey,
                .model = "gpt-4.1",
                .apiConfiguration = fixture.configuration()};
    }

    json expectedFirstBody(const std::vector<Bytes>& photos = {}) const
    {
        const std::vector<std::string> cleaned = {"Brand", "Color"};
        return test::expectedVisionBodyJson({
            .model = "gpt-4.1",
            .systemPrompt = std::string(ListingVisionPromptCoordinator::fieldValueExtractionSystemPrompt),
            .userPrompt = ListingVisionPromptCoordinator::fieldValueExtractionPrompt(
                "Brass desk lamp", "brass lamp", "Vintage Brass Lamp", "", cleaned, {{"Type", "Desk Lamp"}}, {},
                "Used"),
            .photos = photos,
            .detail = fixture.moonshot() ? std::nullopt : std::optional<std::string>("high"),
            .temperature = fixture.temperatureFor(0.1),
            .limit = fixture.limitFor(900),
            .reasoningEffort = fixture.reasoningEffort(),
            .contract = ListingStructuredOutputCoordinator::fieldValueExtractionContract(cleaned),
        });
    }
};

TEST_P(PhotoFieldValuesTest, ReadsTheCleanedFieldsFromThePhotosWithoutACacheKey)
{
    const auto first = test::jpegPhoto(50, 20);
    const auto second = test::jpegPhoto(20, 50, 0.8, 4);
    fixture.fake.enqueue(
        "chat", fixture.fake.completion(fieldAnswer({{"Brand", "Acme"}, {"Color", "Brass"}, {"Material", "Metal"}}),
                                        {.promptTokens = 1500, .completionTokens = 40}));

    const auto result = V::inferFieldValuesFromImages(
        request({folder.write("1.jpg", first), folder.write("2.jpg", second)}));

    EXPECT_EQ(result.value, (FieldMap{{"Brand", "Acme"}, {"Color", "Brass"}})); // Material was not asked for
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=1500, output=40, total=1540");
    ASSERT_EQ(fixture.fake.requestCount("chat"), 1u);
    EXPECT_EQ(fixture.fake.chatRequestBodies().at(0), expectedFirstBody({first, second}));
}

TEST_P(PhotoFieldValuesTest, NothingToAskSendsNothingButTheKeyIsStillChecked)
{
    const auto result = V::inferFieldValuesFromImages(request({folder.missing("never-read.jpg")}, {" ", "", "\n"}));
    EXPECT_TRUE(result.value.empty());
    EXPECT_FALSE(result.usage);

    auto blank = request({}, {});
    blank.apiKey = "  ";
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { V::inferFieldValuesFromImages(blank); }).kind(),
              OpenAIItemIdentifierError::Kind::missingAPIKey);
    EXPECT_EQ(fixture.fake.requestCount("chat"), 0u);
}

TEST_P(PhotoFieldValuesTest, EmptyAndIncompleteAnswersAreAskedAgainAndASecondIncompleteOneFails)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 5, .completionTokens = 900}));
    fake.enqueue("chat", fake.completion(fieldAnswer({{"Brand", "Acme"}}), {.promptTokens = 6, .completionTokens = 7}));
    fake.enqueue("chat", fake.completion(fieldAnswer({{"Brand", "Acme"}, {"Color", 3}})));

    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::inferFieldValuesFromImages(request()); });

    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
    EXPECT_EQ(error.message(), "field_values must include string values for: Color.");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[1], expectedFirstBody());
    json reask = expectedFirstBody();
    reask["messages"].push_back(test::reaskMessage("field_values must include string values for: Color."));
    EXPECT_EQ(bodies[2], reask);

    fake.enqueue("chat", fake.completion("{}", {.promptTokens = 8, .completionTokens = 9}));
    fake.enqueue("chat", fake.completion(fieldAnswer({{"Brand", ""}, {"Color", "Brass"}}),
                                         {.promptTokens = 10, .completionTokens = 11}));
    const auto result = V::inferFieldValuesFromImages(request());
    EXPECT_EQ(result.value, (FieldMap{{"Color", "Brass"}})); // an empty text answers the field but holds no value
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=18, output=20, total=38");
}

TEST_P(PhotoFieldValuesTest, TheWholeAttemptSequenceCountsEveryAttempt)
{
    test::enqueueWholeAttemptSequence(fixture.fake, fieldAnswer({{"Brand", "Acme"}}),
                                      fieldAnswer({{"Brand", "Acme"}, {"Color", "Brass"}}));
    const auto result = V::inferFieldValuesFromImages(request());
    EXPECT_EQ(result.value, (FieldMap{{"Brand", "Acme"}, {"Color", "Brass"}}));
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), test::wholeAttemptSequenceUsage);
    test::expectWholeAttemptSequence(fixture.fake.chatRequestBodies(), expectedFirstBody(),
                                     "field_values must include string values for: Color.");
}

INSTANTIATE_TEST_SUITE_P(Presets, PhotoFieldValuesTest, ::testing::ValuesIn(test::standardVisionPresets),
                         test::visionPresetName);

TEST(PhotoFieldValuesSettingsTest, ReasoningFloorAndConfiguredMinimum)
{
    test::VisionOperationFixture fixture(VisionPreset::openAI);
    const auto limitFor = [&](const std::string& model, const OpenAIChatAPIConfiguration& configuration) {
        fixture.fake.enqueue("chat", fixture.fake.completion(fieldAnswer({{"Brand", "Acme"}})));
        V::inferFieldValuesFromImages(
            {.targetFieldNames = {"Brand"}, .apiKey = fieldsKey, .model = model, .apiConfiguration = configuration});
        return fixture.fake.chatRequestBodies().back()["max_completion_tokens"].get<int>();
    };
    auto configuration = fixture.configuration();
    EXPECT_EQ(limitFor("gpt-4.1", configuration), 900);
    EXPECT_EQ(limitFor("gpt-5.2", configuration), 1800);
    configuration.minimumCompletionTokens = 16384;
    EXPECT_EQ(limitFor("gpt-5.2", configuration), 16384);
}

} // namespace
} // namespace quendral
