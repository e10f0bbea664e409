#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayService.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Runner = EbayRequestRuntimeCoordinator;
using namespace std::chrono_literals;

constexpr std::string_view resourcePath = "/sell/inventory/v1/inventory_item";

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

/// The runner against the fake service, waiting for nothing: every sleep is recorded instead.
struct RunnerHarness {
    FakeEbayService ebay;
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<double> waits;
    CancellationToken cancellation;
    bool cancelOnSleep = false;
    Date now = *date::parseIso8601("2026-03-02T10:00:00Z");

    Runner::Dependencies dependencies()
    {
        Runner::Dependencies d;
        d.httpClient = defaultHttpClient();
        d.cancellation = cancellation;
        d.sleep = [this](std::chrono::duration<double> wait) {
            waits.push_back(wait.count());
            if (cancelOnSleep) cancellation.cancel();
            cancellation.throwIfCancelled();
        };
        d.jitterMilliseconds = [] { return 40; };
        d.now = [this] { return now; };
        return d;
    }
    EbayRequestLogger logger()
    {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    HttpRequest request(std::string method = "GET", std::string pathAndQuery = std::string(resourcePath))
    {
        HttpRequest r;
        r.method = std::move(method);
        r.url = ebay.url(pathAndQuery);
        r.timeout = 5s;
        return r;
    }
    std::vector<std::uint8_t> run(const HttpRequest& r)
    {
        return Runner::performRequest(r, "eBay test request failed", logger(), dependencies());
    }
    void script(ScriptedResponse response, std::string method = "GET")
    {
        ebay.enqueue(std::move(method), std::string(resourcePath), std::move(response));
    }
    std::size_t sent() const { return ebay.requests(resourcePath).size(); }
};

struct ProbeRecord {
    std::string name;
};

void from_json(const nlohmann::json& json, ProbeRecord& out)
{
    out.name = JsonReader(json).required<std::string>("name");
}

OpenAIItemIdentifierError requestFailure(const std::function<void()>& action)
{
    return test::thrownBy<OpenAIItemIdentifierError>(action);
}

TEST(EbayRequestRuntimeCoordinatorTest, RetriesATransientAnswerOfAGetAndLogsEachStep)
{
    RunnerHarness h;
    h.script(
        FakeEbayService::restErrors(503, {{2003, "Service unavailable"}}).withHeader("X-EBAY-C-REQUEST-ID", "r-1"));
    h.script(ScriptedResponse::json(R"({"ok":true})").withHeader("X-EBAY-C-REQUEST-ID", "r-2"));

    EXPECT_EQ(h.run(h.request()), bytes(R"({"ok":true})"));
    const std::string label(resourcePath);
    EXPECT_EQ(h.lines, (std::vector<std::string>{
                           "REQUEST 1/3: GET " + label,
                           "RESPONSE 503: GET " + label + " request-id=r-1 -> retrying",
                           "REQUEST 2/3: GET " + label,
                           "RESPONSE 200: GET " + label + " request-id=r-2",
                       }));
    EXPECT_EQ(h.waits, std::vector<double>{0.390}); // 350 ms and the 40 ms jitter
}

TEST(EbayRequestRuntimeCoordinatorTest, AGetThatStaysUnavailableFailsAfterThreeAttempts)
{
    RunnerHarness h;
    for (int i = 0; i < 3; ++i) h.script(FakeEbayService::restErrors(503, {{2003, "Service unavailable"}}));

    const auto failure = requestFailure([&] { h.run(h.request()); });
    EXPECT_EQ(failure.statusCode(), 503);
    EXPECT_EQ(failure.message(), "eBay test request failed: [errorId 2003] Service unavailable (after 3 attempts)");
    EXPECT_EQ(h.sent(), 3u);
    EXPECT_EQ(h.waits, (std::vector<double>{0.390, 0.740}));
    ASSERT_EQ(h.lines.size(), 5u); // three REQUEST lines, two retrying lines, nothing after the third answer
    EXPECT_EQ(h.lines.back(), "REQUEST 3/3: GET " + std::string(resourcePath));
}

TEST(EbayRequestRuntimeCoordinatorTest, APostIsSentOnceWhateverTheFailure)
{
    RunnerHarness h;
    h.script(ScriptedResponse::text("busy", 503), "POST");
    const auto failure = requestFailure([&] { h.run(h.request("POST")); });
    EXPECT_EQ(failure.statusCode(), 503);
    EXPECT_EQ(failure.message(), "eBay test request failed: busy");
    EXPECT_EQ(h.sent(), 1u);
    EXPECT_TRUE(h.waits.empty());
    const std::string label(resourcePath);
    EXPECT_EQ(h.lines,
              (std::vector<std::string>{
                  "REQUEST 1/1: POST " + label,
                  "RESPONSE 503: POST " + label,
                  "REQUEST FAILED: POST " + label + " error=API request failed (503): eBay test request failed: busy",
              }));

    h.ebay.enqueue("POST", std::string(resourcePath), ScriptedResponse::dropped());
    EXPECT_THROW(h.run(h.request("POST")), HttpError);
    EXPECT_EQ(h.sent(), 2u);
}

TEST(EbayRequestRuntimeCoordinatorTest, MethodsAreNormalisedAndOnlyTransientStatusesRetried)
{
    RunnerHarness h;
    h.script(ScriptedResponse::status(425), "HEAD");
    h.ebay.enqueue("HEAD", std::string(resourcePath), ScriptedResponse::status(200));
    EXPECT_NO_THROW(h.run(h.request(" head ")));
    EXPECT_EQ(h.lines.front(), "REQUEST 1/3: HEAD " + std::string(resourcePath));

    h.script(ScriptedResponse::status(501));
    EXPECT_EQ(requestFailure([&] { h.run(h.request()); }).message(), "eBay test request failed: Not Implemented");
    EXPECT_EQ(h.sent(), 3u); // the 425 was repeated; the 501 was not
}

TEST(EbayRequestRuntimeCoordinatorTest, RetryAfterIsHonouredInEveryFormAndCapped)
{
    RunnerHarness h;
    h.script(ScriptedResponse::status(429).withHeader("Retry-After", "1000"));
    h.script(ScriptedResponse::status(200));
    h.run(h.request());
    EXPECT_EQ(h.waits, std::vector<double>{300});
    EXPECT_NE(h.lines.at(1).find(" retry-after=300s -> retrying"), std::string::npos) << h.lines.at(1);

    h.script(ScriptedResponse::status(429).withHeader("Retry-After", "7"), "POST");
    const auto failure = requestFailure([&] { h.run(h.request("POST")); });
    EXPECT_EQ(failure.message(), "eBay test request failed: Too Many Requests Retry-After: 7s.");
    EXPECT_EQ(Runner::retryAfterSecondsFromErrorMessage(failure.message()), 7);
    EXPECT_EQ(Runner::retryAfterSecondsFromErrorMessage("Retry-After: 0s."), std::nullopt);
    EXPECT_EQ(Runner::retryAfterSecondsFromErrorMessage("x Retry-After: 900s."), 300);

    struct Case {
        std::string_view header;
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {" 12 ", 12},
        {"+5", 5},
        {"1000", 300},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
        {"Mon, 02 Mar 2026 10:00:30 GMT", 30},           // IMF-fixdate
        {"Monday, 02-Mar-26 10:01:00 GMT", 60},          // obsolete RFC 850
        {"Mon Mar  2 10:00:10 2026", 10},                // asctime
        {"Mon, 02 Mar 2026 09:59:00 GMT", std::nullopt}, // in the past
        {"Mon, 02 Mar 2026 11:00:00 GMT", 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Runner::retryAfterSecondsFromHeaderValue(c.header, h.now), c.seconds) << c.header;
    }
    // A date 10.2 seconds ahead counts as 11.
    EXPECT_EQ(Runner::retryAfterSecondsFromHeaderValue("Mon, 02 Mar 2026 10:00:10 GMT", h.now - 200ms), 11);

    // An unusable Retry-After leaves the exponential wait.
    RunnerHarness past;
    past.script(ScriptedResponse::status(503).withHeader("Retry-After", "Mon, 02 Mar 2026 09:00:00 GMT"));
    past.script(ScriptedResponse::status(200));
    past.run(past.request());
    EXPECT_EQ(past.waits, std::vector<double>{0.390});
    EXPECT_EQ(past.lines.at(1).find("retry-after"), std::string::npos);
}

TEST(EbayRequestRuntimeCoordinatorTest, NetworkFailuresOfAGetAreRetriedWithTheExponentialWait)
{
    RunnerHarness h;
    h.script(ScriptedResponse::dropped());
    h.script(ScriptedResponse::json("{}"));
    EXPECT_EQ(h.run(h.request()), bytes("{}"));
    EXPECT_EQ(h.lines.at(1), "REQUEST RETRY 1/3: GET " + std::string(resourcePath) +
                                 " network_error=The network connection was lost.");
    EXPECT_EQ(h.waits, std::vector<double>{0.390});

    // Time-outs, three times over: the message names them and the attempts; nothing is logged for the last.
    // Each answer held until the attempts have given up: each timed out on its own time.
    RunnerHarness slow;
    const auto held = std::make_shared<AnswerGate>();
    for (int i = 0; i < 3; ++i) slow.script(ScriptedResponse::json("{}").heldBy(held));
    auto request = slow.request();
    request.timeout = 150ms;
    const auto failure = requestFailure([&] { slow.run(request); });
    EXPECT_FALSE(held->answered) << "an attempt waited for its answer";
    EXPECT_EQ(failure.statusCode(), -1);
    EXPECT_EQ(failure.message(), "eBay test request failed: The request timed out. (after 3 attempts)");
    EXPECT_EQ(slow.lines.size(), 5u);
    EXPECT_TRUE(Runner::isTransientRequestFailure(failure));
}

TEST(EbayRequestRuntimeCoordinatorTest, CancellationEndsTheCallWithCancellationError)
{
    // During the wait after a retrying answer: a REQUEST FAILED line, then the cancellation.
    RunnerHarness h;
    h.cancelOnSleep = true;
    h.script(ScriptedResponse::status(503));
    EXPECT_THROW(h.run(h.request()), CancellationError);
    EXPECT_EQ(h.lines.back(),
              "REQUEST FAILED: GET " + std::string(resourcePath) + " error=The operation was cancelled.");
    EXPECT_EQ(h.sent(), 1u);

    // During the wait after a network failure: nothing more is logged.
    RunnerHarness network;
    network.cancelOnSleep = true;
    network.script(ScriptedResponse::dropped());
    EXPECT_THROW(network.run(network.request()), CancellationError);
    EXPECT_EQ(network.lines.size(), 2u);
    EXPECT_EQ(network.lines.back().rfind("REQUEST RETRY 1/3", 0), 0u);

    // Before sending: the client gives up at once and the runner says so.
    RunnerHarness early;
    early.cancellation.cancel();
    EXPECT_THROW(early.run(early.request()), CancellationError);
    EXPECT_EQ(early.sent(), 0u);
}

TEST(EbayRequestRuntimeCoordinatorTest, FailureMessagesWordEbaysErrorBodyOrTheRawText)
{
    struct Case {
        std::string_view name;
        ScriptedResponse response;
        std::string message;
    };
    const std::string longBody(2500, 'x');
    const Case cases[] = {
        {"long message equal but for case",
         ScriptedResponse::json(R"({"errors":[{"errorId":25002,"message":"Bad SKU","longMessage":" bad sku "}]})", 400),
         "eBay test request failed: [errorId 25002] Bad SKU"},
        {"different long message",
         ScriptedResponse::json(R"({"errors":[{"message":"Bad SKU","longMessage":"The SKU is too long."}]})", 400),
         "eBay test request failed: Bad SKU The SKU is too long."},
        {"only an error id, and two items",
         ScriptedResponse::json(R"({"errors":[{"errorId":7,"message":" "},{"message":"Second"}]})", 400),
         "eBay test request failed: [errorId 7] | Second"},
        {"items without a message", ScriptedResponse::json(R"( {"errors":[{"errorId":7}]} )", 400),
         R"(eBay test request failed: {"errors":[{"errorId":7}]})"},
        {"an error id given as text", ScriptedResponse::json(R"({"errors":[{"errorId":"7","message":"m"}]})", 400),
         R"(eBay test request failed: {"errors":[{"errorId":"7","message":"m"}]})"},
        {"empty errors list", ScriptedResponse::json(R"({"errors":[]})", 400),
         R"(eBay test request failed: {"errors":[]})"},
        {"empty body", ScriptedResponse::status(404), "eBay test request failed: Not Found"},
        {"not UTF-8", ScriptedResponse::text("\xFF\xFE\xFD", 400), "eBay test request failed: Bad Request"},
        {"request id and a blank preferred header",
         ScriptedResponse::text("nope", 400).withHeader("X-EBAY-C-REQUEST-ID", " ").withHeader("X-Request-Id", "abc"),
         "eBay test request failed: nope [request-id: abc]"},
        {"a long body is cut", ScriptedResponse::text(longBody, 400),
         "eBay test request failed: " + std::string(2000, 'x') + "..."},
    };
    for (const auto& c : cases) {
        RunnerHarness h;
        h.script(c.response, "POST");
        const auto failure = requestFailure([&] { h.run(h.request("POST")); });
        EXPECT_EQ(failure.message(), c.message) << c.name;
        EXPECT_EQ(failure.statusCode(), c.response.statusCode) << c.name;
    }

    HttpResponse both;
    both.headers = {{"X-Request-Id", "second"}, {"x-ebay-c-request-id", " first "}};
    EXPECT_EQ(Runner::requestID(both), "first");
    EXPECT_EQ(Runner::requestID(HttpResponse{}), std::nullopt);
}

TEST(EbayRequestRuntimeCoordinatorTest, EndpointLabelsNameThePathAndQueryButNeverTheHost)
{
    HttpRequest request;
    EXPECT_EQ(Runner::requestEndpointLabel(request), "(unknown-endpoint)");
    request.url = "https://api.ebay.com";
    EXPECT_EQ(Runner::requestEndpointLabel(request), "/");
    request.url = "https://api.ebay.com?limit=2";
    EXPECT_EQ(Runner::requestEndpointLabel(request), "/?limit=2");
    request.url = "https://api.ebay.com/sell/inventory/v1/offer/A%20B?sku=1&x=2";
    EXPECT_EQ(Runner::requestEndpointLabel(request), "/sell/inventory/v1/offer/A%20B?sku=1&x=2");
}

TEST(EbayRequestRuntimeCoordinatorTest, DecodeFailuresSummariseWithoutQuotingWhatFailed)
{
    const std::string secret = "v^1.1#i^1#t^SECRET-TOKEN";
    const std::string longName(1000, 'n');
    struct Case {
        std::string body;
        std::string summary;
    };
    const Case cases[] = {
        {R"({"count":1})", "key_not_found key=name path=name"},
        {R"({"name":5})", "type_mismatch key=name path=name"},
        {R"({"name":null})", "value_not_found key=name path=name"},
        {R"({"access_token":")" + secret, "data_corrupted key=(none) path=(root)"},
        {"[1,2]", "type_mismatch key=(none) path=(root)"},
    };
    for (const auto& c : cases) {
        try {
            Runner::decodeResponse<ProbeRecord>(bytes(c.body), "eBay test", HttpRequest{});
            ADD_FAILURE() << c.body;
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message().rfind("eBay test response decode failed: " + c.summary + ". keys=", 0), 0u)
                << error.message();
            EXPECT_EQ(error.message().find("SECRET"), std::string::npos) << error.message();
            EXPECT_TRUE(Runner::isResponseDecodeFailure(error));
        }
    }

    const auto longFailure = requestFailure([&] {
        Runner::decodeResponse<ProbeRecord>(bytes(R"({"b":1,"a":")" + longName + "\"}"), "eBay test", HttpRequest{});
    });
    const std::string expectedBody = (R"({"b":1,"a":")" + longName).substr(0, 320) + "...";
    EXPECT_EQ(longFailure.message(),
              "eBay test response decode failed: key_not_found key=name path=name. keys=a,b, body=" + expectedBody);
    EXPECT_EQ(Runner::decodeResponse<ProbeRecord>(bytes(R"({"name":"ok"})"), "eBay test", HttpRequest{}).name, "ok");
    EXPECT_EQ(Runner::decodingErrorSummary(std::runtime_error("x")), "unknown_decoding_error");
    EXPECT_EQ(Runner::responseTopLevelKeysText(bytes(R"({"b":1,"a":2})")), "a,b");
    EXPECT_EQ(Runner::responseTopLevelKeysText(bytes("[1]")), "(none)");
    EXPECT_EQ(Runner::responseTopLevelKeysText(bytes(R"("text")")), "(none)");
    EXPECT_EQ(Runner::sanitizedDebugBodySnippet(bytes("\xC3\x28 and more"), 5), "(non-utf8 response)");
    EXPECT_EQ(Runner::sanitizedDebugBodySnippet(bytes(" a\r\nb \n"), 10), "a  b");
    EXPECT_FALSE(Runner::isResponseDecodeFailure(OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response")));
}

TEST(EbayRequestRuntimeCoordinatorTest, TransientFailuresAreNegativeOrRetryableStatuses)
{
    for (int status : {-1, -1009, 408, 425, 429, 500, 502, 503, 504}) {
        EXPECT_TRUE(Runner::isTransientRequestFailure(OpenAIItemIdentifierError::requestFailed(status, "m"))) << status;
    }
    for (int status : {400, 401, 404, 501}) {
        EXPECT_FALSE(Runner::isTransientRequestFailure(OpenAIItemIdentifierError::requestFailed(status, "m")))
            << status;
    }
    EXPECT_FALSE(Runner::isTransientRequestFailure(OpenAIItemIdentifierError::missingEbayCredentials()));
    EXPECT_FALSE(Runner::isTransientRequestFailure(HttpError(HttpErrorKind::timedOut, "t")));
}

TEST(EbayRequestRuntimeCoordinatorTest, IdentifiersInPathsAreOneSegmentAndDotSegmentsAreRefused)
{
    EXPECT_EQ(Runner::requiredPathSegment("A/B ?", "SKU"), "A%2FB%20%3F");
    for (std::string_view refused : {"", " ", ".", ".."}) {
        const auto failure = requestFailure([&] { Runner::requiredPathSegment(refused, "SKU"); });
        EXPECT_EQ(failure.statusCode(), -1);
        EXPECT_EQ(failure.message().rfind("SKU ", 0), 0u);
    }
}

// An answer that quotes the request's secrets back without a label the
// patterns know, in its body and its request id, leaks none of them: not in
// the failure, not in a log line, not in the snippet of a 2xx body that fails
// to decode.
TEST(EbayRequestRuntimeCoordinatorTest, AnAnswerQuotingTheRequestsSecretsLeaksNoneOfThem)
{
    RunnerHarness h;
    const auto echo = [](int status) {
        return [status](const RecordedRequest& request) { return FakeEbayService::echoingSecrets(request, status); };
    };
    h.ebay.addRoute("POST", std::string(resourcePath), echo(400));
    h.ebay.addRoute("GET", std::string(resourcePath), echo(200));
    HttpRequest request = h.request("POST", std::string(resourcePath) +
                                                "?access_token=" + percentEncodeQueryValue("v^1.1#query/token+abc=="));
    request.headers = {{"Authorization", "Bearer v^1.1#i^1#p^3#bearer/token+def=="},
                       {"Content-Type", "application/x-www-form-urlencoded"}};
    request.setBody("refresh_token=" + percentEncodeQueryValue("v^1.1#r^1#refresh/token+ghi=="));

    const auto failure = test::thrownBy<OpenAIItemIdentifierError>([&] { h.run(request); });
    const auto secrets = FakeEbayService::sentSecrets(h.ebay.requests(resourcePath).back());
    ASSERT_EQ(secrets.size(), 3u);
    EXPECT_EQ(FakeEbayService::leakedSecret(failure.what(), secrets), std::nullopt) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("[request-id: rid [REDACTED]]"), std::string::npos) << failure.what();

    request.method = "GET";
    request.setBody("");
    const auto body = h.run(request);
    const auto undecodable = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Runner::decodeResponse<ProbeRecord>(body, "eBay test", request); });
    EXPECT_NE(std::string(undecodable.what()).find("Invalid access token [REDACTED]"), std::string::npos)
        << undecodable.what();
    EXPECT_EQ(FakeEbayService::leakedSecret(undecodable.what(), secrets), std::nullopt) << undecodable.what();

    ASSERT_FALSE(h.lines.empty());
    for (const std::string& line : h.lines) {
        EXPECT_EQ(FakeEbayService::leakedSecret(line, secrets), std::nullopt) << line;
    }
}

} // namespace
} // namespace quendral
