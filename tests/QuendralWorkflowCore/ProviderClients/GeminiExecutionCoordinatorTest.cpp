#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeGeminiProvider.h"
#include "support/ImageFixtures.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace G = GeminiExecutionCoordinator;
using Part = GeminiContentPart;
using test::thrownBy;

constexpr const char* apiKey = "AIzaSyTest-Key_0123456789";
constexpr const char* model = "gemini-3.1-pro-preview";

std::vector<Part> longPrefix(std::size_t characters = 3000) { return {Part::textPart(std::string(characters, 'r'))}; }

class GeminiExecutionCoordinatorTest : public ::testing::Test {
protected:
    G::Service service() { return {.apiBaseURL = fake.baseURL(), .cacheStore = &store}; }

    G::GenerateContentRequest generateRequest(std::string modelName = model) const
    {
        return {.apiKey = apiKey,
                .model = std::move(modelName),
                .parts = {Part::textPart("Identify this item.")},
                .temperature = 0.2};
    }
    LLMOperationResult<std::string> generate() { return G::generateContent(generateRequest(), service()); }

    G::MessageTextRequest messageRequest(std::vector<Part> prefix, std::optional<std::string> cacheKey) const
    {
        return {.apiKey = apiKey,
                .model = model,
                .userContent = {Part::textPart("Row 4: identify this item.")},
                .sharedCachedPrefix = std::move(prefix),
                .explicitCacheKey = std::move(cacheKey),
                .temperature = 0.2,
                .responseMIMEType = "application/json"};
    }
    LLMOperationResult<std::string> send(const G::MessageTextRequest& request)
    {
        return G::requestMessageText(request, service());
    }
    std::vector<Json> generateBodies() const { return fake.requestBodies("generateContent"); }

    test::FakeGeminiProvider fake;
    GeminiExplicitCachedContentStore store;
};

// ---------------------------------------------------------------------------
// Generate content

TEST_F(GeminiExecutionCoordinatorTest, GenerateContentRequestOnTheWire)
{
    fake.acceptOnlyKey(apiKey);
    fake.enqueue("generateContent",
                 fake.answer({"  Brass lamp  "},
                             {.promptTokenCount = 300, .candidatesTokenCount = 25, .thoughtsTokenCount = 40}));
    const auto result = generate();
    EXPECT_EQ(result.value, "Brass lamp");
    EXPECT_EQ(result.usage->outputTokens, 65);

    const RecordedRequest sent = fake.requests("generateContent").at(0);
    EXPECT_EQ(sent.path, "/v1beta/models/gemini-3.1-pro-preview:generateContent");
    EXPECT_EQ(sent.queryItems(), (std::vector<UrlQueryItem>{{"key", apiKey}}));
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("Authorization"), std::nullopt);
    EXPECT_EQ(parseJson(sent.body),
              Json::parse(R"({"contents":[{"role":"user","parts":[{"text":"Identify this item."}]}],
        "generationConfig":{"temperature":0.2}})"));

    // The model is one escaped segment; the method suffix stays literal.
    G::generateContent(generateRequest("models/gemini 3?x"), service());
    EXPECT_EQ(fake.requests("generateContent").at(1).path, "/v1beta/models/models%2Fgemini%203%3Fx:generateContent");

    G::generateContent(generateRequest("  GEMINI-3.6-FLASH "), service());
    EXPECT_EQ(generateBodies().at(2)["generationConfig"]["thinkingConfig"], Json::parse(R"({"thinkingLevel":"high"})"));
    EXPECT_EQ(G::resolvedThinkingConfiguration("gemini-3.1-pro-preview"), std::nullopt);
}

TEST_F(GeminiExecutionCoordinatorTest, AnswerTextJoinsCandidatesAndParts)
{
    fake.enqueue("generateContent", fake.answer({"A", "B"}));
    EXPECT_EQ(generate().value, "A\nB");

    fake.enqueue("generateContent", ScriptedResponse::json(R"({"candidates":[{"content":{"parts":[{"text":"first"},
        {"inlineData":{"mimeType":"image/png","data":"AA=="}},{"text":"second"}],"role":"model"}}]})"));
    const auto result = generate();
    EXPECT_EQ(result.value, "first\nsecond");
    EXPECT_EQ(result.usage, std::nullopt);
}

TEST_F(GeminiExecutionCoordinatorTest, EmptyAndBlockedAnswers)
{
    fake.enqueue("generateContent", fake.answer({" \n "}, {.promptTokenCount = 50, .candidatesTokenCount = 2}));
    const auto blank = thrownBy<LLMEmptyResponseError>([&] { generate(); });
    EXPECT_EQ(blank.details(), "Finish reason: STOP.");
    EXPECT_EQ(blank.usage()->inputTokens, 50);

    fake.enqueue("generateContent", ScriptedResponse::json(R"({"candidates":[
        {"content":{"parts":[]}},{"content":{"parts":[]},"finishReason":"  "},
        {"content":{"parts":[]},"finishReason":" MAX_TOKENS "}]})"));
    EXPECT_EQ(thrownBy<LLMEmptyResponseError>([&] { generate(); }).details(), "Finish reason: MAX_TOKENS.");

    fake.enqueue("generateContent", ScriptedResponse::json(R"({"usageMetadata":{"promptTokenCount":9}})"));
    const auto nothing = thrownBy<LLMEmptyResponseError>([&] { generate(); });
    EXPECT_EQ(nothing.details(), std::nullopt);
    EXPECT_EQ(nothing.usage()->inputTokens, 9);

    fake.enqueue("generateContent", fake.blockedPrompt("   ", std::nullopt));
    EXPECT_THROW(generate(), LLMEmptyResponseError) << "a blank block reason is no block";

    fake.enqueue("generateContent", fake.blockedPrompt("PROHIBITED_CONTENT", "  Contains weapons. "));
    const auto blocked = thrownBy<OpenAIItemIdentifierError>([&] { generate(); });
    EXPECT_EQ(blocked.statusCode(), 200);
    EXPECT_EQ(blocked.message(), "Gemini blocked the request (PROHIBITED_CONTENT): Contains weapons.");

    fake.enqueue("generateContent", fake.blockedPrompt(" SAFETY ", std::nullopt));
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { generate(); }).message(),
              "Gemini blocked the request:  SAFETY .");
}

TEST_F(GeminiExecutionCoordinatorTest, RefusedAnswersNeverShowTheKey)
{
    fake.enqueue(
        "generateContent",
        ScriptedResponse::json(R"({"error":{"code":400,"message":"  Invalid value at 'generation_config.temperature'. ",
                     "status":"INVALID_ARGUMENT"}})",
                               400)
            .withHeader("Retry-After", "3"));
    const auto invalid = thrownBy<OpenAIItemIdentifierError>([&] { generate(); });
    EXPECT_EQ(invalid.statusCode(), 400);
    EXPECT_EQ(invalid.message(), "Invalid value at 'generation_config.temperature'. Retry-After: 3s.");

    fake.enqueue("generateContent", ScriptedResponse::text("Internal error encountered.", 500));
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { generate(); }).message(), "Internal error encountered.");

    ScriptedResponse binary = ScriptedResponse::status(503);
    binary.body = std::string("\xc3\x28\xa0\xa1", 4);
    fake.enqueue("generateContent", binary);
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { generate(); }).message(), "Unknown error");

    fake.enqueue("generateContent", fake.rateLimited(20));
    const auto limited = thrownBy<OpenAIItemIdentifierError>([&] { generate(); });
    EXPECT_EQ(limited.statusCode(), 429);
    EXPECT_TRUE(text::endsWith(limited.message(), "Retry-After: 20s."));

    // A front end that echoes the whole address, key included.
    const std::string echoed = "<html><body>The requested URL /v1beta/models/x:generateContent?key=" +
                               std::string(apiKey) + " was not found on this server.</body></html>";
    fake.enqueue("generateContent", ScriptedResponse::text(echoed, 404));
    const auto notFound = thrownBy<OpenAIItemIdentifierError>([&] { generate(); });
    EXPECT_EQ(notFound.message().find(apiKey), std::string::npos);
    EXPECT_NE(notFound.message().find("key=[redacted]"), std::string::npos);
    EXPECT_EQ(std::string(notFound.what()).find(apiKey), std::string::npos);

    fake.acceptOnlyKey("AIzaSyOtherKey");
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { generate(); }).message(),
              "API key not valid. Please pass a valid API key.");
    EXPECT_EQ(G::geminiErrorMessage({'{', '}'}), "{}");
}

// ---------------------------------------------------------------------------
// Explicit caches

TEST_F(GeminiExecutionCoordinatorTest, CacheKeys)
{
    const std::vector<Part> prefix = {Part::textPart("Rules"), Part::imagePart("image/png", LLMPayloadText("AAAA"))};
    const auto key = G::explicitCacheKey(" gemini-3.1-pro-preview ", prefix);
    ASSERT_TRUE(key);
    EXPECT_TRUE(text::startsWith(*key, "gemini:models/gemini-3.1-pro-preview:")) << *key;
    EXPECT_EQ(key->size(), std::string("gemini:models/gemini-3.1-pro-preview:").size() + 16);
    EXPECT_EQ(G::explicitCacheKey("models/gemini-3.1-pro-preview", prefix), key);
    EXPECT_NE(G::explicitCacheKey(model, {Part::textPart("Rules!"), prefix[1]}), key);
    EXPECT_NE(G::explicitCacheKey(model, {prefix[0], Part::imagePart("image/png", LLMPayloadText("AAAB"))}), key);
    EXPECT_EQ(G::explicitCacheKey(model, {}), std::nullopt);
}

TEST_F(GeminiExecutionCoordinatorTest, CacheCreationRecordsItsOutcome)
{
    const auto name = G::createCachedContent({.apiKey = apiKey,
                                              .model = " gemini-3.1-pro-preview ",
                                              .sharedCachedPrefix = longPrefix(10),
                                              .explicitCacheKey = "k"},
                                             service());
    EXPECT_EQ(name, "cachedContents/fake1");
    EXPECT_EQ(store.readyEntry("k")->name, "cachedContents/fake1");
    const RecordedRequest sent = fake.requests("cachedContents").at(0);
    EXPECT_EQ(sent.queryValue("key"), apiKey);
    EXPECT_EQ(parseJson(sent.body), Json::parse(R"({"model":"models/gemini-3.1-pro-preview","ttl":"300s",
        "contents":[{"role":"user","parts":[{"text":"rrrrrrrrrr"}]}]})"));

    for (ScriptedResponse failure : {fake.rateLimited(5), ScriptedResponse::dropped(), ScriptedResponse::json("{}")}) {
        store.invalidate("k");
        fake.enqueue("cachedContents", std::move(failure));
        EXPECT_EQ(G::createCachedContent(
                      {.apiKey = apiKey, .model = model, .sharedCachedPrefix = longPrefix(10), .explicitCacheKey = "k"},
                      service()),
                  std::nullopt);
        EXPECT_EQ(store.readyEntry("k"), std::nullopt);
        EXPECT_TRUE(store.unavailableUntil("k").has_value());
    }
}

TEST_F(GeminiExecutionCoordinatorTest, ShortOrKeylessPrefixesTravelInline)
{
    const std::vector<Part> prefix = {Part::textPart("  \n"), Part::textPart(std::string(2999, 'r'))};
    send(messageRequest(prefix, "gemini:k"));
    send(messageRequest(longPrefix(), std::nullopt));
    send(messageRequest({Part::textPart(" "), Part::textPart("\n")}, "gemini:k"));

    EXPECT_EQ(fake.requestCount("cachedContents"), 0u);
    EXPECT_EQ(store.readyEntry("gemini:k"), std::nullopt);
    EXPECT_EQ(store.unavailableUntil("gemini:k"), std::nullopt);
    const auto bodies = generateBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Blank parts are dropped; a kept part is sent untrimmed, before the row's own text.
    EXPECT_EQ(bodies[0]["contents"][0]["parts"],
              Json::parse(R"([{"text":")" + std::string(2999, 'r') + R"("},{"text":"Row 4: identify this item."}])"));
    EXPECT_EQ(bodies[1]["contents"][0]["parts"].size(), 2u);
    EXPECT_EQ(bodies[2]["contents"][0]["parts"], Json::parse(R"([{"text":"Row 4: identify this item."}])"));
    for (const auto& body : bodies) EXPECT_FALSE(body.contains("cachedContent"));
    EXPECT_EQ(bodies[0]["generationConfig"]["response_mime_type"], "application/json");
}

TEST_F(GeminiExecutionCoordinatorTest, LongPrefixesGoThroughTheExplicitCache)
{
    const auto key = G::explicitCacheKey(model, longPrefix());
    EXPECT_EQ(send(messageRequest(longPrefix(), *key)).value, "OK");
    EXPECT_EQ(send(messageRequest(longPrefix(), *key)).value, "OK");

    EXPECT_EQ(fake.requestCount("cachedContents"), 1u);
    for (const auto& body : generateBodies()) {
        EXPECT_EQ(body["cachedContent"], "cachedContents/fake1");
        EXPECT_EQ(body["contents"][0]["parts"], Json::parse(R"([{"text":"Row 4: identify this item."}])"));
    }
}

TEST_F(GeminiExecutionCoordinatorTest, ARejectedCacheIsForgottenAndTheRequestSentInline)
{
    const std::string key = "gemini:models/x:0000000000000000";
    send(messageRequest(longPrefix(), key));
    fake.dropCachedContents();
    EXPECT_EQ(send(messageRequest(longPrefix(), key)).value, "OK");
    auto bodies = generateBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[1]["cachedContent"], "cachedContents/fake1");
    EXPECT_FALSE(bodies[2].contains("cachedContent"));
    EXPECT_EQ(bodies[2]["contents"][0]["parts"].size(), 2u);
    EXPECT_EQ(store.readyEntry(key), std::nullopt);

    // The next call creates a fresh cache.
    send(messageRequest(longPrefix(), key));
    EXPECT_EQ(fake.createdCacheNames(), (std::vector<std::string>{"cachedContents/fake1", "cachedContents/fake2"}));
    EXPECT_EQ(generateBodies().back()["cachedContent"], "cachedContents/fake2");

    // Rate limits and server errors are no cache problem: not re-sent inline.
    for (ScriptedResponse failure : {fake.rateLimited(4), ScriptedResponse::text("busy", 500)}) {
        const std::size_t before = fake.requestCount("generateContent");
        fake.enqueue("generateContent", std::move(failure));
        EXPECT_THROW(send(messageRequest(longPrefix(), key)), OpenAIItemIdentifierError);
        EXPECT_EQ(fake.requestCount("generateContent"), before + 1);
        EXPECT_EQ(store.readyEntry(key)->name, "cachedContents/fake2");
    }
    // Without a cache a 400 is final too.
    const std::size_t before = fake.requestCount("generateContent");
    fake.enqueue("generateContent", fake.invalidKey());
    EXPECT_THROW(send(messageRequest(longPrefix(10), key)), OpenAIItemIdentifierError);
    EXPECT_EQ(fake.requestCount("generateContent"), before + 1);

    EXPECT_TRUE(G::shouldRetryWithoutExplicitCache(OpenAIItemIdentifierError::requestFailed(410, "gone")));
    EXPECT_FALSE(G::shouldRetryWithoutExplicitCache(OpenAIItemIdentifierError::requestFailed(200, "blocked")));
    EXPECT_FALSE(G::shouldRetryWithoutExplicitCache(OpenAIItemIdentifierError::invalidResponse("404")));
}

TEST_F(GeminiExecutionCoordinatorTest, RowsRunningAtOnceShareOneCacheCreation)
{
    fake.delayCacheCreation(150ms);
    const auto key = G::explicitCacheKey(model, longPrefix(5000));
    std::vector<std::future<LLMOperationResult<std::string>>> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(std::async(std::launch::async, [&] { return send(messageRequest(longPrefix(5000), key)); }));
    }
    for (auto& row : rows) EXPECT_EQ(row.get().value, "OK");
    EXPECT_EQ(fake.requestCount("cachedContents"), 1u);
    const auto bodies = generateBodies();
    ASSERT_EQ(bodies.size(), 6u);
    for (const auto& body : bodies) EXPECT_EQ(body["cachedContent"], "cachedContents/fake1");
}

TEST_F(GeminiExecutionCoordinatorTest, AFailedCacheCreationOnlyMakesThePrefixTravelInline)
{
    fake.enqueue("cachedContents", test::htmlErrorPage(502));
    const auto key = G::explicitCacheKey(model, longPrefix());
    EXPECT_EQ(send(messageRequest(longPrefix(), key)).value, "OK");
    EXPECT_EQ(send(messageRequest(longPrefix(), key)).value, "OK");
    EXPECT_EQ(fake.requestCount("cachedContents"), 1u) << "the key is left alone after the failure";
    for (const auto& body : generateBodies()) EXPECT_FALSE(body.contains("cachedContent"));
}

// ---------------------------------------------------------------------------
// Empty answers and re-asks

TEST_F(GeminiExecutionCoordinatorTest, AnEmptyAnswerIsSentOnceMore)
{
    fake.enqueue("generateContent",
                 fake.emptyAnswer("MAX_TOKENS",
                                  {.promptTokenCount = 300, .candidatesTokenCount = 0, .thoughtsTokenCount = 8000}));
    fake.enqueue("generateContent",
                 fake.answer({"{\"title\":\"Lamp\"}"}, {.promptTokenCount = 300, .candidatesTokenCount = 20}));
    const auto result = send(messageRequest({}, std::nullopt));
    EXPECT_EQ(result.value, "{\"title\":\"Lamp\"}");
    EXPECT_EQ(result.usage->inputTokens, 600);
    EXPECT_EQ(result.usage->outputTokens, 8020);

    fake.enqueue("generateContent",
                 fake.emptyAnswer("MAX_TOKENS", {.promptTokenCount = 10, .candidatesTokenCount = 0}));
    fake.enqueue("generateContent",
                 ScriptedResponse::json(R"({"candidates":[],"usageMetadata":{"promptTokenCount":10}})"));
    const auto twice = thrownBy<LLMEmptyResponseError>([&] { send(messageRequest({}, std::nullopt)); });
    EXPECT_EQ(twice.attemptCount(), 2);
    EXPECT_EQ(twice.details(), "Finish reason: MAX_TOKENS.") << "the first details when the second has none";
    EXPECT_EQ(twice.usage()->inputTokens, 20);
}

TEST_F(GeminiExecutionCoordinatorTest, ARejectedAnswerIsAskedOnceMore)
{
    G::MessageTextRequest request = messageRequest({}, std::nullopt);
    request.validationError = [](const std::string& answer) -> std::optional<std::string> {
        if (answer.front() == '{') return std::nullopt;
        return "Return a JSON object.";
    };
    fake.enqueue("generateContent", fake.answer({"lamp"}));
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { send(request); }).message(), "Return a JSON object.");
    EXPECT_EQ(fake.requestCount("generateContent"), 1u);

    request.retryInstruction = "Reply with JSON only.";
    fake.enqueue("generateContent", fake.answer({"lamp"}, {.promptTokenCount = 100, .candidatesTokenCount = 5}));
    fake.enqueue("generateContent", fake.answer({"{}"}, {.promptTokenCount = 120, .candidatesTokenCount = 2}));
    const auto result = send(request);
    EXPECT_EQ(result.value, "{}");
    EXPECT_EQ(result.usage->inputTokens, 220);
    EXPECT_EQ(generateBodies().back()["contents"][0]["parts"], Json::parse(R"([{"text":"Row 4: identify this item."},
                  {"text":"Your previous response was invalid: Return a JSON object.\nReply with JSON only."}])"));
}

// ---------------------------------------------------------------------------
// Key test

TEST_F(GeminiExecutionCoordinatorTest, KeyTestCountsTheModels)
{
    fake.acceptOnlyKey(apiKey);
    EXPECT_EQ(G::testAPIKey(std::string("  ") + apiKey + " ", service()), "Key works. Accessible models: 3.");
    const RecordedRequest sent = fake.requests("models").at(0);
    EXPECT_EQ(sent.queryItems(), (std::vector<UrlQueryItem>{{"key", apiKey}}));

    fake.enqueue("models", fake.modelList({}));
    EXPECT_EQ(G::testAPIKey(apiKey, service()), "Key works. Accessible models: 0.");
    fake.enqueue("models", ScriptedResponse::json(R"({"nextPageToken":"x"})"));
    EXPECT_EQ(G::testAPIKey(apiKey, service()), "Key works.");
    fake.enqueue("models", ScriptedResponse::text("not json"));
    EXPECT_EQ(G::testAPIKey(apiKey, service()), "Key works.");

    const std::size_t sentSoFar = fake.requestCount();
    EXPECT_EQ(thrownBy<OpenAIItemIdentifierError>([&] { G::testAPIKey(" \t", service()); }).kind(),
              OpenAIItemIdentifierError::Kind::missingAPIKey);
    EXPECT_EQ(fake.requestCount(), sentSoFar);

    const auto refused = thrownBy<OpenAIItemIdentifierError>([&] { G::testAPIKey("AIzaSyWrongKey", service()); });
    EXPECT_EQ(refused.statusCode(), 400);
    EXPECT_EQ(refused.message(), "API key not valid. Please pass a valid API key.");
}

// ---------------------------------------------------------------------------
// Photos

TEST_F(GeminiExecutionCoordinatorTest, PhotosBecomeInlineImageParts)
{
    test::TemporaryPhotoFolder folder;
    const Bytes fits = test::flatJpeg(2048, 1536);
    const Bytes heic = test::heicFixture();
    const auto parts = G::imageContentParts({folder.write("FRONT.JPG", fits),
                                             folder.write("wide.jpg", test::flatJpeg(2049, 100)),
                                             folder.write("tag.heic", heic)});
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], Part::imagePart("image/jpeg", LLMPayloadText(crypto::base64Encode(fits))));
    EXPECT_EQ(parts[1].inline_data->mime_type, "image/jpeg");
    EXPECT_EQ(images::pixelSize(*crypto::base64Decode(parts[1].inline_data->data.str()))->width, 2048);
    EXPECT_EQ(parts[2], Part::imagePart("image/heic", LLMPayloadText(crypto::base64Encode(heic))));

    const Url empty = folder.write("empty.png", {});
    const auto error = thrownBy<OpenAIItemIdentifierError>([&] {
        G::imageContentParts({folder.write("ok.png", images::encodePng(test::photoImage(8, 8))), empty});
    });
    EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData);
    EXPECT_EQ(error.imageURL(), empty);
}

TEST_F(GeminiExecutionCoordinatorTest, PhotosInFormatsGeminiRefusesGoAsJpeg)
{
    // Gemini takes JPEG, PNG, WebP, HEIC and HEIF only.
    test::TemporaryPhotoFolder folder;
    const auto parts = G::imageContentParts({folder.write("scan.bmp", test::makeBmp(test::photoImage(24, 16))),
                                             folder.write("tag.heic", test::heicFixture())});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].inline_data->mime_type, "image/jpeg");
    const auto jpeg = crypto::base64Decode(parts[0].inline_data->data.str());
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(images::containerType(*jpeg), ImageContainerType::jpeg);
    EXPECT_EQ(parts[1].inline_data->mime_type, "image/heic");
}

TEST_F(GeminiExecutionCoordinatorTest, MediaResolutionFollowsTheLargePhotos)
{
    test::TemporaryPhotoFolder folder;
    const Url large = folder.write("large.jpg", test::flatJpeg(1500, 1400)); // 2.1 megapixels
    const Url longSide = folder.write("long.jpg", test::flatJpeg(2001, 10));
    const Url edge = folder.write("edge.jpg", test::flatJpeg(2000, 1000)); // side 2000, exactly 2.0 megapixels
    const Url small = folder.write("small.jpg", test::flatJpeg(100, 100));
    const Url unreadable = folder.write("notes.jpg", {'x'});
    const auto photos = [](std::vector<std::pair<Url, int>> groups) {
        std::vector<Url> urls;
        for (const auto& [url, count] : groups) urls.insert(urls.end(), count, url);
        return urls;
    };
    const auto identify = VisionRequestIntent::identifyItem;
    EXPECT_EQ(G::mediaResolution(photos({{large, 7}}), identify), GeminiMediaResolution::high);
    EXPECT_EQ(G::mediaResolution(photos({{large, 2}, {longSide, 2}, {small, 4}}), identify),
              GeminiMediaResolution::medium);
    EXPECT_EQ(G::mediaResolution(photos({{large, 4}, {unreadable, 5}}), identify), GeminiMediaResolution::medium);
    EXPECT_EQ(G::mediaResolution(photos({{large, 4}, {small, 6}}), identify), GeminiMediaResolution::high);
    EXPECT_EQ(G::mediaResolution(photos({{edge, 8}}), identify), GeminiMediaResolution::high);
    EXPECT_EQ(G::mediaResolution(photos({{large, 12}}), VisionRequestIntent::fieldValueExtraction),
              GeminiMediaResolution::high);
}

} // namespace
} // namespace quendral
