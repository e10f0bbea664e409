#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorItemIdentification.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"
#include "VisionOperationTestSupport.h"

namespace quendral {
namespace {

namespace V = OpenAIVisionWorkflowCoordinator;
using nlohmann::json;
using test::thrownBy;
using test::VisionPreset;

constexpr const char* visionKey = "sk-vision-0123456789";
constexpr const char* ordinaryModel = "gpt-4.1";
constexpr const char* identificationRunType = "general-item-identification";
constexpr const char* identificationContext = "Identify household items.\n";

std::string validIdentification() { return test::identificationAnswerObject().dump(); }
std::string identificationWith(const std::string& key, const json& value)
{
    json object = test::identificationAnswerObject();
    object[key] = value;
    return object.dump();
}

class ItemIdentificationTest : public test::VisionOperationTest {
protected:
    V::ItemIdentificationRequest request(std::vector<Url> photos = {}) const
    {
        return {.imageURLs = std::move(photos),
                .runTypeName = identificationRunType,
                .contextMarkdown = identificationContext,
                .rowNote = "Row 3: brass base",
                .additionalContextInstructions = "",
                .knownFieldValuesByFieldName = {{"Brand", "Acme"}},
                .apiKey = std::string("  ") + visionKey + "\n",
                .model = ordinaryModel,
                .apiConfiguration = fixture.configuration()};
    }
    LLMOperationResult<std::string> identify(const V::ItemIdentificationRequest& r) const { return V::identifyItem(r); }

    json expectedFirstBody(const std::vector<Bytes>& photos = {}) const
    {
        return test::expectedVisionBodyJson({
            .model = ordinaryModel,
            .systemPrompt = std::string(ListingVisionPromptCoordinator::itemIdentificationSystemPrompt),
            .userPrompt = ListingVisionPromptCoordinator::itemIdentificationPromptSections(
                              identificationRunType, identificationContext, "Row 3: brass base", "",
                              {{"Brand", "Acme"}})
                              .combined(),
            .photos = photos,
            .detail = fixture.moonshot() ? std::nullopt : std::optional<std::string>("auto"),
            .temperature = fixture.temperatureFor(0.2),
            .limit = fixture.limitFor(400),
            .reasoningEffort = fixture.reasoningEffort(),
            .promptCacheKey = test::sentCacheKey(
                std::string("quendral:item-identification:gpt-4-1:general-item-identification:ctx:") +
                test::contextDigest(identificationContext)),
            .contract = ListingStructuredOutputCoordinator::itemIdentificationContract(),
        });
    }
};

TEST_P(ItemIdentificationTest, SendsTheWholeRequestOnceAndReturnsTheAnswerAsWritten)
{
    fixture.fake.acceptOnlyKey(visionKey);
    const auto front = test::jpegPhoto(64, 48);
    const auto back = test::jpegPhoto(40, 60, 0.9, 8);
    const std::string answer = "Here it is:\n" + validIdentification() + "\nThanks.";
    fixture.fake.enqueue("chat", fixture.fake.completion(answer, {.promptTokens = 900, .completionTokens = 210}));

    const auto result = identify(request({folder.write("front.jpg", front), folder.write("back.jpg", back)}));

    EXPECT_EQ(result.value, answer); // prose kept, not re-serialised
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=900, output=210, total=1110");
    ASSERT_EQ(fixture.fake.requestCount("chat"), 1u);
    EXPECT_EQ(fixture.fake.chatRequestBodies().at(0), expectedFirstBody({front, back}));
}

TEST_P(ItemIdentificationTest, EmptyAnswersAreSentAgainRaisedAndInvalidOnesReaskedFromTheFirstRequest)
{
    // first request empty, raised re-send invalid, re-ask empty, raised re-ask valid
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 100, .completionTokens = 400}));
    fake.enqueue("chat",
                 fake.completion(identificationWith("item_name", " "), {.promptTokens = 110, .completionTokens = 50}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 120, .completionTokens = 400}));
    fake.enqueue("chat", fake.completion(validIdentification(), {.promptTokens = 130, .completionTokens = 60}));

    const auto result = identify(request());

    EXPECT_EQ(result.value, validIdentification());
    ASSERT_TRUE(result.usage);
    EXPECT_EQ(result.usage->logSummary(), "input=460, output=910, total=1370");

    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 4u);
    const json first = expectedFirstBody();
    json raised = first;
    raised["max_completion_tokens"] = std::max(fixture.limitFor(400), 16000);
    json reask = first;
    reask["messages"].push_back(test::reaskMessage("Response must include a non-empty item_name."));
    json raisedReask = reask;
    raisedReask["max_completion_tokens"] = raised["max_completion_tokens"];
    EXPECT_EQ(bodies[0], first);
    EXPECT_EQ(bodies[1], raised);
    EXPECT_EQ(bodies[2], reask); // built from the first request, with its limit
    EXPECT_EQ(bodies[3], raisedReask);
}

TEST_P(ItemIdentificationTest, TwoEmptyAnswersFailWithTheUsageOfBoth)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 100, .completionTokens = 400}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 100, .completionTokens = 16000}));

    const auto error = thrownBy<LLMEmptyResponseError>([&] { identify(request()); });

    EXPECT_EQ(error.attemptCount(), 2);
    EXPECT_EQ(error.details(), "Finish reason: length.");
    ASSERT_TRUE(error.usage());
    EXPECT_EQ(error.usage()->logSummary(), "input=200, output=16400, total=16600");
    EXPECT_EQ(fake.requestCount("chat"), 2u);
}

TEST_P(ItemIdentificationTest, ASecondInvalidAnswerFailsWithTheValidatorsMessage)
{
    auto& fake = fixture.fake;
    json missing = test::identificationAnswerObject();
    missing.erase("item_name");
    missing.erase("notes");
    fake.enqueue("chat", fake.completion(missing.dump()));
    fake.enqueue("chat", fake.completion(identificationWith("confidence", "certain")));

    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { identify(request()); });

    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidResponse);
    EXPECT_EQ(error.message(), "confidence must match the requested schema.");
    const auto bodies = fake.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]["messages"].at(2),
              test::reaskMessage("Response must include string values for: item_name, notes."));
}

TEST_P(ItemIdentificationTest, TwoEmptyReaskAnswersFailWithOnlyTheReasksUsage)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.completion("no json here", {.promptTokens = 500, .completionTokens = 20}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 7, .completionTokens = 3}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 11, .completionTokens = 5}));

    const auto error = thrownBy<LLMEmptyResponseError>([&] { identify(request()); });

    EXPECT_EQ(error.attemptCount(), 2);
    ASSERT_TRUE(error.usage());
    // The rejected first answer's 520 tokens are not in the error.
    EXPECT_EQ(error.usage()->logSummary(), "input=18, output=8, total=26");
    EXPECT_EQ(fake.chatRequestBodies().at(1)["messages"].at(2), test::reaskMessage("Response must be a JSON object."));
}

TEST_P(ItemIdentificationTest, ProviderFailuresPassThroughWithoutFurtherRequests)
{
    auto& fake = fixture.fake;
    fake.enqueue("chat", fake.rateLimited(9));
    const auto limited = thrownBy<OpenAIItemIdentifierError>([&] { identify(request()); });
    EXPECT_EQ(limited.statusCode(), 429);
    EXPECT_EQ(fake.requestCount("chat"), 1u);

    fake.enqueue("chat", fake.completion("{}"));
    fake.enqueue("chat", fake.unauthorized());
    const auto refused = thrownBy<OpenAIItemIdentifierError>([&] { identify(request()); });
    EXPECT_EQ(refused.statusCode(), 401);
    EXPECT_EQ(fake.requestCount("chat"), 3u);
}

TEST_P(ItemIdentificationTest, ABlankKeyOrAnUnreadablePhotoSendsNothing)
{
    auto blank = request({folder.missing("gone.jpg")});
    blank.apiKey = " \n\t ";
    const auto missingKey = thrownBy<OpenAIItemIdentifierError>([&] { identify(blank); });
    EXPECT_EQ(missingKey.kind(), OpenAIItemIdentifierError::Kind::missingAPIKey); // the photo was never read
    EXPECT_STREQ(missingKey.what(), "API key is missing.");

    const Url broken = folder.write("broken.jpg", Bytes{'n', 'o', 't'});
    const Url readable = folder.write("ok.jpg", test::jpegPhoto(20, 20));
    const auto unreadable = thrownBy<OpenAIItemIdentifierError>([&] { identify(request({readable, broken})); });
    EXPECT_EQ(unreadable.kind(), OpenAIItemIdentifierError::Kind::invalidImageData);
    EXPECT_EQ(unreadable.imageURL(), broken);
    EXPECT_EQ(fixture.fake.requestCount("chat"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Presets, ItemIdentificationTest, ::testing::ValuesIn(test::standardVisionPresets),
                         test::visionPresetName);

// ---------------------------------------------------------------------------
// Rules that depend on the model and the configuration, not the provider.

class ItemIdentificationSettingsTest : public ::testing::Test {
protected:
    json firstBody(const std::string& model, OpenAIChatAPIConfiguration configuration,
                   std::string contextText = identificationContext, std::string note = "note",
                   std::vector<Url> photos = {})
    {
        fixture.fake.enqueue("chat", fixture.fake.completion(validIdentification()));
        V::identifyItem({.imageURLs = std::move(photos),
                         .runTypeName = identificationRunType,
                         .contextMarkdown = std::move(contextText),
                         .rowNote = std::move(note),
                         .apiKey = visionKey,
                         .model = model,
                         .apiConfiguration = std::move(configuration)});
        return fixture.fake.chatRequestBodies().back();
    }
    OpenAIChatAPIConfiguration openAI() const { return fixture.configuration(); }

    test::VisionOperationFixture fixture{VisionPreset::openAI};
    test::TemporaryPhotoFolder folder;
};

TEST_F(ItemIdentificationSettingsTest, ReasoningModelsDropTheTemperatureAndGetTheReasoningFloor)
{
    auto fixedTemperature = openAI();
    fixedTemperature.temperatureStrategy = OpenAIChatCompletionTemperatureStrategy::fixed(0.7);
    auto withoutStructuredOutputs = openAI();
    withoutStructuredOutputs.supportsStructuredOutputs = false;

    struct Case {
        std::string model;
        OpenAIChatAPIConfiguration configuration;
        std::optional<double> temperature;
        int limit;
        bool responseFormat;
    };
    const std::vector<Case> cases = {
        {"gpt-4.1", openAI(), 0.2, 400, true},
        {"  GPT-5.2-mini \n", openAI(), std::nullopt, 8000, true},
        {"gpt-5.6", fixedTemperature, std::nullopt, 8000, true},
        {"gpt-5.5-pro", openAI(), std::nullopt, 8000, true},
        {"gpt-5.20", fixedTemperature, 0.7, 400, true},
        {"gpt-5", openAI(), 0.2, 400, true},
        {"gpt-5.2", withoutStructuredOutputs, std::nullopt, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const json body = firstBody(c.model, c.configuration);
        EXPECT_EQ(body.value("temperature", json()), c.temperature ? json(*c.temperature) : json());
        EXPECT_EQ(body["max_completion_tokens"], c.limit);
        EXPECT_FALSE(body.contains("max_tokens"));
        EXPECT_EQ(body.contains("response_format"), c.responseFormat);
        EXPECT_EQ(body["model"], c.model); // sent unchanged
    }
}

TEST_F(ItemIdentificationSettingsTest, TheConfigurationsOwnFieldsAreCopiedAndItsMinimumOnlyRaises)
{
    auto configuration = openAI();
    configuration.tokenLimitField = OpenAIChatCompletionTokenLimitField::maxTokens;
    configuration.enableThinking = false;
    configuration.thinkingMode = OpenAIChatCompletionThinkingMode::disabled;
    configuration.reasoningEffort = OpenAIChatCompletionReasoningEffort::high;
    configuration.minimumCompletionTokens = 300; // below the base limit: no effect
    const json body = firstBody("gpt-4.1", configuration);
    EXPECT_EQ(body["max_tokens"], 400);
    EXPECT_FALSE(body.contains("max_completion_tokens"));
    EXPECT_EQ(body["enable_thinking"], false);
    EXPECT_EQ(body["thinking"], json({{"type", "disabled"}}));
    EXPECT_EQ(body["reasoning_effort"], "high");

    configuration.minimumCompletionTokens = 12000;
    EXPECT_EQ(firstBody("gpt-4.1", configuration)["max_tokens"], 12000);
}

TEST_F(ItemIdentificationSettingsTest, RowsOfOneRunShareThePromptCacheKey)
{
    const std::string key = firstBody("gpt-5.2", openAI(), identificationContext, "first row")["prompt_cache_key"];
    const std::string full = std::string("quendral:item-identification:gpt-5-2:general-item-identification:ctx:") +
                             test::contextDigest(identificationContext);
    // OpenAI refuses a key over 64 characters: the readable beginning stays,
    // and a digest of the whole key keeps keys apart.
    EXPECT_EQ(key, full.substr(0, 47) + ":" + crypto::sha256Hex(full).substr(0, 16));
    EXPECT_EQ(key.size(), 64u);
    const Url photo = folder.write("p.jpg", test::jpegPhoto(16, 16));
    const std::string padded = "\n  " + std::string(identificationContext) + " ";
    EXPECT_EQ(firstBody("gpt-5.2", openAI(), padded, "second row", {photo})["prompt_cache_key"], key);
    const std::string changed = firstBody("gpt-5.2", openAI(), "Identify garden items.")["prompt_cache_key"];
    EXPECT_EQ(changed.substr(0, changed.size() - 16), key.substr(0, key.size() - 16));
    EXPECT_NE(changed, key);

    auto withoutCacheKey = openAI();
    withoutCacheKey.supportsPromptCacheKey = false;
    EXPECT_FALSE(firstBody("gpt-5.2", withoutCacheKey).contains("prompt_cache_key"));
}

TEST(OpenAIVisionPromptCacheKeyTest, ComponentsAreNormalised)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gpt-5.2", "gpt-5-2"}, {"  General Item \n", "general-item"},      {"", "default"},
        {"--!!--", "default"},  {"Kimi K3 (Moonshot)", "kimi-k3-moonshot"}, {"Äpfel_und Birnen", "pfel-und-birnen"},
        {"__12345__", "12345"},
    };
    for (const auto& [input, component] : cases) EXPECT_EQ(V::normalizedKeyComponent(input), component) << input;

    const auto key = V::promptCacheKey({.operationName = "preset-category-analysis",
                                        .model = "",
                                        .runTypeName = "Shoes",
                                        .contextMarkdown = "",
                                        .extraComponents = {" 11450 "}});
    EXPECT_EQ(key, test::sentCacheKey("quendral:preset-category-analysis:default:shoes:ctx:" + test::contextDigest("") +
                                      ":11450"));
    EXPECT_EQ(V::promptCacheKey({.operationName = "id", .model = "m", .runTypeName = "r"}),
              "quendral:id:m:r:ctx:" + test::contextDigest(""));
}

} // namespace
} // namespace quendral
