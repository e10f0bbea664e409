/*
 * Checks CurlHttpClient over real loopback connections instead of a mock. A test scripts answers
 * on a LoopbackHttpServer, sends requests to it, and compares both what the client returned or
 * threw and what the server recorded. Answers have to be queued or a fallback set before the send
 * they serve, because send blocks until it has a result; a followed redirect uses up one answer
 * per hop. Expected failures go through failureKind, which turns a thrown HttpError into a value
 * that can be compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "QuendralFoundation/Http.h"
#include "support/HostileHttpAnswers.h"
#include "support/LoopbackHttpServer.h"
#include "support/ThreadProcessorTime.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

// Takes its arguments by value and moves them into the request. Body, time-out and secret header
// names keep the defaults of HttpRequest; tests that need others set them on the result before
// sending.
HttpRequest makeRequest(std::string url, std::string method = "GET", HttpHeaders headers = {})
{
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.headers = std::move(headers);
    return request;
}

// Sends the request and returns the kind of the HttpError it throws. An exception of another type
// is not caught here and fails the test through gtest.
HttpErrorKind failureKind(CurlHttpClient& client, const HttpRequest& request,
                          const CancellationToken* cancellation = nullptr)
{
    try {
        const auto response = client.send(request, cancellation);
        // Needed because the function then falls through to `other`, which some callers expect:
        // without this recorded failure, an unwanted answer would pass as the right error.
        ADD_FAILURE() << "answered with status " << response.statusCode;
    } catch (const HttpError& error) {
        return error.kind();
    }
    return HttpErrorKind::other;
}

TEST(HttpTest, ReturnsEveryStatusWithItsBodyAndHeaders)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    struct Case {
        int status;
        std::string body;
    };
    // Error statuses such as 404 and 503 have to come back as ordinary responses, not exceptions.
    // The last body is five bytes for four characters, so its Content-Length is expected to be
    // "5": lengths count bytes.
    const std::vector<Case> cases{{200, R"({"ok":true})"}, {404, "missing"}, {503, ""}, {201, "caf\xC3\xA9"}};
    for (const auto& c : cases) {
        // The two names differ only in case, so they are one header sent twice. The lookup below,
        // in a third spelling, has to find the first value, "r1".
        server.enqueue(
            ScriptedResponse::json(c.body, c.status).withHeader("X-Request-Id", "r1").withHeader("x-request-id", "r2"));
        const auto response = client.send(makeRequest(server.url("/v1/items?limit=2")));
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.bodyText(), c.body);
        EXPECT_EQ(response.header("content-type"), "application/json");
        EXPECT_EQ(response.header("CONTENT-LENGTH"), std::to_string(c.body.size()));
        EXPECT_EQ(response.header("X-REQUEST-ID"), "r1");
        EXPECT_EQ(response.header("Retry-After"), std::nullopt);
    }
    // An ASSERT, because the lines below index the first request and must not run on an empty
    // list.
    ASSERT_EQ(server.requestCount(), cases.size());
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/v1/items");
    EXPECT_EQ(server.requests()[0].queryValue("limit"), "2");
}

TEST(HttpTest, SendsMethodHeadersAndBodyAsWritten)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    struct Case {
        std::string method;
        std::string body;
    };
    // The 70,000-byte body is longer than 65,535, so a length kept in 16 bits would show. The
    // empty bodies check that each method still arrives as named when there is nothing to send.
    const std::vector<Case> cases{
        {"POST", R"({"sku":"A 1"})"}, {"PUT", std::string(70000, 'x')}, {"PATCH", ""}, {"DELETE", ""}, {"POST", ""}};
    for (const auto& c : cases) {
        server.enqueue(ScriptedResponse::status(204));
        // The path has to reach the server still escaped, as "item%201", while queryValue gives
        // the decoded value: "a%2Bb" becomes "a+b". The two X-Trace headers are set apart by
        // another header to show that neither replaces the other.
        HttpRequest request = makeRequest(server.url("/sell/item%201?q=a%2Bb"), c.method,
                                          {{"Authorization", "Bearer t"},
                                           {"X-Trace", "first"},
                                           {"Content-Language", "en-US"},
                                           {"X-Trace", "second"}});
        request.setBody(c.body);
        EXPECT_EQ(client.send(request).statusCode, 204) << c.method;
    }
    const auto received = server.requests();
    ASSERT_EQ(received.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& r = received[i];
        EXPECT_EQ(r.method, cases[i].method);
        EXPECT_EQ(r.path, "/sell/item%201");
        EXPECT_EQ(r.queryValue("q"), "a+b");
        EXPECT_EQ(r.body, cases[i].body) << r.method;
        EXPECT_EQ(r.header("authorization"), "Bearer t");
        // Repeated headers must arrive separately and in the order given. The parentheses around
        // the vector keep the macro from splitting its argument at the comma inside the braces.
        EXPECT_EQ(r.headerValues("x-trace"), (std::vector<std::string>{"first", "second"}));
        // Nothing the caller did not ask for: no form content type, no waiting for "100 Continue".
        EXPECT_EQ(r.header("Content-Type"), std::nullopt) << r.method;
        EXPECT_EQ(r.header("Expect"), std::nullopt) << r.method;
    }
}

TEST(HttpTest, RedirectsAreFollowedOnlyWhenAskedAndKeepTheLastAnswersHeaders)
{
    LoopbackHttpServer server;
    server.enqueue(ScriptedResponse::status(302).withHeader("Location", "/final").withHeader("X-Hop", "1"));
    // Without options the 302 itself is the answer, and its Location is not requested, so only one
    // queued answer is used.
    EXPECT_EQ(CurlHttpClient().send(makeRequest(server.url("/start"))).statusCode, 302);

    CurlHttpClient::Options options;
    options.followRedirects = true;
    server.enqueue(ScriptedResponse::status(302).withHeader("Location", "/final").withHeader("X-Hop", "1"));
    server.enqueue(ScriptedResponse::text("done"));
    const auto response = CurlHttpClient(options).send(makeRequest(server.url("/start")));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.bodyText(), "done");
    // X-Hop and Location came with the 302 alone. Finding either here would mean that headers of
    // an earlier hop were mixed into the final response.
    EXPECT_EQ(response.header("X-Hop"), std::nullopt);
    EXPECT_EQ(response.header("Location"), std::nullopt);
    // One request from the client that does not follow, then /start and /final from the one that
    // does; index 2 is therefore the followed hop.
    ASSERT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(server.requests()[2].path, "/final");
}

TEST(HttpTest, DecodesGzipBodies)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    const std::string text = std::string(2000, 'a') + "\xE2\x82\xAC end";
    server.enqueue(ScriptedResponse::text(text).gzipped());
    const auto response = client.send(makeRequest(server.url("/feed")));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.bodyText(), text);
    // The header still says gzip although the body is already decoded, so callers must not decode
    // it again because of this header.
    EXPECT_EQ(response.header("Content-Encoding"), "gzip");
    // A missing Accept-Encoding becomes an empty string, in which the search finds nothing, so the
    // check fails instead of throwing.
    EXPECT_NE(server.requests().at(0).header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

TEST(HttpTest, TransportFailuresMapToTheirKinds)
{
    LoopbackHttpServer server;
    CurlHttpClient client;

    // The answer held until the client has given up: it gave up on its own time.
    const auto late = std::make_shared<AnswerGate>();
    server.enqueue(ScriptedResponse::text("late").heldBy(late));
    HttpRequest slow = makeRequest(server.url("/slow"));
    slow.timeout = 150ms;
    EXPECT_EQ(failureKind(client, slow), HttpErrorKind::timedOut);
    EXPECT_FALSE(late->answered) << "the client waited for the answer";
    // Opened only after the check above; opened earlier, the answer could go out and `answered`
    // would no longer show who ended the wait.
    late->open = true;

    const std::string closed = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
    EXPECT_EQ(failureKind(client, makeRequest(closed)), HttpErrorKind::cannotConnectToHost);

    server.enqueue(ScriptedResponse::dropped());
    // Here a connection is made and then ends without an answer, which has to be told apart from
    // the closed port above, where none is made.
    EXPECT_EQ(failureKind(client, makeRequest(server.url("/drop"))), HttpErrorKind::networkConnectionLost);

    // failureKind keeps only the kind, so the code and the message are checked with a try of their
    // own.
    try {
        client.send(makeRequest(closed));
        ADD_FAILURE() << "no error";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.code(), -1004);
        EXPECT_STREQ(error.what(), "Could not connect to the server.");
    }
}

TEST(HttpTest, CancellationStopsAWaitingRequestPromptly)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    // Cancelled once the request waits at the server, its answer held until the client has ended.
    const auto held = std::make_shared<AnswerGate>();
    server.enqueue(ScriptedResponse::text("never seen").heldBy(held));
    CancellationToken token;
    // The thread works on a copy of the token, so cancelling the copy must reach the request that
    // was given the original. The wait is bounded at 60,000 sleeps of at least 1 ms, a minute or
    // more; after that it cancels anyway, so a request that never arrives cannot hang the test.
    std::thread canceller([token, held] {
        for (int waited = 0; !held->reached && waited < 60000; ++waited) std::this_thread::sleep_for(1ms);
        token.cancel();
    });
    EXPECT_EQ(failureKind(client, makeRequest(server.url("/wait")), &token), HttpErrorKind::cancelled);
    EXPECT_FALSE(held->answered) << "the client waited for the answer";
    // The checks before this are EXPECTs, which carry on after a failure. An ASSERT would return
    // with the thread still joinable, and its destructor would end the whole test program.
    canceller.join();
    held->open = true;

    // A token cancelled beforehand sends nothing.
    const std::size_t before = server.requestCount();
    EXPECT_EQ(failureKind(client, makeRequest(server.url("/never")), &token), HttpErrorKind::cancelled);
    EXPECT_EQ(server.requestCount(), before);
}

TEST(HttpTest, AnswersOverTheSizeLimitAreRefused)
{
    LoopbackHttpServer server;
    CurlHttpClient::Options options;
    // The limit is inclusive: a body of 16 bytes is returned whole, one of 17 is refused.
    options.maximumResponseBytes = 16;
    CurlHttpClient limited(options);
    server.enqueue(ScriptedResponse::text(std::string(16, 'k')));
    EXPECT_EQ(limited.send(makeRequest(server.url("/exact"))).body.size(), 16u);
    server.enqueue(ScriptedResponse::text(std::string(17, 'k')));
    EXPECT_EQ(failureKind(limited, makeRequest(server.url("/over"))), HttpErrorKind::resourceUnavailable);
    // Compressed answers are measured after decoding.
    server.enqueue(ScriptedResponse::text(std::string(5000, 'z')).gzipped());
    EXPECT_EQ(failureKind(limited, makeRequest(server.url("/zipped"))), HttpErrorKind::resourceUnavailable);
}

TEST(HttpTest, AGzipBombStopsAtTheDefaultSizeLimitAndWithinTheTimeOut)
{
    // The bomb outlives the server: a handler still running when the client has
    // given up (a loaded machine schedules it late) must not read a freed body.
    const std::string bomb = test::gzipBombOfZeros(std::size_t{300} << 20); // about 300 KB on the wire
    LoopbackHttpServer server;
    server.setFallback([&bomb](const RecordedRequest&) {
        // The body is gzip data already, so the encoding header is set by hand. As a fallback the
        // same answer serves both clients below.
        ScriptedResponse answer = ScriptedResponse::status(200).withHeader("Content-Encoding", "gzip");
        answer.body = bomb;
        return answer;
    });

    // A client made without options still refuses it, measured after decoding.
    CurlHttpClient byDefault;
    EXPECT_EQ(failureKind(byDefault, makeRequest(server.url("/tree"))), HttpErrorKind::resourceUnavailable);

    // Decoding counts against the time-out: the bomb arrives at once, but
    // curl alone would decode all of it before it looked at the clock again.
    // What the decoding cost is read as this thread's processor time, which
    // stops at the time-out however long a busy machine keeps the thread waiting.
    CurlHttpClient::Options roomy;
    // 1 GiB is more than the 300 MiB the bomb decodes to, so the size limit cannot end this read
    // and only the time-out can.
    roomy.maximumResponseBytes = std::size_t{1} << 30;
    CurlHttpClient unlimited(roomy);
    HttpRequest quick = makeRequest(server.url("/tree"));
    quick.timeout = 40ms;
    const std::int64_t started = test_support::threadProcessorNanoseconds();
    EXPECT_EQ(failureKind(unlimited, quick), HttpErrorKind::timedOut);
    const std::int64_t decodedFor = test_support::threadProcessorNanoseconds() - started;
    // The bound is 500 ms of processor time, over twelve times the 40 ms time-out, which leaves
    // room for a slow machine.
    EXPECT_LT(decodedFor, 500'000'000) << "decoded on past its time-out, for " << decodedFor / 1'000'000 << " ms";
}

TEST(HttpTest, SecretHeadersStopAtARedirectToAnotherOrigin)
{
    LoopbackHttpServer origin;
    LoopbackHttpServer elsewhere; // another port: another origin
    CurlHttpClient::Options options;
    options.followRedirects = true;
    CurlHttpClient client(options);
    // All but X-Trace count as secret. X-Ebay-Token does so only because the request names it in
    // secretHeaderNames, in another case; the other four must be held back without being named.
    // X-Trace shows that ordinary headers still cross.
    const HttpHeaders sent{{"Authorization", "Bearer secret"},
                           {"x-api-key", "sk-ant"},
                           {"X-Goog-Api-Key", "AIza"},
                           {"Cookie", "session=1"},
                           {"X-Ebay-Token", "v^1"},
                           {"X-Trace", "kept"}};
    const std::vector<std::string> secrets{"Authorization", "x-api-key", "x-goog-api-key", "Cookie", "X-Ebay-Token"};

    struct Case {
        LoopbackHttpServer* target;
        bool keepsSecrets;
    };
    for (const Case& c : {Case{&origin, true}, Case{&elsewhere, false}}) {
        // The Location is a full URL, port included, since the port is what makes the second
        // server another origin. When the target is the origin itself, both answers share one
        // queue, so the 307 has to be queued before the "done".
        origin.enqueue(ScriptedResponse::status(307).withHeader("Location", c.target->url("/final")));
        c.target->enqueue(ScriptedResponse::text("done"));
        HttpRequest request = makeRequest(origin.url("/start"), "GET", sent);
        request.secretHeaderNames = {"x-ebay-token"};
        EXPECT_EQ(client.send(request).bodyText(), "done");
        const RecordedRequest final = c.target->requests().back();
        EXPECT_EQ(final.path, "/final");
        EXPECT_EQ(final.header("X-Trace"), "kept");
        for (const auto& name : secrets) {
            EXPECT_EQ(final.header(name).has_value(), c.keepsSecrets) << name;
        }
    }
}

TEST(HttpTest, RedirectsChangeTheMethodAsBrowsersDo)
{
    LoopbackHttpServer server;
    CurlHttpClient::Options options;
    options.followRedirects = true;
    CurlHttpClient client(options);
    struct Case {
        int status;
        std::string method;
        std::string finalMethod;
        std::string finalBody;
    };
    // A POST answered with 303 or 302 becomes a GET without a body. The 301 keeps its method and
    // body because it answers a PUT, and 307 and 308 keep both.
    const std::vector<Case> cases{{303, "POST", "GET", ""},
                                  {302, "POST", "GET", ""},
                                  {301, "PUT", "PUT", "{}"},
                                  {307, "POST", "POST", "{}"},
                                  {308, "PATCH", "PATCH", "{}"}};
    for (const auto& c : cases) {
        server.enqueue(ScriptedResponse::status(c.status).withHeader("Location", "/final"));
        server.enqueue(ScriptedResponse::status(204));
        HttpRequest request = makeRequest(server.url("/start"), c.method, {{"Content-Type", "application/json"}});
        request.setBody("{}");
        EXPECT_EQ(client.send(request).statusCode, 204) << c.status;
        const RecordedRequest final = server.requests().back();
        EXPECT_EQ(final.method, c.finalMethod) << c.status;
        EXPECT_EQ(final.body, c.finalBody) << c.status;
        // Content-Type has to go when the body goes: after the 303 it must be absent, after the
        // 308, which sends "{}" again, present.
        EXPECT_EQ(final.header("Content-Type").has_value(), !c.finalBody.empty()) << c.status;
    }

    // A loop ends after ten redirects.
    server.setFallback(
        [](const RecordedRequest&) { return ScriptedResponse::status(302).withHeader("Location", "/again"); });
    EXPECT_EQ(failureKind(client, makeRequest(server.url("/again"))), HttpErrorKind::other);
}

TEST(HttpTest, OnlyAStatusLineStartsANewHeaderBlock)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    // The server writes headers sorted by name, so this line comes after "A-Before".
    server.enqueue(ScriptedResponse::text("ok").withHeader("A-Before", "1").withHeader("HTTP/1.1 200 OK X", "2"));
    const auto response = client.send(makeRequest(server.url("/")));
    EXPECT_EQ(response.header("A-Before"), "1");
    EXPECT_EQ(response.header("Content-Type"), "text/plain; charset=utf-8");
}

TEST(HttpTest, TooManyOrTooLargeHeadersAreABadAnswerNotALostConnection)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    ScriptedResponse many = ScriptedResponse::text("ok");
    // Many short lines, under 80,000 bytes together, so it is their number that is too much.
    for (int i = 0; i < 5000; ++i) many.headers.emplace_back("X-Many-" + std::to_string(i), "v");
    ScriptedResponse large = ScriptedResponse::text("ok");
    // The opposite case: four lines only, but 360,000 bytes of values.
    for (int i = 0; i < 4; ++i) large.headers.emplace_back("X-Large-" + std::to_string(i), std::string(90000, 'v'));
    for (ScriptedResponse* answer : {&many, &large}) {
        server.enqueue(std::move(*answer));
        EXPECT_EQ(failureKind(client, makeRequest(server.url("/"))), HttpErrorKind::badServerResponse);
    }
}

TEST(HttpTest, RefusesHeadersThatWouldInjectLines)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    // A line break in a value or a name would end the header line early and start another. A colon
    // in a name would end the name early: "X:A" would be read as a header X.
    const std::vector<HttpHeaders> unsafe{{{"X-A", "v\r\nX-Injected: 1"}}, {{"X-A\nB", "v"}}, {{"X:A", "v"}}};
    for (const auto& headers : unsafe) {
        EXPECT_EQ(failureKind(client, makeRequest(server.url("/"), "GET", headers)), HttpErrorKind::other);
    }
    // No request reached the server, so the refusal comes before anything is sent.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(HttpTest, MultipartBodiesAreReadByTheServer)
{
    LoopbackHttpServer server;
    CurlHttpClient client;
    // The bytes include a zero and the sequence CR, LF, dash, dash, which also opens a multipart
    // delimiter. Content handled as a C string, or cut at anything short of the full boundary,
    // would come out damaged.
    const std::vector<std::uint8_t> image{0xFF, 0xD8, 0x00, '\r', '\n', '-', '-', 0xFF, 0xD9};
    MultipartBody multipart;
    multipart.addField("purpose", "vision");
    multipart.addField("meta", R"({"a":1})", "application/json");
    multipart.addFile("file", "photo \"1\".jpg", "image/jpeg", image);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(multipart.contentType().rfind("multipart/form-data; boundary=Boundary-", 0), 0u);
    EXPECT_NE(MultipartBody().contentType(), multipart.contentType());

    server.enqueue(ScriptedResponse::json("{}"));
    // The header must come from the same object that builds the body, since another MultipartBody
    // has another boundary and the server could not split the parts.
    HttpRequest request = makeRequest(server.url("/v1/files"), "POST", {{"Content-Type", multipart.contentType()}});
    request.body = multipart.build();
    EXPECT_EQ(client.send(request).statusCode, 200);

    const auto received = server.requests().at(0);
    ASSERT_EQ(received.parts.size(), 3u);
    EXPECT_EQ(received.part("purpose")->content, "vision");
    EXPECT_EQ(received.part("meta")->contentType, "application/json");
    EXPECT_EQ(received.part("meta")->content, R"({"a":1})");
    const auto file = received.part("file");
    ASSERT_TRUE(file);
    // The quotes in the name are sent as %22, because a bare quote would end the quoted file name
    // early.
    EXPECT_EQ(file->fileName, "photo %221%22.jpg");
    EXPECT_EQ(file->contentType, "image/jpeg");
    EXPECT_EQ(file->content, std::string(image.begin(), image.end()));
}

} // namespace
} // namespace quendral
