#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using Configuration = OpenAIChatAPIConfiguration;
using Effort = OpenAIChatCompletionReasoningEffort;
using Part = OpenAIChatCompletionContentPart;
using Request = OpenAIChatCompletionRequest;
using test::thrownBy;

Request makeRequest(std::string model, std::optional<double> temperature, int maxTokens = 400)
{
    return Request({.model = std::move(model),
                    .messages = {{"user", {Part::textPart("Identify this item.")}}},
                    .temperature = temperature,
                    .maxTokens = maxTokens});
}

Json bodyOf(const Request& request)
{
    const auto body = encodedRequestBody(request);
    return parseJson(std::string(body.begin(), body.end()));
}

TEST(OpenAITransportModelsTest, TheFourPresets)
{
    const Url base = *Url::parse("http://127.0.0.1:8080");
    struct Row {
        Configuration configuration;
        std::optional<Effort> effort;
        std::optional<int> minimum;
        std::optional<int> validation;
        bool omitsTemperature;
        bool imageDetail;
        double timeout;
    };
    const Row rows[] = {
        {Configuration::openAI(base), std::nullopt, std::nullopt, std::nullopt, false, true, 60},
        {Configuration::openAIFastIDEconomy(base), Effort::xhigh, 16000, std::nullopt, false, true, 600},
        {Configuration::moonshot(base), Effort::max, 16384, 2048, true, false, 600},
        {Configuration::moonshotFastIDEconomy(base), Effort::low, 16384, 2048, true, false, 600},
    };
    for (const Row& row : rows) {
        const Configuration& c = row.configuration;
        EXPECT_EQ(c.modelsEndpointURL.string(), "http://127.0.0.1:8080/v1/models");
        EXPECT_EQ(c.chatCompletionsEndpointURL.string(), "http://127.0.0.1:8080/v1/chat/completions");
        EXPECT_EQ(c.tokenLimitField, OpenAIChatCompletionTokenLimitField::maxCompletionTokens);
        EXPECT_EQ(c.temperatureStrategy, row.omitsTemperature
                                             ? OpenAIChatCompletionTemperatureStrategy::omitted()
                                             : OpenAIChatCompletionTemperatureStrategy::requestValue());
        EXPECT_EQ(c.enableThinking, std::nullopt);
        EXPECT_EQ(c.thinkingMode, std::nullopt);
        EXPECT_EQ(c.reasoningEffort, row.effort);
        EXPECT_EQ(c.minimumCompletionTokens, row.minimum);
        EXPECT_EQ(c.validationCompletionTokens, row.validation);
        EXPECT_TRUE(c.supportsPromptCacheKey);
        EXPECT_TRUE(c.supportsStructuredOutputs);
        EXPECT_EQ(c.supportsVisionImageDetail, row.imageDetail);
        EXPECT_EQ(c.requestTimeoutInterval, row.timeout);
    }
    EXPECT_EQ(Configuration::openAI().chatCompletionsEndpointURL.string(),
              "https://api.openai.com/v1/chat/completions");
    EXPECT_EQ(Configuration::moonshotFastIDEconomy().modelsEndpointURL.string(), "https://api.moonshot.ai/v1/models");
}

TEST(OpenAITransportModelsTest, TokenFloorsAndDefaults)
{
    EXPECT_EQ(Configuration::openAI().resolvedCompletionTokenLimit(400), 400);
    EXPECT_EQ(Configuration::openAI().resolvedCompletionTokenLimit(0), 0);
    EXPECT_EQ(Configuration::openAIFastIDEconomy().resolvedCompletionTokenLimit(400), 16000);
    EXPECT_EQ(Configuration::moonshot().resolvedCompletionTokenLimit(400), 16384);
    EXPECT_EQ(Configuration::moonshotFastIDEconomy().resolvedCompletionTokenLimit(20000), 20000);
    EXPECT_EQ(Configuration::moonshot().resolvedValidationCompletionTokenLimit(256), 2048);
    EXPECT_EQ(Configuration::openAI().resolvedValidationCompletionTokenLimit(256), 256);

    const Configuration minimal{.modelsEndpointURL = *Url::parse("https://a.example/m"),
                                .chatCompletionsEndpointURL = *Url::parse("https://a.example/c"),
                                .tokenLimitField = OpenAIChatCompletionTokenLimitField::maxTokens,
                                .temperatureStrategy = OpenAIChatCompletionTemperatureStrategy::fixed(0.7),
                                .enableThinking = false,
                                .thinkingMode = OpenAIChatCompletionThinkingMode::disabled,
                                .reasoningEffort = std::nullopt,
                                .minimumCompletionTokens = std::nullopt,
                                .validationCompletionTokens = std::nullopt,
                                .supportsPromptCacheKey = false};
    EXPECT_TRUE(minimal.supportsStructuredOutputs);
    EXPECT_TRUE(minimal.supportsVisionImageDetail);
    EXPECT_EQ(minimal.requestTimeoutInterval, 60);
    EXPECT_EQ(minimal.resolvedTemperature(0.2, "gpt-5.6-terra"), 0.7);
}

TEST(OpenAITransportModelsTest, RawValuesMatchExactly)
{
    EXPECT_EQ(openAIChatCompletionReasoningEffortFromRawValue("High"), std::nullopt);
    EXPECT_EQ(openAIChatCompletionReasoningEffortFromRawValue("xhigh"), Effort::xhigh);
    EXPECT_EQ(openAIChatCompletionThinkingModeFromRawValue("enabled"), OpenAIChatCompletionThinkingMode::enabled);
    EXPECT_EQ(openAIChatCompletionThinkingModeFromRawValue("Enabled"), std::nullopt);
    EXPECT_EQ(openAIVisionImageDetailFromRawValue("auto"), OpenAIVisionImageDetail::automatic);
    EXPECT_EQ(rawValue(OpenAIVisionImageDetail::high), "high");
}

TEST(OpenAITransportModelsTest, ModelsThatRequireTheirDefaultTemperature)
{
    const std::pair<std::optional<std::string_view>, bool> cases[] = {
        {"GPT-5.6-Terra", true}, {"  gpt-5.2\n", true}, {"gpt-5.5", true},
        {"gpt-5.5-mini", true},  {"gpt-5.60", false},   {"gpt-5.6terra", false},
        {"gpt-5", false},        {"kimi-k3", false},    {"", false},
        {std::nullopt, false},
    };
    for (const auto& [model, required] : cases) {
        EXPECT_EQ(Request::requiresDefaultTemperature(model), required) << model.value_or("<none>");
    }
    EXPECT_EQ(Configuration::openAI().resolvedTemperature(0.2, "gpt-5.6-terra"), std::nullopt);
    EXPECT_EQ(Configuration::openAI().resolvedTemperature(0.2, "gpt-4o"), 0.2);
    EXPECT_EQ(Configuration::moonshot().resolvedTemperature(0.2, "kimi-k3"), std::nullopt);
}

TEST(OpenAITransportModelsTest, RequestBuilding)
{
    EXPECT_FALSE(bodyOf(makeRequest("gpt-5.6-terra", 0.2)).contains("temperature"));
    const Json kimi = bodyOf(makeRequest("kimi-k3", 0.2));
    EXPECT_EQ(kimi["temperature"], 0.2);
    EXPECT_EQ(kimi["max_completion_tokens"], 400);
    EXPECT_FALSE(kimi.contains("max_tokens"));
    // Absent options never appear, not even as null.
    for (const char* key : {"enable_thinking", "thinking", "reasoning_effort", "prompt_cache_key", "response_format"}) {
        EXPECT_FALSE(kimi.contains(key)) << key;
    }
    EXPECT_EQ(kimi["messages"],
              Json::parse(R"([{"role":"user","content":[{"type":"text","text":"Identify this item."}]}])"));

    const Request full({.model = "kimi-k3",
                        .messages = {},
                        .temperature = std::nullopt,
                        .maxTokens = 512,
                        .tokenLimitField = OpenAIChatCompletionTokenLimitField::maxTokens,
                        .enableThinking = true,
                        .thinkingMode = OpenAIChatCompletionThinkingMode::enabled,
                        .reasoningEffort = Effort::max,
                        .promptCacheKey = " abc ",
                        .responseFormat = OpenAIChatCompletionResponseFormat::jsonSchema(
                            "quendral_item", "One item.",
                            LLMJSONSchema::object({{"title", LLMJSONSchema::string()}}, {"title"}, false))});
    const Json body = bodyOf(full);
    EXPECT_EQ(body["max_tokens"], 512);
    EXPECT_FALSE(body.contains("max_completion_tokens"));
    EXPECT_EQ(body["enable_thinking"], true);
    EXPECT_EQ(body["thinking"], Json::parse(R"({"type":"enabled"})"));
    EXPECT_EQ(body["reasoning_effort"], "max");
    EXPECT_EQ(body["prompt_cache_key"], "abc");
    EXPECT_EQ(body["response_format"],
              Json::parse(R"({"type":"json_schema","json_schema":{"name":"quendral_item","description":"One item.",
                  "schema":{"type":"object","properties":{"title":{"type":"string"}},"required":["title"],
                  "additionalProperties":false},"strict":true}})"));
    EXPECT_FALSE(bodyOf(Request({.model = "m", .promptCacheKey = "   "})).contains("prompt_cache_key"));
}

TEST(OpenAITransportModelsTest, ReAskAndRetryCopies)
{
    const Request original = makeRequest("gpt-5.6-terra", std::nullopt);
    const Request twice = original.appendingUserText("first").appendingUserText("");
    ASSERT_EQ(twice.messages.size(), 3u);
    EXPECT_EQ(twice.messages[1].content.at(0).text, "first");
    EXPECT_EQ(twice.messages[2].role, "user");
    EXPECT_EQ(twice.messages[2].content.at(0).text, "");
    EXPECT_EQ(original.messages.size(), 1u);

    EXPECT_EQ(original.raisingCompletionTokenLimit(16000).max_completion_tokens, 16000);
    EXPECT_EQ(makeRequest("m", std::nullopt, 20000).raisingCompletionTokenLimit(16000).max_completion_tokens, 20000);
    EXPECT_EQ(makeRequest("m", std::nullopt, 0).raisingCompletionTokenLimit(0).max_completion_tokens, 1);
    EXPECT_EQ(original.max_completion_tokens, 400);
    Request unlimited = original;
    unlimited.max_completion_tokens.reset();
    EXPECT_EQ(unlimited.raisingCompletionTokenLimit(16000), unlimited);
}

TEST(OpenAITransportModelsTest, ImagePartsCarryADataAddress)
{
    EXPECT_EQ(Json(Part::imagePart(LLMPayloadText("data:image/png;base64,AAAA"))),
              Json::parse(R"({"type":"image_url","image_url":{"url":"data:image/png;base64,AAAA"}})"));
    EXPECT_EQ(Json(Part::imagePart(LLMPayloadText("data:image/png;base64,AAAA"), OpenAIVisionImageDetail::automatic)),
              Json::parse(R"({"type":"image_url","image_url":{"url":"data:image/png;base64,AAAA","detail":"auto"}})"));
}

TEST(OpenAITransportModelsTest, UsageBecomesTokenUsage)
{
    const auto usageOf = [](const char* text) {
        return parseJson(text).get<OpenAIChatCompletionResponse::Usage>().llmTokenUsage();
    };
    const LLMTokenUsage moonshot = usageOf(R"({"prompt_tokens":100,"completion_tokens":20,"cached_tokens":64})");
    EXPECT_EQ(moonshot, LLMTokenUsage(100, 20, std::nullopt, std::nullopt, 64));
    EXPECT_EQ(usageOf(R"({"prompt_tokens":100,"completion_tokens":20,"cached_tokens":64,
                          "prompt_tokens_details":{"cached_tokens":32,"cache_write_tokens":8}})"),
              LLMTokenUsage(100, 20, std::nullopt, 8, 32));

    const LLMTokenUsage openAI = usageOf(R"({"prompt_tokens":900,"completion_tokens":400,"total_tokens":1300,
        "prompt_tokens_details":{"cached_tokens":0,"audio_tokens":3},
        "completion_tokens_details":{"reasoning_tokens":5,"audio_tokens":0,"accepted_prediction_tokens":2,
                                     "rejected_prediction_tokens":1}})");
    EXPECT_EQ(openAI.totalTokens, 1300);
    EXPECT_EQ(openAI.cacheReadInputTokens, 0);
    const std::vector<LLMTokenUsageComponent> components = {
        {"prompt_audio", 3, LLMTokenUsageBillingBucket::input},
        {"reasoning", 5, LLMTokenUsageBillingBucket::output},
        {"accepted_prediction", 2, LLMTokenUsageBillingBucket::output},
        {"rejected_prediction", 1, LLMTokenUsageBillingBucket::output},
    };
    EXPECT_EQ(openAI.components, components);
    EXPECT_TRUE(usageOf(R"({"completion_tokens_details":{"reasoning_tokens":0}})").components.empty());
}

TEST(OpenAITransportModelsTest, AnswersDecodeStrictly)
{
    EXPECT_TRUE(parseJson(R"({"choices":[]})").get<OpenAIChatCompletionResponse>().choices.empty());
    const auto answer = parseJson(R"({"id":"x","choices":[{"index":0,"message":{"role":"assistant","content":"Hi",
        "refusal":null},"finish_reason":null}]})")
                            .get<OpenAIChatCompletionResponse>();
    EXPECT_EQ(answer.choices.at(0).message.content, "Hi");
    EXPECT_EQ(answer.choices.at(0).finish_reason, std::nullopt);
    EXPECT_EQ(answer.usage, std::nullopt);

    for (const char* bad : {R"({"usage":{}})", R"({"choices":[{"message":{"content":null}}]})",
                            R"({"choices":[{"message":{}}]})", R"({"choices":[{"message":{"content":"x"}}],
                            "usage":{"prompt_tokens":"12"}})"}) {
        EXPECT_THROW(parseJson(bad).get<OpenAIChatCompletionResponse>(), JsonReadError) << bad;
    }
    EXPECT_EQ(parseJson(R"({"error":{"message":"m","type":"t"}})").get<OpenAIAPIErrorResponse>().error.message, "m");
    EXPECT_THROW(parseJson(R"({"error":{"type":"t"}})").get<OpenAIAPIErrorResponse>(), JsonReadError);
    EXPECT_EQ(
        parseJson(R"({"object":"list","data":[{"id":"a"},{"id":"b"}]})").get<OpenAIModelListResponse>().data.size(),
        2u);
    EXPECT_THROW(parseJson(R"({"data":[{"id":"a"},{"object":"model"}]})").get<OpenAIModelListResponse>(),
                 JsonReadError);
}

} // namespace
} // namespace quendral
