#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using test::thrownBy;
namespace T = LLMProviderTransport;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(LLMProviderTransportTest, BaseAddressesAreTheBuildSettings)
{
    EXPECT_EQ(llmProviderAPIBaseURL(LLMProvider::openAI).string(), "https://api.openai.com");
    EXPECT_EQ(llmProviderAPIBaseURL(LLMProvider::moonshot).string(), "https://api.moonshot.ai");
    EXPECT_EQ(llmProviderAPIBaseURL(LLMProvider::anthropic).string(), "https://api.anthropic.com");
    EXPECT_EQ(llmProviderAPIBaseURL(LLMProvider::google).string(), "https://generativelanguage.googleapis.com");
}

TEST(LLMProviderTransportTest, BodyWriterSplicesPayloadsIntoCompactJson)
{
    const LLMPayloadText base64("QUJDRA==");
    const LLMPayloadText awkward("line\nwith \"quotes\" \\ and é");
    LLMRequestBodyWriter writer;
    const Json skeleton = {
        {"model", "m"},
        {"parts", Json::array({writer.placeholder(base64), writer.placeholder(awkward), writer.placeholder(base64)})},
        // Text that merely looks like a placeholder stays as it is.
        {"prompt", "@@payload-0000000000000000-0@@"}};
    const std::vector<std::uint8_t> body = writer.encode(skeleton);
    const std::string text(body.begin(), body.end());

    const Json expected = {{"model", "m"},
                           {"parts", Json::array({base64.str(), awkward.str(), base64.str()})},
                           {"prompt", "@@payload-0000000000000000-0@@"}};
    EXPECT_EQ(parseJson(text), expected);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact, and the payload's line break escaped";
    EXPECT_EQ(body.capacity(), body.size()) << "written into a body of the exact size";
}

TEST(LLMProviderTransportTest, EveryCharacterThatNeedsEscapingIsFoundWhereverItStands)
{
    // Payloads are judged eight bytes at a time; each awkward character is
    // tried at every position of the words and of the tail.
    for (const std::string awkward : {"\"", "\\", "\n", "\x1f", "\x7f", "\xc3\xa9"}) {
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(20, 'Q');
            text.replace(at, 1, awkward);
            const LLMPayloadText payload(text);
            LLMRequestBodyWriter writer;
            const Json skeleton = {{"data", writer.placeholder(payload)}};
            const auto body = writer.encode(skeleton);
            const auto parsed = tryParseJson(std::string(body.begin(), body.end()));
            ASSERT_TRUE(parsed) << "at " << at;
            EXPECT_EQ((*parsed)["data"], text) << "at " << at;
        }
    }
}

TEST(LLMProviderTransportTest, PayloadCopiesShareTheirText)
{
    const LLMPayloadText original(std::string(1000, 'A'));
    const LLMPayloadText copy = original; // NOLINT: the copy is the point
    EXPECT_EQ(&copy.str(), &original.str());
    EXPECT_EQ(copy, LLMPayloadText(std::string(1000, 'A')));
    EXPECT_NE(copy, LLMPayloadText("B"));
    EXPECT_TRUE(LLMPayloadText().empty());
}

TEST(LLMProviderTransportTest, Base64PayloadsAreWrittenStraightFromTheirBytes)
{
    const LLMPayloadText photo = LLMPayloadText::base64(bytesOf("abcd"), "data:image/png;base64,");
    EXPECT_TRUE(photo.isBase64());
    EXPECT_EQ(photo.size(), std::string("data:image/png;base64,YWJjZA==").size());
    EXPECT_EQ(photo, LLMPayloadText("data:image/png;base64,YWJjZA=="));
    EXPECT_EQ(photo.str(), "data:image/png;base64,YWJjZA==");
    EXPECT_EQ(LLMPayloadText::base64({}), LLMPayloadText());

    LLMRequestBodyWriter writer;
    const Json skeleton = {{"url", writer.placeholder(photo)},
                           {"data", writer.placeholder(LLMPayloadText::base64(bytesOf("xyz")))}};
    const auto body = writer.encode(skeleton);
    EXPECT_EQ(std::string(body.begin(), body.end()), R"({"data":"eHl6","url":"data:image/png;base64,YWJjZA=="})");

    // A prefix that JSON must escape turns the payload into plain text.
    const LLMPayloadText quoted = LLMPayloadText::base64(bytesOf("abcd"), "say \"hi\" ");
    EXPECT_FALSE(quoted.isBase64());
    LLMRequestBodyWriter quotedWriter;
    const Json quotedSkeleton = {{"t", quotedWriter.placeholder(quoted)}};
    const auto quotedBody = quotedWriter.encode(quotedSkeleton);
    EXPECT_EQ(parseJson(std::string(quotedBody.begin(), quotedBody.end()))["t"], "say \"hi\" YWJjZA==");
}

TEST(LLMProviderTransportTest, ErrorMessageOfARefusedAnswer)
{
    EXPECT_EQ(T::errorMessage(bytesOf(R"({"error":{"message":"Invalid key","type":"auth"}})")), "Invalid key");
    EXPECT_EQ(T::errorMessage(bytesOf("<html>502 Bad Gateway</html>")), "<html>502 Bad Gateway</html>");
    // JSON that is not the error body, or whose message is missing: the text itself.
    EXPECT_EQ(T::errorMessage(bytesOf(R"({"error":"busy"})")), R"({"error":"busy"})");
    EXPECT_EQ(T::errorMessage(bytesOf(R"({"error":{"code":500}})")), R"({"error":{"code":500}})");
    EXPECT_EQ(T::errorMessage(bytesOf("\xff\xfe\x00garbage")), "Unknown error");
    EXPECT_EQ(T::errorMessage({}), "");
}

TEST(LLMProviderTransportTest, FailedAnswersBecomeTheSharedError)
{
    HttpResponse none;
    const auto noAnswer = thrownBy<OpenAIItemIdentifierError>([&] { T::throwUnlessSuccess(none, "secret-key"); });
    EXPECT_EQ(noAnswer.statusCode(), -1);
    EXPECT_EQ(noAnswer.message(), "No HTTP response");

    HttpResponse limited{
        429, {{"Retry-After", "7"}}, bytesOf(R"({"error":{"message":" Slow down for sk-secret-123 "}})")};
    const auto rate = thrownBy<OpenAIItemIdentifierError>([&] { T::throwUnlessSuccess(limited, "sk-secret-123"); });
    EXPECT_EQ(rate.statusCode(), 429);
    EXPECT_EQ(rate.message(), "Slow down for [redacted] Retry-After: 7s.");

    for (int status : {200, 204, 299}) EXPECT_NO_THROW(T::throwUnlessSuccess({status, {}, {}}, "k"));
}

TEST(LLMProviderTransportTest, AFailedAnswerKeepsTheProvidersCodeAndType)
{
    const HttpResponse quota{
        429,
        {},
        bytesOf(R"({"error":{"message":"You exceeded your current quota.","type":"insufficient_quota",)"
                R"("param":null,"code":"insufficient_quota"}})")};
    const auto openAI = thrownBy<OpenAIItemIdentifierError>([&] { T::throwUnlessSuccess(quota, "sk-secret-123"); });
    EXPECT_EQ(openAI.description(), "API request failed (429): You exceeded your current quota.");
    EXPECT_EQ(openAI.providerError(), (AIProviderErrorKind{"insufficient_quota", "insufficient_quota"}));

    // Anthropic names a type, Gemini a status and a numeric code (its HTTP status).
    EXPECT_EQ(T::errorKind(bytesOf(R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})")),
              (AIProviderErrorKind{"", "overloaded_error"}));
    EXPECT_EQ(T::errorKind(bytesOf(R"({"error":{"code":429,"message":"m","status":"RESOURCE_EXHAUSTED"}})")),
              (AIProviderErrorKind{"", "RESOURCE_EXHAUSTED"}));
    EXPECT_EQ(T::errorKind(bytesOf("<html>502</html>")), AIProviderErrorKind{});
}

// A provider's explanation is quoted as far as the eBay side quotes an
// answer, so a 20 MB message never becomes a 20 MB error text or log line.
TEST(LLMProviderTransportTest, AnEndlessExplanationIsCut)
{
    const std::string endless(20'000'000, 'x');
    const HttpResponse failed{500, {{"Retry-After", "3"}}, bytesOf(R"({"error":{"message":")" + endless + R"("}})")};
    const auto error = thrownBy<OpenAIItemIdentifierError>([&] { T::throwUnlessSuccess(failed, "sk-secret-123"); });
    EXPECT_EQ(error.message(), std::string(2000, 'x') + "... Retry-After: 3s.");

    // The key goes first, so the cut never leaves a piece of it behind.
    const std::string key = "sk-secret-0123456789";
    const HttpResponse echoed{400, {}, bytesOf(std::string(1990, 'y') + key)};
    const auto quoted = thrownBy<OpenAIItemIdentifierError>([&] { T::throwUnlessSuccess(echoed, key); });
    EXPECT_EQ(quoted.message(), std::string(1990, 'y') + "[redacted]");
    EXPECT_EQ(quoted.message().find("sk-secret"), std::string::npos);
}

TEST(LLMProviderTransportTest, SecretsAreTakenOutOfMessages)
{
    EXPECT_EQ(T::redactingSecret("key AIza+x/y= and AIza%2Bx%2Fy%3D", "AIza+x/y="), "key [redacted] and [redacted]");
    // A key too short to be a real one would garble the message.
    EXPECT_EQ(T::redactingSecret("a bad key", "a"), "a bad key");

    class FailingClient : public HttpClient {
    public:
        HttpResponse send(const HttpRequest& request, const CancellationToken*) override
        {
            throw HttpError(HttpErrorKind::cannotConnectToHost, "Could not reach " + request.url);
        }
    };
    HttpRequest request;
    request.url = "https://example.invalid/v1?key=AIzaSecret";
    const auto error = thrownBy<HttpError>(
        [&] { T::send({.httpClient = std::make_shared<FailingClient>()}, request, "AIzaSecret"); });
    EXPECT_EQ(error.kind(), HttpErrorKind::cannotConnectToHost);
    EXPECT_EQ(std::string(error.what()), "Could not reach https://example.invalid/v1?key=[redacted]");

    HttpResponse garbled{200, {}, bytesOf("{\"broken\": AIzaSecret")};
    const auto decoding = thrownBy<JsonReadError>([&] { T::parseBody(garbled, "AIzaSecret"); });
    EXPECT_EQ(std::string(decoding.what()).find("AIzaSecret"), std::string::npos);
}

TEST(LLMProviderTransportTest, ARequestEndsWhenItsRunIsStopped)
{
    LoopbackHttpServer server;
    // Stopped once the request waits at the server, its answer held until the request has ended.
    const auto held = std::make_shared<AnswerGate>();
    server.enqueue(ScriptedResponse::json("{}").heldBy(held));
    CancellationToken token;
    HttpRequest request;
    request.url = server.url("/v1/models");
    std::thread stopper([&] {
        for (int waited = 0; !held->reached && waited < 60000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        token.cancel();
    });
    const auto error = thrownBy<HttpError>([&] { T::send({.cancellation = &token}, request, "key"); });
    stopper.join();
    EXPECT_EQ(error.kind(), HttpErrorKind::cancelled);
    EXPECT_FALSE(held->answered) << "the request waited for the answer";
    held->open = true;
}

} // namespace
} // namespace quendral
