#include "QuendralFoundation/Http.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <mutex>

#include <curl/curl.h>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

void ensureCurlInitialised()
{
    static const bool initialised = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)initialised;
}

std::string_view trimmedHeaderSpace(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether any interface other than loopback is up with an address: without one
// a failed lookup or connect means the machine is offline, not that the host is wrong.
bool hasNetworkInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const bool usable = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING)
            && !(entry->ifa_flags & IFF_LOOPBACK);
        found = usable && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

struct Transfer {
    HttpResponse response;
    std::optional<std::size_t> maximumBytes;
    bool tooLarge = false;
    const CancellationToken* cancellation = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    auto& body = transfer.response.body;
    if (transfer.maximumBytes && body.size() + bytes > *transfer.maximumBytes) {
        transfer.tooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& headers = static_cast<Transfer*>(userData)->response.headers;
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        // A status line starts a new answer (after a redirect or "100 Continue"):
        // only the last answer's headers are kept.
        headers.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        const std::string_view more = trimmedHeaderSpace(line);
        if (!headers.empty() && !more.empty()) headers.back().second += " " + std::string(more);
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(std::string(trimmedHeaderSpace(line.substr(0, colon))),
                             std::string(trimmedHeaderSpace(line.substr(colon + 1))));
    }
    return bytes;
}

int onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& transfer = *static_cast<const Transfer*>(userData);
    return transfer.cancellation && transfer.cancellation->isCancelled() ? 1 : 0;
}

[[noreturn]] void fail(CURLcode code, const Transfer& transfer, long osErrno, const char* detail)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        throw HttpError(HttpErrorKind::timedOut, "The request timed out.");
    case CURLE_COULDNT_RESOLVE_HOST:
        if (!hasNetworkInterface()) {
            throw HttpError(HttpErrorKind::notConnectedToInternet, "The Internet connection appears to be offline.");
        }
        throw HttpError(HttpErrorKind::cannotFindHost, "A server with the specified hostname could not be found.");
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN) {
            throw HttpError(HttpErrorKind::notConnectedToInternet, "The Internet connection appears to be offline.");
        }
        throw HttpError(HttpErrorKind::cannotConnectToHost, "Could not connect to the server.");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        throw HttpError(HttpErrorKind::networkConnectionLost, "The network connection was lost.");
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw HttpError(HttpErrorKind::dnsLookupFailed, "The DNS lookup failed.");
    case CURLE_ABORTED_BY_CALLBACK:
        throw HttpError(HttpErrorKind::cancelled, "cancelled");
    case CURLE_FILESIZE_EXCEEDED:
        throw HttpError(HttpErrorKind::resourceUnavailable, "The resource exceeds the maximum size.");
    case CURLE_WRITE_ERROR:
        if (transfer.tooLarge) {
            throw HttpError(HttpErrorKind::resourceUnavailable, "The resource exceeds the maximum size.");
        }
        break;
    default:
        break;
    }
    throw HttpError(HttpErrorKind::other,
                    std::string("The request failed: ") + (detail && *detail ? detail : curl_easy_strerror(code)));
}

struct EasyHandle {
    CURL* handle = curl_easy_init();
    ~EasyHandle() { curl_easy_cleanup(handle); }
};

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line)
    {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) throw std::bad_alloc();
        list = grown;
    }
};

// Lets a cancellation from another thread wake the transfer's poll at once.
// The multi handle is cleared under the lock before it is freed, so a late
// callback finds nothing to wake.
struct Waker {
    std::mutex mutex;
    CURLM* multi = nullptr;
};

struct MultiRun {
    CURLM* multi = curl_multi_init();
    CURL* easy;
    std::shared_ptr<Waker> waker = std::make_shared<Waker>();
    const CancellationToken* cancellation;
    int callbackId = 0;

    MultiRun(CURL* e, const CancellationToken* token) : easy(e), cancellation(token)
    {
        if (!multi) throw HttpError(HttpErrorKind::other, "The request failed: no transfer handle");
        curl_multi_add_handle(multi, easy);
        waker->multi = multi;
        if (cancellation) {
            callbackId = cancellation->onCancel([w = waker] {
                std::lock_guard lock(w->mutex);
                if (w->multi) curl_multi_wakeup(w->multi);
            });
        }
    }
    ~MultiRun()
    {
        {
            std::lock_guard lock(waker->mutex);
            waker->multi = nullptr;
        }
        if (cancellation) cancellation->removeOnCancel(callbackId);
        curl_multi_remove_handle(multi, easy);
        curl_multi_cleanup(multi);
    }

    /// Runs the transfer to its end; CURLE_ABORTED_BY_CALLBACK when cancelled.
    CURLcode run()
    {
        int running = 1;
        while (true) {
            if (cancellation && cancellation->isCancelled()) return CURLE_ABORTED_BY_CALLBACK;
            if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running == 0) break;
            if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
        }
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) return message->data.result;
        }
        return CURLE_FAILED_INIT;
    }
};

} // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (text::equalsAsciiCaseInsensitive(key, name)) return value;
    }
    return std::nullopt;
}

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options))
{
    ensureCurlInitialised();
}

HttpResponse CurlHttpClient::send(const HttpRequest& request, const CancellationToken* cancellation)
{
    ensureCurlInitialised();
    if (cancellation && cancellation->isCancelled()) throw HttpError(HttpErrorKind::cancelled, "cancelled");

    EasyHandle easy;
    if (!easy.handle) throw HttpError(HttpErrorKind::other, "The request failed: no transfer handle");
    CURL* curl = easy.handle;
    Transfer transfer;
    transfer.maximumBytes = options_.maximumResponseBytes;
    transfer.cancellation = cancellation;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    if (hasLineBreak(request.method) || hasLineBreak(request.url)) {
        throw HttpError(HttpErrorKind::other, "The request failed: line break in method or address");
    }

    HeaderList headers;
    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        // A line break would let a value add headers of its own.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            throw HttpError(HttpErrorKind::other, "The request failed: invalid header \"" + name + "\"");
        }
        hasContentType = hasContentType || text::equalsAsciiCaseInsensitive(name, "Content-Type");
        hasExpect = hasExpect || text::equalsAsciiCaseInsensitive(name, "Expect");
        // curl drops "Name:" with nothing after it; "Name;" sends an empty value.
        headers.add(value.empty() ? name + ";" : name + ": " + value);
    }
    // curl would otherwise add a form content type to every body and hold large
    // bodies back for "100 Continue"; the request goes out as the caller wrote it.
    if (!hasContentType) headers.add("Content-Type:");
    if (!hasExpect) headers.add("Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options_.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);

    const double timeoutMs = std::ceil(request.timeout.count() * 1000.0);
    if (timeoutMs > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(timeoutMs, double(LONG_MAX))));
    }
    if (options_.maximumResponseBytes) {
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*options_.maximumResponseBytes));
    }

    const std::string& method = request.method;
    const bool sendsBody = !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (sendsBody) {
            static const char empty = 0;
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                             request.body.empty() ? &empty : reinterpret_cast<const char*>(request.body.data()));
        }
        if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    CURLcode result;
    {
        MultiRun run(curl, cancellation);
        result = run.run();
    }
    if (result == CURLE_ABORTED_BY_CALLBACK || (cancellation && cancellation->isCancelled())) {
        throw HttpError(HttpErrorKind::cancelled, "cancelled");
    }
    if (result != CURLE_OK) {
        long osErrno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
        fail(result, transfer, osErrno, errorBuffer);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.statusCode = static_cast<int>(status);
    return std::move(transfer.response);
}

std::shared_ptr<HttpClient> defaultHttpClient()
{
    static const std::shared_ptr<HttpClient> client = std::make_shared<CurlHttpClient>();
    return client;
}

namespace {

std::string randomBoundary()
{
    const auto bytes = crypto::secureRandomBytes(16);
    return "Boundary-" + crypto::hexEncode(bytes.data(), bytes.size());
}

// Quotes a name for a Content-Disposition parameter the way browsers encode
// form fields: a quote or a line break cannot end the parameter early.
std::string quotedParameter(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "%22"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string headerValue(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

void append(std::vector<std::uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace

MultipartBody::MultipartBody(std::string boundary)
    : boundary_(boundary.empty() ? randomBoundary() : std::move(boundary))
{
}

void MultipartBody::addField(std::string_view name, std::string_view value, std::string_view contentType)
{
    append(parts_, "--" + boundary_ + "\r\n");
    append(parts_, "Content-Disposition: form-data; name=" + quotedParameter(name) + "\r\n");
    if (!contentType.empty()) append(parts_, "Content-Type: " + headerValue(contentType) + "\r\n");
    append(parts_, "\r\n");
    append(parts_, value);
    append(parts_, "\r\n");
}

void MultipartBody::addFile(std::string_view name, std::string_view fileName, std::string_view contentType,
                            const std::vector<std::uint8_t>& data)
{
    append(parts_, "--" + boundary_ + "\r\n");
    append(parts_, "Content-Disposition: form-data; name=" + quotedParameter(name)
                       + "; filename=" + quotedParameter(fileName) + "\r\n");
    append(parts_, "Content-Type: "
                       + (contentType.empty() ? std::string("application/octet-stream") : headerValue(contentType))
                       + "\r\n\r\n");
    parts_.insert(parts_.end(), data.begin(), data.end());
    append(parts_, "\r\n");
}

std::string MultipartBody::contentType() const
{
    return "multipart/form-data; boundary=" + boundary_;
}

std::vector<std::uint8_t> MultipartBody::build() const
{
    std::vector<std::uint8_t> body = parts_;
    append(body, "--" + boundary_ + "--\r\n");
    return body;
}

} // namespace quendral
