#pragma once
// The common ground of the fake AI providers: a loopback server whose requests
// are sorted into routes ("chat", "models", ...), each with its own queue of
// scripted answers and a default answer for when the queue is empty.
//
//   FakeOpenAICompatibleProvider openAI;
//   openAI.enqueue("chat", openAI.rateLimited(7));       // then the default answer
//   ... client calls with base address openAI.baseURL() ...
//   EXPECT_EQ(openAI.requestBodies("chat").at(0)["model"], "gpt-5.6-terra");

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Url.h"
#include "support/LoopbackHttpServer.h"

namespace quendral::test {

class FakeAIProviderServer {
public:
    using Answer = std::function<ScriptedResponse(const RecordedRequest&)>;
    /// The route of a request; empty for a request the provider has no endpoint for.
    using Router = std::function<std::string(const RecordedRequest&)>;

    explicit FakeAIProviderServer(Router router);
    virtual ~FakeAIProviderServer();
    FakeAIProviderServer(const FakeAIProviderServer&) = delete;
    FakeAIProviderServer& operator=(const FakeAIProviderServer&) = delete;

    /// "http://127.0.0.1:<port>": the provider's origin, without a path.
    Url baseURL() const;

    /// Queues an answer for the route; requests take the route's answers in
    /// arrival order, then its default answer.
    void enqueue(const std::string& route, ScriptedResponse response);
    /// Replaces the route's default answer.
    void setDefaultAnswer(const std::string& route, Answer answer);

    /// Requests received for the route (all of them for an empty route), in order.
    std::vector<RecordedRequest> requests(const std::string& route = {}) const;
    /// Their bodies read as JSON (null for a body that is not JSON).
    std::vector<nlohmann::json> requestBodies(const std::string& route) const;
    std::size_t requestCount(const std::string& route = {}) const;

protected:
    /// Runs before the route's queue is consulted: a refusal (a wrong key, a
    /// missing header) answers the request in its place.
    virtual std::optional<ScriptedResponse> refusal(const RecordedRequest& request) const;
    /// The answer to a request for no known route.
    virtual ScriptedResponse unknownRoute(const RecordedRequest& request) const;

private:
    ScriptedResponse answer(const RecordedRequest& request);

    Router router_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<ScriptedResponse>> queues_;
    std::map<std::string, Answer> defaults_;
    std::unique_ptr<LoopbackHttpServer> server_; ///< last, so it stops before the state it reads goes
};

/// A 5xx page as a proxy in front of a provider serves it: HTML, not JSON.
ScriptedResponse htmlErrorPage(int status);

} // namespace quendral::test
