#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <httplib.h>
#include <zlib.h>

namespace quendral {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string gzip(const std::string& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip compression failed");
    return out;
}

// httplib gives handlers no socket, so a dropped connection finds the server's
// end of it by its address pair and shuts it down before anything is written.
void shutDownConnection(int serverPort, int clientPort)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == clientPort) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest out;
    out.method = request.method;
    const std::size_t question = request.target.find('?');
    out.path = request.target.substr(0, question);
    if (question != std::string::npos) out.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) {
        // httplib files the connection's addresses among the headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        out.headers.emplace_back(name, value);
    }
    out.body = request.body;
    for (const auto& [name, file] : request.files) {
        out.parts.push_back({file.name, file.filename, file.content_type, file.content});
    }
    return out;
}

} // namespace

ScriptedResponse ScriptedResponse::json(std::string body, int status)
{
    ScriptedResponse response = ScriptedResponse::status(status);
    response.headers.emplace_back("Content-Type", "application/json");
    response.body = std::move(body);
    return response;
}

ScriptedResponse ScriptedResponse::text(std::string body, int status)
{
    ScriptedResponse response = ScriptedResponse::status(status);
    response.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    response.body = std::move(body);
    return response;
}

ScriptedResponse ScriptedResponse::status(int status)
{
    ScriptedResponse response;
    response.statusCode = status;
    return response;
}

ScriptedResponse ScriptedResponse::dropped()
{
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

ScriptedResponse ScriptedResponse::withHeader(std::string name, std::string value) &&
{
    headers.emplace_back(std::move(name), std::move(value));
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::withDelay(std::chrono::milliseconds wait) &&
{
    delay = wait;
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::heldBy(std::shared_ptr<AnswerGate> holder) &&
{
    gate = std::move(holder);
    return std::move(*this);
}

ScriptedResponse ScriptedResponse::gzipped() &&
{
    gzipBody = true;
    return std::move(*this);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringAsciiCase(key, name)) return value;
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerValues(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringAsciiCase(key, name)) values.push_back(value);
    }
    return values;
}

std::vector<UrlQueryItem> RecordedRequest::queryItems() const
{
    const auto url = Url::parse("http://127.0.0.1/?" + query);
    return url ? url->queryItems() : std::vector<UrlQueryItem>{};
}

std::optional<std::string> RecordedRequest::queryValue(std::string_view name) const
{
    for (auto& item : queryItems()) {
        if (item.name == name) return item.value;
    }
    return std::nullopt;
}

std::optional<RecordedPart> RecordedRequest::part(std::string_view name) const
{
    for (const auto& p : parts) {
        if (p.name == name) return p;
    }
    return std::nullopt;
}

struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::deque<ScriptedResponse> queue;
    Fallback fallback;
    std::vector<RecordedRequest> received;

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        RecordedRequest recorded = record(request);
        ScriptedResponse answer;
        {
            std::unique_lock lock(mutex);
            received.push_back(recorded);
            if (!queue.empty()) {
                answer = std::move(queue.front());
                queue.pop_front();
            } else if (fallback) {
                Fallback f = fallback;
                lock.unlock();
                answer = f(recorded);
                lock.lock();
            } else {
                answer = ScriptedResponse::text(
                    "LoopbackHttpServer: no scripted response for " + request.method + " " + request.target, 500);
            }
            if (answer.delay.count() > 0) stopped.wait_for(lock, answer.delay, [&] { return stopping; });
            if (answer.gate) {
                // A minute at most: a client that waits that long for it is
                // told by `answered`, rather than by the test's time limit.
                answer.gate->reached = true;
                const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (!stopping && !answer.gate->open && std::chrono::steady_clock::now() < until)
                    stopped.wait_for(lock, std::chrono::milliseconds(10));
                answer.gate->answered = true;
            }
        }

        if (answer.dropConnection) {
            shutDownConnection(port, request.remote_port);
            return;
        }

        std::string contentType = "application/octet-stream";
        response.status = answer.statusCode;
        for (const auto& [name, value] : answer.headers) {
            if (equalsIgnoringAsciiCase(name, "Content-Type")) {
                contentType = value;
            } else {
                response.set_header(name, value);
            }
        }
        std::string body = answer.gzipBody ? gzip(answer.body) : std::move(answer.body);
        if (answer.gzipBody) response.set_header("Content-Encoding", "gzip");
        // A content provider of known length is written as it stands: httplib
        // compresses a plain body on its own when the client accepts it, which
        // would hide what the test scripted.
        const std::size_t length = body.size();
        if (length == 0) {
            response.set_content("", contentType);
        } else {
            auto shared = std::make_shared<std::string>(std::move(body));
            response.set_content_provider(length, contentType,
                                          [shared](std::size_t offset, std::size_t size, httplib::DataSink& sink) {
                                              return sink.write(shared->data() + offset, size);
                                          });
        }
    }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>())
{
    // A client that goes away mid-answer must not take the test process with it.
    std::signal(SIGPIPE, SIG_IGN);

    Impl& impl = *impl_;
    const auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.handle(request, response);
    };
    impl.server.Get(".*", handler);
    impl.server.Post(".*", handler);
    impl.server.Put(".*", handler);
    impl.server.Patch(".*", handler);
    impl.server.Delete(".*", handler);
    impl.server.Options(".*", handler);
    impl.server.set_keep_alive_timeout(1);

    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind to 127.0.0.1");
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // httplib's stop() does nothing until the accept loop runs, so a server
    // destroyed at once would otherwise leave that loop running for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackHttpServer::port() const { return impl_->port; }

std::string LoopbackHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string LoopbackHttpServer::url(std::string_view pathAndQuery) const
{
    return baseUrl() + std::string(pathAndQuery);
}

void LoopbackHttpServer::enqueue(ScriptedResponse response)
{
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(response));
}

void LoopbackHttpServer::setFallback(Fallback fallback)
{
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(fallback);
}

std::size_t LoopbackHttpServer::pendingResponses() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->queue.size();
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

int closedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("closedLoopbackPort: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    if (!ok) throw std::runtime_error("closedLoopbackPort: cannot bind");
    return ntohs(address.sin_port);
}

} // namespace quendral
