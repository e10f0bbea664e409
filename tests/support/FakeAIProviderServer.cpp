#include "support/FakeAIProviderServer.h"

namespace quendral::test {

FakeAIProviderServer::FakeAIProviderServer(Router router)
    : router_(std::move(router)), server_(std::make_unique<LoopbackHttpServer>())
{
    server_->setFallback([this](const RecordedRequest& request) { return answer(request); });
}

FakeAIProviderServer::~FakeAIProviderServer() = default;

Url FakeAIProviderServer::baseURL() const { return *Url::parse(server_->baseUrl()); }

void FakeAIProviderServer::enqueue(const std::string& route, ScriptedResponse response)
{
    const std::lock_guard lock(mutex_);
    queues_[route].push_back(std::move(response));
}

void FakeAIProviderServer::setDefaultAnswer(const std::string& route, Answer answer)
{
    const std::lock_guard lock(mutex_);
    defaults_[route] = std::move(answer);
}

std::vector<RecordedRequest> FakeAIProviderServer::requests(const std::string& route) const
{
    std::vector<RecordedRequest> selected;
    for (auto& request : server_->requests()) {
        if (route.empty() || router_(request) == route) selected.push_back(std::move(request));
    }
    return selected;
}

std::vector<nlohmann::json> FakeAIProviderServer::requestBodies(const std::string& route) const
{
    std::vector<nlohmann::json> bodies;
    for (const auto& request : requests(route)) {
        bodies.push_back(nlohmann::json::parse(request.body, nullptr, false));
        if (bodies.back().is_discarded()) bodies.back() = nullptr;
    }
    return bodies;
}

std::size_t FakeAIProviderServer::requestCount(const std::string& route) const { return requests(route).size(); }

std::optional<ScriptedResponse> FakeAIProviderServer::refusal(const RecordedRequest&) const { return std::nullopt; }

ScriptedResponse FakeAIProviderServer::unknownRoute(const RecordedRequest& request) const
{
    return ScriptedResponse::json(
        R"({"error":{"message":"Unknown request: )" + request.method + " " + request.path + R"("}})", 404);
}

ScriptedResponse FakeAIProviderServer::answer(const RecordedRequest& request)
{
    if (auto refused = refusal(request)) return std::move(*refused);
    const std::string route = router_(request);
    if (route.empty()) return unknownRoute(request);
    Answer fallback;
    {
        const std::lock_guard lock(mutex_);
        auto& queue = queues_[route];
        if (!queue.empty()) {
            ScriptedResponse scripted = std::move(queue.front());
            queue.pop_front();
            return scripted;
        }
        fallback = defaults_[route];
    }
    if (!fallback) return unknownRoute(request);
    return fallback(request);
}

ScriptedResponse htmlErrorPage(int status)
{
    const char* phrase = status == 500   ? "Internal Server Error"
                         : status == 503 ? "Service Temporarily Unavailable"
                         : status == 504 ? "Gateway Time-out"
                                         : "Bad Gateway";
    const std::string title = std::to_string(status) + " " + phrase;
    std::string page = "<html>\r\n<head><title>" + title + "</title></head>\r\n<body>\r\n<center><h1>" + title +
                       "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
    ScriptedResponse response = ScriptedResponse::status(status);
    response.headers.emplace_back("Content-Type", "text/html");
    response.body = std::move(page);
    return response;
}

} // namespace quendral::test
