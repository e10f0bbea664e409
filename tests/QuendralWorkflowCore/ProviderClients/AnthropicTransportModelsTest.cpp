#include "QuendralWorkflowCore/ProviderClients/AnthropicTransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Part = AnthropicMessageContentPart;

AnthropicMessagesRequest minimalRequest()
{
    AnthropicMessagesRequest request;
    request.model = "claude-sonnet-5";
    request.max_tokens = 400;
    request.messages = {{"user", {Part::textPart("Identify this item.")}}};
    return request;
}

Json bodyOf(const AnthropicMessagesRequest& request)
{
    const auto body = encodedRequestBody(request);
    return parseJson(std::string(body.begin(), body.end()));
}

TEST(AnthropicTransportModelsTest, RequestBodies)
{
    const Json minimal = bodyOf(minimalRequest());
    EXPECT_EQ(minimal, Json::parse(R"({"model":"claude-sonnet-5","max_tokens":400,"system":"",
        "messages":[{"role":"user","content":[{"type":"text","text":"Identify this item."}]}]})"));

    AnthropicMessagesRequest full = minimalRequest();
    full.temperature = 0.2;
    full.thinking = AnthropicThinkingConfiguration::enabled(8000);
    full.output_config = AnthropicOutputConfig{std::nullopt, AnthropicJSONOutputFormat(LLMJSONSchema::string())};
    full.system = "You list items.";
    full.messages[0].content = {Part::textPart("Shared rules", AnthropicCacheControl::ephemeral()),
                                Part::imagePart("image/png", LLMPayloadText("iVBORw0KGgo="))};
    const Json body = bodyOf(full);
    EXPECT_EQ(body["temperature"], 0.2);
    EXPECT_EQ(body["thinking"], Json::parse(R"({"type":"enabled","budget_tokens":8000})"));
    EXPECT_EQ(body["output_config"], Json::parse(R"({"format":{"type":"json_schema","schema":{"type":"string"}}})"));
    EXPECT_EQ(body["messages"][0]["content"],
              Json::parse(R"([{"type":"text","text":"Shared rules","cache_control":{"type":"ephemeral"}},
                  {"type":"image","source":{"type":"base64","media_type":"image/png","data":"iVBORw0KGgo="}}])"));
    EXPECT_EQ(Json(AnthropicOutputConfig{AnthropicEffortLevel::high, std::nullopt}),
              Json::parse(R"({"effort":"high"})"));
}

TEST(AnthropicTransportModelsTest, RepairConversationExtendsACopy)
{
    AnthropicMessagesRequest original = minimalRequest();
    original.messages[0].content[0].cache_control = AnthropicCacheControl::ephemeral();
    const AnthropicMessagesRequest repair = original.appendingRepairConversation("not json", "Reply with JSON.");
    ASSERT_EQ(repair.messages.size(), 3u);
    EXPECT_EQ(repair.messages[0], original.messages[0]);
    EXPECT_EQ(repair.messages[1], (AnthropicMessage{"assistant", {Part::textPart("not json")}}));
    EXPECT_EQ(repair.messages[2], (AnthropicMessage{"user", {Part::textPart("Reply with JSON.")}}));
    EXPECT_EQ(original.messages.size(), 1u);
    EXPECT_EQ(repair.model, original.model);
}

TEST(AnthropicTransportModelsTest, EffortLevelsMatchExactly)
{
    EXPECT_EQ(anthropicEffortLevelFromRawValue("xhigh"), AnthropicEffortLevel::xhigh);
    EXPECT_EQ(anthropicEffortLevelFromRawValue("High"), std::nullopt);
    EXPECT_EQ(rawValue(AnthropicEffortLevel::max), "max");
}

TEST(AnthropicTransportModelsTest, AnswersDecodeStrictly)
{
    const auto answer = parseJson(R"({"id":"msg_1","type":"message","role":"assistant","content":[
        {"type":"thinking","thinking":"Looking at the label...","signature":"Eq"},{"type":"text","text":"Lamp"}],
        "stop_reason":"end_turn","stop_sequence":null,"usage":{"input_tokens":12,"output_tokens":3}})")
                            .get<AnthropicMessagesResponse>();
    ASSERT_EQ(answer.content.size(), 2u);
    EXPECT_EQ(answer.content[0].type, "thinking");
    EXPECT_EQ(answer.content[0].text, std::nullopt);
    EXPECT_EQ(answer.content[1].text, "Lamp");
    EXPECT_EQ(answer.stop_reason, "end_turn");
    const LLMTokenUsage usage = answer.usage->llmTokenUsage();
    EXPECT_EQ(usage, LLMTokenUsage(12, 3));
    EXPECT_EQ(usage.totalTokens, std::nullopt);
    EXPECT_EQ(usage.cacheReadInputTokens, std::nullopt);

    const auto cached = parseJson(R"({"input_tokens":10,"output_tokens":2,"cache_creation_input_tokens":4000,
        "cache_read_input_tokens":0})")
                            .get<AnthropicMessagesResponse::Usage>();
    EXPECT_EQ(cached.llmTokenUsage(), LLMTokenUsage(10, 2, std::nullopt, 4000, 0));

    EXPECT_EQ(parseJson(R"({"content":[]})").get<AnthropicMessagesResponse>().usage, std::nullopt);
    for (const char* bad : {R"({"usage":{"input_tokens":1}})", R"({"content":[{"text":"no type"}]})"}) {
        EXPECT_THROW(parseJson(bad).get<AnthropicMessagesResponse>(), JsonReadError) << bad;
    }
    const auto error = parseJson(R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})")
                           .get<AnthropicAPIErrorResponse>();
    EXPECT_EQ(error.error.type, "overloaded_error");
    EXPECT_EQ(error.error.message, "Overloaded");
    EXPECT_THROW(parseJson(R"({"type":"error"})").get<AnthropicAPIErrorResponse>(), JsonReadError);
    EXPECT_THROW(parseJson(R"({"error":{"type":"x"}})").get<AnthropicAPIErrorResponse>(), JsonReadError);
    EXPECT_THROW(parseJson(R"({"data":[{"id":"a"},{"type":"model"}]})").get<AnthropicModelListResponse>(),
                 JsonReadError);
}

} // namespace
} // namespace quendral
