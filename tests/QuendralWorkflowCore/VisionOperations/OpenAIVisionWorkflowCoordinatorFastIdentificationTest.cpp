#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorFastIdentification.h"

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

constexpr const char* fastKey = "sk-fast-0123456789";
constexpr const char* fastRunType = "fast-item-identification";
constexpr const char* fastContext = "Price quickly.";

std::string validFastAnswer() { return test::identificationAnswerObject(true).dump(); }

class FastIdentificationTest : public test::VisionOperationTest {
protected:
    V::FastIdentificationRequest request(std::vector<Url> photos = {}, std::string model = "kimi-k3") const
    {
        return {.imageURLs = std::move(photos),
                .runTypeName = fastRunType,
                .contextMarkdown = fastContext,
                .rowNote = "",
                .additionalContextInstructions = "Mention scratches.",
                .apiKey = fastKey,
                .model = std::move(model),
                .apiConfiguration = fixture.configuration()};
    }

    json expectedFirstBody(const std::vector<Bytes>& photos = {}) const
    {
        return test::expectedVisionBodyJson({
            .model = "kimi-k3",
            .systemPrompt = std::string(ListingVisionPromptCoordinator::fastIdentificationSystemPrompt),
            .userPrompt = ListingVisionPromptCoordinator::fastIdentificationPromptSections(fastRunType, fastContext, "",
                                                                                           "Mention scratches.")
                              .combined(),
            .photos = photos,
            .detail = fixture.moonshot() ? std::nullopt : std::optional<std::string>("auto"),
            .temperature = fixture.temperatureFor(0.1),
            .limit = fixture.limitFor(700),
            .reasoningEffort = fixture.reasoningEffort(),
            .promptCacheKey = test::sentCacheKey("quendral:fast-identification:kimi-k3:fast-item-identification:ctx:" +
                                                 test::contextDigest(fastContext)),
            .contract = ListingStructuredOutputCoordinator::fastIdentificationContract(),
        });
    }
};

TEST_P(FastIdentificationTest, AValidFirstAnswerEndsTheCallWithThatCallsUsage)
{
    fixture.fake.acceptOnlyKey(fastKey);
    const auto photo = test::jpegPhoto(48, 32);
    const std::string answer = "```json\n" + validFastAnswer() + "\n```";
    fixture.fake.enqueue(
        "chat", fixture.fake.completion(answer, {.promptTokens = 2000, .completionTokens = 90, .cachedTokens = 1536}));

    const auto result = V::fastIdentifyItem(request({folder.write("a.jpg", photo)}));

    EXPECT_EQ(result.value.rawResponseText, answer);
    EXPECT_EQ(result.value.suggestions.itemName, "Brass desk lamp");
    EXPECT_EQ(result.value.suggestions.estimatedPriceLow, "30.00");
    EXPECT_EQ(result.value.suggestions.estimatedPriceHigh, "60.00");
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=2000, output=90, total=2090, cache_read=1536");
    ASSERT_EQ(fixture.fake.requestCount("chat"), 1u);
    EXPECT_EQ(fixture.fake.chatRequestBodies().at(0), expectedFirstBody({photo}));
}

TEST_P(FastIdentificationTest, EmptyAnswersAreSentAgainUnchangedAndTheReaskCarriesTheReason)
{
    auto& fake = fixture.fake;
    json badCondition = test::identificationAnswerObject(true);
    badCondition["pricing_condition"] = "mint";
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 40, .completionTokens = 700}));
    fake.enqueue("chat", fake.completion(badCondition.dump(), {.promptTokens = 41, .completionTokens = 70}));
    fake.enqueue("chat", fake.completion(validFastAnswer(), {.promptTokens = 42, .completionTokens = 71}));

    const auto result = V::fastIdentifyItem(request());

    EXPECT_EQ(result.value.rawResponseText, validFastAnswer());
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=123, output=841, total=964");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], expectedFirstBody());
    EXPECT_EQ(bodies[1], expectedFirstBody());
    json reask = expectedFirstBody();
    reask["messages"].push_back(test::reaskMessage("pricing_condition must match the requested schema."));
    EXPECT_EQ(bodies[2], reask);
}

TEST_P(FastIdentificationTest, ASecondInvalidAnswerFails)
{
    auto& fake = fixture.fake;
    json variant = test::identificationAnswerObject(true);
    variant["product_variant"] = "boxed";
    fake.enqueue("chat", fake.completion("[]"));
    fake.enqueue("chat", fake.completion(variant.dump()));
    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { V::fastIdentifyItem(request()); });
    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
    EXPECT_STREQ(error.what(),
                 "The AI provider returned an invalid response: product_variant must match the requested schema.");
    EXPECT_EQ(fake.chatRequestBodies().at(1)["messages"].at(2), test::reaskMessage("Response must be a JSON object."));
}

TEST_P(FastIdentificationTest, TheWholeAttemptSequenceCountsEveryAttempt)
{
    json unnamed = test::identificationAnswerObject(true);
    unnamed["item_name"] = "";
    test::enqueueWholeAttemptSequence(fixture.fake, unnamed.dump(), validFastAnswer());
    const auto result = V::fastIdentifyItem(request());
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), test::wholeAttemptSequenceUsage);
    test::expectWholeAttemptSequence(fixture.fake.chatRequestBodies(), expectedFirstBody(),
                                     "Response must include a non-empty item_name.");
}

INSTANTIATE_TEST_SUITE_P(Presets, FastIdentificationTest, ::testing::ValuesIn(test::everyVisionPreset),
                         test::visionPresetName);

TEST(FastIdentificationSettingsTest, LimitsFloorsAndKeysFollowTheConfiguration)
{
    test::VisionOperationFixture fixture(VisionPreset::openAI);
    const auto firstBody = [&](const std::string& model, const OpenAIChatAPIConfiguration& configuration,
                               const std::string& note = "") {
        fixture.fake.enqueue("chat", fixture.fake.completion(validFastAnswer()));
        V::fastIdentifyItem({.runTypeName = fastRunType,
                             .contextMarkdown = fastContext,
                             .rowNote = note,
                             .apiKey = fastKey,
                             .model = model,
                             .apiConfiguration = configuration});
        return fixture.fake.chatRequestBodies().back();
    };
    auto configuration = fixture.configuration();

    const json reasoning = firstBody(" GPT-5.5-MINI ", configuration);
    EXPECT_FALSE(reasoning.contains("temperature"));
    EXPECT_EQ(reasoning["max_completion_tokens"], 1800);
    EXPECT_EQ(reasoning["prompt_cache_key"],
              test::sentCacheKey("quendral:fast-identification:gpt-5-5-mini:fast-item-identification:ctx:" +
                                 test::contextDigest(fastContext)));
    EXPECT_EQ(firstBody(" GPT-5.5-MINI ", configuration, "other row")["prompt_cache_key"],
              reasoning["prompt_cache_key"]);

    configuration.minimumCompletionTokens = 500;
    EXPECT_EQ(firstBody("gpt-4.1", configuration)["max_completion_tokens"], 700);
    configuration.supportsStructuredOutputs = false;
    const json plain = firstBody("gpt-5.5", configuration);
    EXPECT_EQ(plain["max_completion_tokens"], 700); // no reasoning floor without structured outputs
    EXPECT_FALSE(plain.contains("response_format"));

    configuration.supportsVisionImageDetail = false;
    test::TemporaryPhotoFolder folder;
    fixture.fake.enqueue("chat", fixture.fake.completion(validFastAnswer()));
    V::fastIdentifyItem({.imageURLs = {folder.write("x.jpg", test::jpegPhoto(8, 8))},
                         .apiKey = fastKey,
                         .model = "gpt-4.1",
                         .apiConfiguration = configuration});
    const json photoPart = fixture.fake.chatRequestBodies().back()["messages"][1]["content"][1];
    EXPECT_EQ(photoPart["type"], "image_url");
    EXPECT_FALSE(photoPart["image_url"].contains("detail"));
}

} // namespace
} // namespace quendral
