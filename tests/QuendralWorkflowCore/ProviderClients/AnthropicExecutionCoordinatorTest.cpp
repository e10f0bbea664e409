#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeAnthropicProvider.h"
#include "support/ImageFixtures.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace A = AnthropicExecutionCoordinator;
using Part = AnthropicMessageContentPart;
using test::thrownBy;

constexpr const char* apiKey = "sk-ant-api03-testkey";

class AnthropicExecutionCoordinatorTest : public ::testing::Test {
protected:
    A::MessageTextRequest request(std::string model = "claude-sonnet-5") const
    {
        return {.apiKey = apiKey,
                .model = std::move(model),
                .systemPrompt = "You list items for sale.",
                .userContent = {Part::textPart("Shared listing rules.", AnthropicCacheControl::ephemeral()),
                                Part::textPart("Identify this item.")},
                .temperature = 0.2,
                .maxTokens = 400};
    }
    A::Service service() const { return {.apiBaseURL = fake.baseURL()}; }
    LLMOperationResult<std::string> send(const A::MessageTextRequest& r) const
    {
        return A::requestMessageText(r, service());
    }

    test::FakeAnthropicProvider fake;
};

TEST_F(AnthropicExecutionCoordinatorTest, PerModelRules)
{
    EXPECT_EQ(A::resolvedCompletionTokenLimit(400, "claude-haiku-4-5-20251001"), 10000);
    EXPECT_EQ(A::resolvedCompletionTokenLimit(12000, "claude-haiku-4-5"), 12000);
    EXPECT_EQ(A::resolvedThinkingConfiguration("claude-haiku-4-5-20251001"),
              AnthropicThinkingConfiguration::enabled(8000));
    EXPECT_EQ(A::resolvedTemperature(0.2, "claude-haiku-4-5-latest"), std::nullopt);

    EXPECT_EQ(A::resolvedCompletionTokenLimit(400, "  CLAUDE-SONNET-5\n"), 16384);
    EXPECT_EQ(A::resolvedTemperature(0.2, "claude-sonnet-5-20260301"), std::nullopt);
    EXPECT_EQ(A::resolvedThinkingConfiguration("claude-sonnet-5"), std::nullopt);
    // Another digit instead of a hyphen is another model.
    EXPECT_EQ(A::resolvedCompletionTokenLimit(400, "claude-sonnet-50"), 400);
    EXPECT_EQ(A::resolvedTemperature(0.2, "claude-opus-4-6"), 0.2);
    EXPECT_EQ(A::resolvedOutputConfig("claude-opus-4-6", std::nullopt), std::nullopt);
}

TEST_F(AnthropicExecutionCoordinatorTest, SendsThePromptUnderTheModelsRules)
{
    fake.acceptOnlyKey(apiKey);
    fake.enqueue("messages", fake.message({"  Brass lamp", "with shade \n"},
                                          {.inputTokens = 1500, .outputTokens = 60, .cacheCreationInputTokens = 1200}));
    A::MessageTextRequest haiku = request("claude-haiku-4-5-20251001");
    haiku.responseSchema = LLMJSONSchema::object({{"title", LLMJSONSchema::string()}}, {"title"}, false);
    const auto result = send(haiku);
    EXPECT_EQ(result.value, "Brass lamp\nwith shade");
    EXPECT_EQ(result.usage, LLMTokenUsage(1500, 60, std::nullopt, 1200, 0));

    const RecordedRequest sent = fake.requests("messages").at(0);
    EXPECT_EQ(sent.header("x-api-key"), apiKey);
    EXPECT_EQ(sent.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    const Json body = parseJson(sent.body);
    EXPECT_EQ(body["model"], "claude-haiku-4-5-20251001");
    EXPECT_EQ(body["max_tokens"], 10000);
    EXPECT_EQ(body["thinking"], Json::parse(R"({"type":"enabled","budget_tokens":8000})"));
    EXPECT_FALSE(body.contains("temperature"));
    EXPECT_EQ(body["output_config"], Json::parse(R"({"format":{"type":"json_schema","schema":{"type":"object",
        "properties":{"title":{"type":"string"}},"required":["title"],"additionalProperties":false}}})"));
    EXPECT_EQ(body["system"], "You list items for sale.");
    EXPECT_EQ(body["messages"], Json::parse(R"([{"role":"user","content":[
        {"type":"text","text":"Shared listing rules.","cache_control":{"type":"ephemeral"}},
        {"type":"text","text":"Identify this item."}]}])"));

    send(request("  CLAUDE-SONNET-5 "));
    const Json sonnet = fake.messageRequestBodies().at(1);
    EXPECT_EQ(sonnet["model"], "  CLAUDE-SONNET-5 ");
    EXPECT_EQ(sonnet["max_tokens"], 16384);
    EXPECT_FALSE(sonnet.contains("temperature"));
    EXPECT_FALSE(sonnet.contains("output_config"));

    send(request("claude-opus-4-6"));
    const Json other = fake.messageRequestBodies().at(2);
    EXPECT_EQ(other["max_tokens"], 400);
    EXPECT_EQ(other["temperature"], 0.2);
    EXPECT_FALSE(other.contains("thinking"));
}

TEST_F(AnthropicExecutionCoordinatorTest, AThinkingOnlyAnswerIsSentOnceMore)
{
    fake.enqueue("messages", fake.thinkingOnlyAnswer({.inputTokens = 800, .outputTokens = 10000}));
    fake.enqueue("messages", fake.message({"{\"title\":\"Lamp\"}"}, {.inputTokens = 800, .outputTokens = 900}));
    const auto recovered = send(request("claude-haiku-4-5-20251001"));
    EXPECT_EQ(recovered.value, "{\"title\":\"Lamp\"}");
    EXPECT_EQ(recovered.usage->inputTokens, 1600);
    EXPECT_EQ(recovered.usage->outputTokens, 10900);
    EXPECT_EQ(fake.requestCount("messages"), 2u);

    fake.enqueue("messages", fake.thinkingOnlyAnswer({.inputTokens = 800, .outputTokens = 10000}));
    fake.enqueue("messages", fake.thinkingOnlyAnswer({.inputTokens = 800, .outputTokens = 10000}));
    const auto error = thrownBy<LLMEmptyResponseError>([&] { send(request("claude-haiku-4-5-20251001")); });
    EXPECT_EQ(error.attemptCount(), 2);
    EXPECT_EQ(error.details(), "Stop reason: max_tokens.");
    EXPECT_EQ(error.usage()->outputTokens, 20000);
    EXPECT_EQ(std::string(error.what()),
              "The AI provider returned an empty response after one retry. Stop reason: max_tokens. Token usage: "
              "input=1600, output=20000, total=21600.");
}

TEST_F(AnthropicExecutionCoordinatorTest, ARejectedAnswerIsRepairedInConversation)
{
    fake.enqueue("messages", fake.message({"Sure! Here it is: lamp"}));
    fake.enqueue("messages", fake.message({"{\"title\":\"Lamp\"}"}));
    A::MessageTextRequest r = request();
    r.validationError = [](const std::string& answer) -> std::optional<std::string> {
        if (answer.front() == '{') return std::nullopt;
        return "The answer is not a JSON object.";
    };
    r.retryInstruction = "Reply with the JSON object only.";
    const auto result = send(r);
    EXPECT_EQ(result.value, "{\"title\":\"Lamp\"}");
    EXPECT_EQ(result.usage->inputTokens, 400);

    const Json repair = fake.messageRequestBodies().at(1);
    ASSERT_EQ(repair["messages"].size(), 3u);
    EXPECT_EQ(repair["messages"][0], fake.messageRequestBodies().at(0)["messages"][0]);
    EXPECT_EQ(repair["messages"][1],
              Json::parse(R"({"role":"assistant","content":[{"type":"text","text":"Sure! Here it is: lamp"}]})"));
    EXPECT_EQ(repair["messages"][2]["content"][0]["text"],
              "Your previous response was invalid: The answer is not a JSON object.\nReply with the JSON object only.");
}

TEST_F(AnthropicExecutionCoordinatorTest, RefusedAnswers)
{
    fake.enqueue("messages", fake.rateLimited(12));
    const auto limited = thrownBy<OpenAIItemIdentifierError>([&] { send(request()); });
    EXPECT_EQ(limited.statusCode(), 429);
    EXPECT_EQ(limited.message(),
              "This request would exceed the rate limit for your organization of 50 requests per minute. Please try "
              "again later. Retry-After: 12s.");

    fake.enqueue("messages", ScriptedResponse::text("upstream connect error", 503));
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { send(request()); }).message(), "upstream connect error");

    fake.acceptOnlyKey("sk-ant-api03-other");
    const auto refused = thrownBy<OpenAIItemIdentifierError>([&] { send(request()); });
    EXPECT_EQ(refused.statusCode(), 401);
    EXPECT_EQ(refused.message(), "invalid x-api-key");
}

TEST_F(AnthropicExecutionCoordinatorTest, KeyTestNeedsBothClaudeModels)
{
    fake.acceptOnlyKey(apiKey);
    EXPECT_EQ(A::testAPIKey(std::string(" ") + apiKey + "\n", service()),
              "Key works. Claude Sonnet 5 and Claude Haiku 4.5 are available.");
    EXPECT_EQ(fake.requests("models").at(0).header("x-api-key"), apiKey);

    fake.enqueue("models", fake.modelList({"claude-sonnet-5", "Claude-Haiku-4-5-20251001", "claude-opus-4-6"}));
    const auto missing = thrownBy<OpenAIItemIdentifierError>([&] { A::testAPIKey(apiKey, service()); });
    EXPECT_EQ(missing.statusCode(), 200);
    EXPECT_EQ(missing.message(),
              "The key works, but these required Claude models are unavailable: claude-haiku-4-5-20251001.");

    fake.enqueue("models", fake.modelList({}));
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { A::testAPIKey(apiKey, service()); }).message(),
              "The key works, but these required Claude models are unavailable: claude-sonnet-5, "
              "claude-haiku-4-5-20251001.");

    const std::size_t sent = fake.requestCount();
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { A::testAPIKey("   ", service()); }).kind(),
              OpenAIItemIdentifierError::Kind::missingAPIKey);
    EXPECT_EQ(fake.requestCount(), sent);
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { A::testAPIKey("sk-ant-wrong", service()); }).statusCode(), 401);
}

TEST_F(AnthropicExecutionCoordinatorTest, PhotosBecomeBase64ImageParts)
{
    test::TemporaryPhotoFolder folder;
    const Bytes png = images::encodePng(test::photoImage(64, 48));
    const Url pngURL = folder.write("a.png", png);
    const auto parts = A::imageContentParts({pngURL});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], Part::imagePart("image/png", LLMPayloadText(crypto::base64Encode(png))));
    EXPECT_EQ(parts[0].cache_control, std::nullopt);

    // One photo that cannot go as it is sends the whole request down the ladder.
    const auto mixed = A::imageContentParts({pngURL, folder.write("b.heic", test::heicFixture())});
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].source->media_type, "image/jpeg");
    EXPECT_EQ(mixed[1].source->media_type, "image/jpeg");
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { A::imageContentParts({folder.missing("x.jpg")}); }).kind(),
              OpenAIItemIdentifierError::Kind::invalidImageData);
}

} // namespace
} // namespace quendral
