#include "QuendralWorkflowCore/ProviderClients/GeminiTransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using Part = GeminiContentPart;
using Response = GeminiGenerateContentResponse;

Json bodyOf(const GeminiGenerateContentRequest& request)
{
    const auto body = encodedRequestBody(request);
    return parseJson(std::string(body.begin(), body.end()));
}

TEST(GeminiTransportModelsTest, RequestBodies)
{
    GeminiGenerateContentRequest request;
    request.contents = {
        {"user", {Part::textPart("Identify this item."), Part::imagePart("image/jpeg", LLMPayloadText("/9j/4AAQ"))}}};
    request.generationConfig = GeminiGenerationConfig{.temperature = 0.2};
    const Json body = bodyOf(request);
    EXPECT_EQ(body, Json::parse(R"({"contents":[{"role":"user","parts":[{"text":"Identify this item."},
        {"inline_data":{"mime_type":"image/jpeg","data":"/9j/4AAQ"}}]}],"generationConfig":{"temperature":0.2}})"));
    EXPECT_FALSE(body.contains("cachedContent"));

    request.cachedContent = "cachedContents/abc";
    request.generationConfig = GeminiGenerationConfig{
        0.2, "application/json", LLMJSONSchema::stringEnum({"new", "used"}), GeminiMediaResolution::medium,
        GeminiThinkingConfiguration{GeminiThinkingLevel::high}};
    const Json full = bodyOf(request);
    EXPECT_EQ(full["cachedContent"], "cachedContents/abc");
    EXPECT_EQ(full["generationConfig"], Json::parse(R"({"temperature":0.2,"response_mime_type":"application/json",
        "response_json_schema":{"type":"string","enum":["new","used"]},"media_resolution":"MEDIA_RESOLUTION_MEDIUM",
        "thinkingConfig":{"thinkingLevel":"high"}})"));

    const GeminiCachedContentRequest cache{
        "models/gemini-3.1-pro-preview", {{"user", {Part::textPart("Rules")}}}, "300s"};
    const auto cacheBody = encodedRequestBody(cache);
    EXPECT_EQ(parseJson(std::string(cacheBody.begin(), cacheBody.end())),
              Json::parse(R"({"model":"models/gemini-3.1-pro-preview","ttl":"300s",
                  "contents":[{"role":"user","parts":[{"text":"Rules"}]}]})"));
}

TEST(GeminiTransportModelsTest, VocabulariesMatchExactly)
{
    EXPECT_EQ(rawValue(GeminiMediaResolution::high), "MEDIA_RESOLUTION_HIGH");
    EXPECT_EQ(geminiMediaResolutionFromRawValue("MEDIA_RESOLUTION_LOW"), GeminiMediaResolution::low);
    EXPECT_EQ(geminiMediaResolutionFromRawValue("media_resolution_low"), std::nullopt);
    EXPECT_EQ(geminiThinkingLevelFromRawValue("minimal"), GeminiThinkingLevel::minimal);
    EXPECT_EQ(geminiThinkingLevelFromRawValue("High"), std::nullopt);
}

TEST(GeminiTransportModelsTest, AnswersDecode)
{
    const Response empty = parseJson("{}").get<Response>();
    EXPECT_EQ(empty, Response{});
    EXPECT_TRUE(parseJson(R"({"candidates":[]})").get<Response>().candidates->empty());

    const Response answer = parseJson(R"({"candidates":[{"content":{"parts":[{"text":"A","thoughtSignature":"x"},
        {"inlineData":{"mimeType":"image/png","data":"AA=="}}],"role":"model"},"finishReason":"STOP","index":0}],
        "promptFeedback":{"blockReason":null},"modelVersion":"gemini-3.1-pro-preview"})")
                                .get<Response>();
    ASSERT_EQ(answer.candidates->size(), 1u);
    EXPECT_EQ(answer.candidates->at(0).content.parts.at(0).text, "A");
    EXPECT_EQ(answer.candidates->at(0).content.parts.at(1).text, std::nullopt);
    EXPECT_EQ(answer.promptFeedback->blockReason, std::nullopt);

    for (const char* bad : {R"({"candidates":[{"finishReason":"SAFETY"}]})", R"({"candidates":[{"content":{}}]})",
                            R"({"usageMetadata":{"promptTokenCount":"12"}})"}) {
        EXPECT_THROW(parseJson(bad).get<Response>(), JsonReadError) << bad;
    }
    EXPECT_EQ(parseJson(R"({"name":"cachedContents/x","model":"models/m"})").get<GeminiCachedContentResponse>().name,
              "cachedContents/x");
    const auto error = parseJson(R"({"error":{"code":400,"message":"Bad","status":"INVALID_ARGUMENT"}})")
                           .get<GeminiAPIErrorResponse>();
    EXPECT_EQ(error.error.code, 400);
    EXPECT_EQ(error.error.message, "Bad");
    EXPECT_THROW(parseJson(R"({"error":{"code":400}})").get<GeminiAPIErrorResponse>(), JsonReadError);
    EXPECT_EQ(parseJson(R"({"models":[{"name":"models/a"}]})").get<GeminiModelsListResponse>().models.size(), 1u);
    EXPECT_THROW(parseJson(R"({"models":[{"version":"1"}]})").get<GeminiModelsListResponse>(), JsonReadError);
}

TEST(GeminiTransportModelsTest, UsageBecomesTokenUsage)
{
    const auto usageOf = [](const char* text) {
        return parseJson(text).get<Response::UsageMetadata>().llmTokenUsage();
    };
    const LLMTokenUsage thinking = usageOf(
        R"({"promptTokenCount":100,"candidatesTokenCount":20,"thoughtsTokenCount":30,"totalTokenCount":150})");
    EXPECT_EQ(thinking, LLMTokenUsage(100, 50, 150, std::nullopt, std::nullopt,
                                      {{"visible_output", 20, LLMTokenUsageBillingBucket::output},
                                       {"thinking", 30, LLMTokenUsageBillingBucket::output}}));
    const LLMTokenUsage none = usageOf(R"({"promptTokenCount":5,"candidatesTokenCount":0})");
    EXPECT_EQ(none.outputTokens, 0);
    EXPECT_TRUE(none.components.empty());
    EXPECT_EQ(usageOf(R"({"thoughtsTokenCount":7})"),
              LLMTokenUsage(std::nullopt, 7, std::nullopt, std::nullopt, std::nullopt,
                            {{"thinking", 7, LLMTokenUsageBillingBucket::output}}));
    const LLMTokenUsage cached = usageOf(R"({"promptTokenCount":5000,"cachedContentTokenCount":4000})");
    EXPECT_EQ(cached.inputTokens, 5000);
    EXPECT_EQ(cached.cacheReadInputTokens, 4000);
    EXPECT_EQ(cached.cacheCreationInputTokens, std::nullopt);
    EXPECT_EQ(cached.outputTokens, std::nullopt);
}

} // namespace
} // namespace quendral
