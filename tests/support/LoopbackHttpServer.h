#pragma once
// An HTTP server on 127.0.0.1 that tests script answer by answer, and that
// records every request it receives. It listens from construction to
// destruction on a free port:
//
//   LoopbackHttpServer server;
//   server.enqueue(ScriptedResponse::json(R"({"ok":true})"));
//   server.enqueue(ScriptedResponse::text("busy", 503).withHeader("Retry-After", "2").withDelay(50ms));
//   server.enqueue(ScriptedResponse::dropped());
//   ... client.send(request with url server.url("/v1/items?limit=2")) ...
//   EXPECT_EQ(server.requests().at(0).path, "/v1/items");

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

/// Holds back the answers that carry it until the test opens it: a client
/// that ends while it holds ended with its answer still on its way, known by
/// construction where a clock would only guess it.
struct AnswerGate {
    std::atomic<bool> open{false};     ///< set by the test: the answers held go
    std::atomic<bool> reached{false};  ///< set by the server: a request waits at it
    std::atomic<bool> answered{false}; ///< set by the server: an answer it held has gone
};

/// One answer of the server.
struct ScriptedResponse {
    int statusCode = 200;
    HttpHeaders headers; ///< a Content-Type here is the body's type
    std::string body;
    std::chrono::milliseconds delay{0}; ///< waited before answering (cut short when the server stops)
    bool dropConnection = false;        ///< close the connection without sending a byte
    bool gzipBody = false;              ///< send the body gzip-compressed, with "Content-Encoding: gzip"
    std::shared_ptr<AnswerGate> gate;   ///< held until it opens (or the server stops, or a minute), after the delay

    static ScriptedResponse json(std::string body, int status = 200);
    static ScriptedResponse text(std::string body, int status = 200);
    /// No body, no headers.
    static ScriptedResponse status(int status);
    /// The connection is closed without an answer.
    static ScriptedResponse dropped();

    ScriptedResponse withHeader(std::string name, std::string value) &&;
    ScriptedResponse withDelay(std::chrono::milliseconds wait) &&;
    ScriptedResponse gzipped() &&;
    ScriptedResponse heldBy(std::shared_ptr<AnswerGate> holder) &&;
};

/// One part of a multipart/form-data request, as the server parsed it.
struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

/// A request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;  ///< percent-encoded, as sent
    std::string query; ///< percent-encoded, without "?"; empty when none
    /// Ordered by name, without regard to case; headers of one name keep the order they were sent in.
    HttpHeaders headers;
    std::string body;                ///< empty for multipart/form-data requests: see parts
    std::vector<RecordedPart> parts; ///< ordered by part name

    /// The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    /// Every value sent under that name, in order.
    std::vector<std::string> headerValues(std::string_view name) const;
    /// Decoded query items in order ("+" stays "+").
    std::vector<UrlQueryItem> queryItems() const;
    /// The value of the first item of that name (nothing for "?flag" and when missing).
    std::optional<std::string> queryValue(std::string_view name) const;
    /// The part of that name; nothing when there is none.
    std::optional<RecordedPart> part(std::string_view name) const;
};

class LoopbackHttpServer {
public:
    /// Answers for requests that find the queue empty; without one, such a request
    /// gets a 500 that names it, so a missing script shows in the test's failure.
    using Fallback = std::function<ScriptedResponse(const RecordedRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const;
    /// "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    /// baseUrl() followed by `pathAndQuery` ("/v1/items?limit=2").
    std::string url(std::string_view pathAndQuery) const;

    /// Adds an answer at the end of the queue; requests take answers in arrival order.
    void enqueue(ScriptedResponse response);
    void setFallback(Fallback fallback);
    /// Answers still waiting in the queue.
    std::size_t pendingResponses() const;

    /// Every request received so far, in arrival order.
    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A port on 127.0.0.1 that nothing listens on (for refused connections).
int closedLoopbackPort();

} // namespace quendral
