#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

const char* const visionIdentificationAnswer =
    R"({"item_name": "Brass Desk Lamp", "ebay_search_term": "brass desk lamp",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "Vintage Brass Desk Lamp",
  "fallback_shipping_included_price": "45.00", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low", "confidence": "high",
  "notes": "One lamp."})";

const char* const visionFastIdentificationAnswer = R"({"item_name": "Brass Desk Lamp",
  "ebay_search_term": "brass desk lamp", "ebay_catalog_search_term": "", "ebay_title_suggestion": "Brass Desk Lamp",
  "fallback_shipping_included_price": "45.00", "identifier_type": "", "identifier_value": "", "upc": "",
  "product_variant": "standard", "visible_measurement": "", "measurement_confidence": "", "confidence": "high",
  "notes": "One lamp.", "estimated_price_low": "30", "estimated_price_high": "50", "pricing_condition": "used"})";

ResolvedLLMConfiguration visionConfiguration(LLMProvider provider, std::string apiKey, std::string model,
                                             std::optional<FastIdentificationMode> mode = std::nullopt)
{
    ResolvedLLMConfiguration configuration;
    configuration.provider = provider;
    configuration.apiKey = std::move(apiKey);
    configuration.apiModelName = std::move(model);
    configuration.fastIdentificationMode = mode;
    return configuration;
}

struct VisionHarness {
    std::vector<std::string> retryLines;
    std::vector<double> waits;
    LiveRunVisionModel::RetryLogger retryLogger = [this](const std::string& line) { retryLines.push_back(line); };

    LiveRunVisionModel model(const test::FakeAIProviderServer& fake, CancellationToken cancellation = {})
    {
        return LiveRunVisionModel(
            {.apiBaseURL = [origin = fake.baseURL()](LLMProvider) { return origin; },
             .cancellation = cancellation,
             .sleep = [this](std::chrono::duration<double> wait) { waits.push_back(wait.count()); }});
    }
};

TEST(LiveRunVisionModelTest, AServiceFailureIsRetriedWithOneLinePerRetryAndTheLastAttemptsUsage)
{
    test::FakeOpenAICompatibleProvider openAI;
    const auto unavailable = ScriptedResponse::json(R"({"error":{"message":"Try again later.","type":"server_error"}})",
                                                    503);
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat",
                   openAI.completion(visionIdentificationAnswer, {.promptTokens = 700, .completionTokens = 90}));
    VisionHarness h;
    auto vision = h.model(openAI);

    const auto answer = vision.identifyItem(visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2"), {},
                                            h.retryLogger);

    EXPECT_EQ(answer.value, visionIdentificationAnswer);
    ASSERT_TRUE(answer.usage.has_value());
    EXPECT_EQ(answer.usage->inputTokens, 700);
    EXPECT_EQ(h.retryLines,
              (std::vector<std::string>{"AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 2 of 3 in "
                                        "4s. Provider returned HTTP 503.",
                                        "AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 3 of 3 in "
                                        "8s. Provider returned HTTP 503."}));
    EXPECT_EQ(h.waits, (std::vector<double>{4, 8}));
    EXPECT_EQ(openAI.requestCount("chat"), 3u);
}

// Anthropic and Google check the key themselves, before anything is built:
// a blank key is no temporary failure, so nothing is sent and nothing retried.
TEST(LiveRunVisionModelTest, ABlankKeyFailsAtOnceOnTheAnthropicAndGooglePaths)
{
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    const std::vector<std::pair<LLMProvider, const test::FakeAIProviderServer*>> providers = {
        {LLMProvider::anthropic, &anthropic}, {LLMProvider::google, &gemini}};
    for (const auto& [provider, fake] : providers) {
        SCOPED_TRACE(rawValue(provider));
        VisionHarness h;
        auto vision = h.model(*fake);
        const auto configuration = visionConfiguration(provider, "  \n", "model");
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      vision.identifyItem(configuration, {}, h.retryLogger);
                  }).kind(),
                  OpenAIItemIdentifierError::Kind::missingAPIKey);
        // The key comes first even when there is nothing to fill.
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      vision.inferEbayCategoryFieldValues(configuration, {}, h.retryLogger);
                  }).kind(),
                  OpenAIItemIdentifierError::Kind::missingAPIKey);
        EXPECT_TRUE(h.retryLines.empty());
        EXPECT_EQ(fake->requestCount(), 0u);
    }
}

TEST(LiveRunVisionModelTest, OnlyFastIDFollowsTheEconomyModeOnTheChatPath)
{
    test::FakeOpenAICompatibleProvider openAI;
    openAI.enqueue("chat", openAI.completion(visionFastIdentificationAnswer));
    openAI.enqueue("chat", openAI.completion(visionIdentificationAnswer));
    VisionHarness h;
    auto vision = h.model(openAI);
    const auto economy = visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2",
                                             FastIdentificationMode::economy);

    const auto fast = vision.fastIdentifyItem(economy, {.rowNote = "Brass."}, {});
    vision.identifyItem(economy, {.rowNote = "Brass."}, {});

    EXPECT_EQ(fast.value.suggestions.itemName, "Brass Desk Lamp");
    EXPECT_EQ(fast.value.rawResponseText, visionFastIdentificationAnswer);
    const auto bodies = openAI.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].value("reasoning_effort", ""), "xhigh");
    EXPECT_FALSE(bodies[1].contains("reasoning_effort"));
}

// The identification prompt's shared part is marked for Anthropic's cache
// beside its system prompt; Gemini gets no system prompt at all.
TEST(LiveRunVisionModelTest, ProviderRequestsCarryTheirOwnPromptShape)
{
    test::FakeAnthropicProvider anthropic;
    anthropic.enqueue("messages", anthropic.message({visionIdentificationAnswer}));
    test::FakeGeminiProvider gemini;
    gemini.enqueue("generateContent", gemini.answer({visionIdentificationAnswer}));
    VisionHarness h;
    const RunVisionModel::ItemIdentification item{.runTypeName = "General", .rowNote = "A brass lamp."};

    auto claude = h.model(anthropic);
    EXPECT_EQ(
        claude.identifyItem(visionConfiguration(LLMProvider::anthropic, " sk-ant ", "claude-sonnet-4-5"), item, {})
            .value,
        visionIdentificationAnswer);
    const auto message = anthropic.requestBodies("messages").at(0);
    EXPECT_FALSE(message.value("system", "").empty());
    const auto& content = message.at("messages").at(0).at("content");
    ASSERT_GE(content.size(), 2u);
    EXPECT_EQ(content.at(0).at("cache_control").at("type"), "ephemeral");
    EXPECT_NE(content.at(1).value("text", "").find("A brass lamp."), std::string::npos);
    EXPECT_EQ(anthropic.requests("messages").at(0).header("x-api-key"), "sk-ant");

    auto flash = h.model(gemini);
    EXPECT_EQ(flash.identifyItem(visionConfiguration(LLMProvider::google, "g-key", "gemini-2.5-flash"), item, {}).value,
              visionIdentificationAnswer);
    const auto generated = gemini.requestBodies("generateContent").at(0);
    EXPECT_FALSE(generated.contains("systemInstruction"));
    EXPECT_FALSE(generated.contains("system_instruction"));
}

// The field names are cleaned once and the one list reaches the parser: a
// repeated name is asked once, a name never asked is dropped from the answer,
// and a list that cleans to nothing asks nothing.
TEST(LiveRunVisionModelTest, FieldValuesAskForTheCleanedNamesOnly)
{
    test::FakeAnthropicProvider anthropic;
    anthropic.enqueue("messages",
                      anthropic.message({R"({"field_values": {"Brand": "Acme", "Color": "Brass", "Size": "L"}})"}));
    VisionHarness h;
    auto vision = h.model(anthropic);
    const auto configuration = visionConfiguration(LLMProvider::anthropic, "sk-ant", "claude-sonnet-4-5");

    const auto values = vision.inferEbayCategoryFieldValues(configuration,
                                                            {.targetFieldNames = {"Color", "Brand", " Color"}}, {});
    EXPECT_EQ(values.value, (std::map<std::string, std::string>{{"Brand", "Acme"}, {"Color", "Brass"}}));

    const auto nothing = vision.inferEbayCategoryFieldValues(configuration, {.targetFieldNames = {" ", ""}}, {});
    EXPECT_TRUE(nothing.value.empty());
    EXPECT_FALSE(nothing.usage.has_value());
    EXPECT_EQ(anthropic.requestCount("messages"), 1u);
}

TEST(LiveRunVisionModelTest, AStoppedOperationSendsNothingAndIsNotRetried)
{
    test::FakeOpenAICompatibleProvider openAI;
    CancellationToken stopped;
    stopped.cancel();
    VisionHarness h;
    auto vision = h.model(openAI, stopped);

    EXPECT_THROW(vision.identifyItem(visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2"), {}, h.retryLogger),
                 CancellationError);
    EXPECT_TRUE(h.retryLines.empty());
    EXPECT_EQ(openAI.requestCount("chat"), 0u);
}

} // namespace
} // namespace quendral
