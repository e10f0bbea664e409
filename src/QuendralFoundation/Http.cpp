#include "QuendralFoundation/Http.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <mutex>
#include <tuple>
#include <utility>

#include <curl/curl.h>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

namespace {

/// With the first request rather than with the client: curl's start loads
/// OpenSSL's configuration, providers and messages (some 2 MB), which a
/// session that sends nothing never needs. This curl's start may run on any
/// thread (it is built thread-safe), and the static makes it once.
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

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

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
        const bool usable = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                            !(entry->ifa_flags & IFF_LOOPBACK);
        found = usable && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return found;
}

using SteadyClock = std::chrono::steady_clock;

// Far above what any real server sends, and below curl's own limit (whose
// error would read as a lost connection and be retried).
constexpr std::size_t maximumHeaderLines = 1000;
constexpr std::size_t maximumHeaderBytes = 256 * 1024;

struct Transfer {
    HttpResponse response;
    std::size_t maximumBytes = CurlHttpClient::defaultMaximumResponseBytes;
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    const CancellationToken* cancellation = nullptr;
    bool tooLarge = false;
    bool timedOut = false;
    bool badHeaders = false;
    bool atBlockStart = true; // the next header line is the first of an answer's block
    bool bodyStarted = false;
    std::size_t headerLines = 0;
    std::size_t headerBytes = 0;

    // curl checks its own time-out only between reads, and one read of a
    // compressed body can decode to gigabytes; every callback checks it too.
    bool pastDeadline()
    {
        if (deadline != SteadyClock::time_point::max() && SteadyClock::now() >= deadline) timedOut = true;
        return timedOut;
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    auto& body = transfer.response.body;
    transfer.bodyStarted = true;
    if (bytes > transfer.maximumBytes || body.size() > transfer.maximumBytes - bytes) {
        transfer.tooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    if (transfer.pastDeadline()) return 0;
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& transfer = *static_cast<Transfer*>(userData);
    auto& headers = transfer.response.headers;
    const std::size_t bytes = size * count;
    transfer.headerBytes += bytes;
    if (++transfer.headerLines > maximumHeaderLines || transfer.headerBytes > maximumHeaderBytes) {
        transfer.badHeaders = true;
        return 0;
    }
    if (transfer.pastDeadline()) return 0;
    const std::string_view line(data, bytes);
    const bool startsBlock = std::exchange(transfer.atBlockStart, false);
    if (trimmedHeaderSpace(line).empty()) {
        // The blank line ends a block; a "100 Continue" or a proxy's answer may follow with another.
        transfer.atBlockStart = true;
    } else if (startsBlock && !transfer.bodyStarted && line.rfind("HTTP/", 0) == 0) {
        // Only a real status line starts a new answer: only the last answer's headers are kept.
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
    auto& transfer = *static_cast<Transfer*>(userData);
    if (transfer.cancellation && transfer.cancellation->isCancelled()) return 1;
    return transfer.pastDeadline() ? 1 : 0;
}

[[noreturn]] void fail(CURLcode code, const Transfer& transfer, long osErrno, const char* detail)
{
    if (transfer.timedOut) throw HttpError(HttpErrorKind::timedOut, "The request timed out.");
    if (transfer.badHeaders) {
        throw HttpError(HttpErrorKind::badServerResponse, "The server's answer has too many or too large headers.");
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: throw HttpError(HttpErrorKind::timedOut, "The request timed out.");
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
    case CURLE_PARTIAL_FILE: throw HttpError(HttpErrorKind::networkConnectionLost, "The network connection was lost.");
    case CURLE_COULDNT_RESOLVE_PROXY: throw HttpError(HttpErrorKind::dnsLookupFailed, "The DNS lookup failed.");
    case CURLE_ABORTED_BY_CALLBACK: throw HttpError(HttpErrorKind::cancelled, "cancelled");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        throw HttpError(HttpErrorKind::secureConnectionFailed,
                        std::string("A secure connection to the server could not be made: ") +
                            (detail && *detail ? detail : curl_easy_strerror(code)));
    case CURLE_FILESIZE_EXCEEDED:
        throw HttpError(HttpErrorKind::resourceUnavailable, "The resource exceeds the maximum size.");
    case CURLE_WRITE_ERROR:
        if (transfer.tooLarge) {
            throw HttpError(HttpErrorKind::resourceUnavailable, "The resource exceeds the maximum size.");
        }
        break;
    default: break;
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

    /// Runs the transfer to its end; CURLE_ABORTED_BY_CALLBACK when cancelled,
    /// CURLE_OPERATION_TIMEDOUT once `transfer`'s deadline has passed.
    CURLcode run(Transfer& transfer)
    {
        int running = 1;
        while (true) {
            if (cancellation && cancellation->isCancelled()) return CURLE_ABORTED_BY_CALLBACK;
            if (transfer.pastDeadline()) return CURLE_OPERATION_TIMEDOUT;
            if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
            if (running == 0) break;
            int waitMs = 1000;
            if (transfer.deadline != SteadyClock::time_point::max()) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer.deadline - SteadyClock::now());
                waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, waitMs));
            }
            if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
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

std::string httpReasonPhrase(int statusCode)
{
    switch (statusCode) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 425: return "Too Early";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return "HTTP " + std::to_string(statusCode);
    }
}

std::string quotedAnswerExcerpt(std::string_view text) { return text::shortened(text, quotedAnswerCharacterLimit); }

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(std::move(options)) {}

namespace {

// One request of an exchange: the first, or one that follows a redirect.
struct HttpHop {
    std::string method;
    std::string url;
    HttpHeaders headers;
    bool sendsBody = true; // false once a redirect turned the request into a GET
};

struct HopResult {
    HttpResponse response;
    std::optional<std::string> redirectUrl; // the Location, resolved, of a 3xx answer
};

HopResult performHop(const HttpHop& hop, const std::vector<std::uint8_t>& requestBody, std::size_t maximumBytes,
                     SteadyClock::time_point deadline, const CancellationToken* cancellation)
{
    EasyHandle easy;
    if (!easy.handle) throw HttpError(HttpErrorKind::other, "The request failed: no transfer handle");
    CURL* curl = easy.handle;
    Transfer transfer;
    transfer.maximumBytes = maximumBytes;
    transfer.deadline = deadline;
    transfer.cancellation = cancellation;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::vector<std::uint8_t> noBody;
    const std::vector<std::uint8_t>& body = hop.sendsBody ? requestBody : noBody;

    HeaderList headers;
    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : hop.headers) {
        hasContentType = hasContentType || text::equalsAsciiCaseInsensitive(name, "Content-Type");
        hasExpect = hasExpect || text::equalsAsciiCaseInsensitive(name, "Expect");
        // curl drops "Name:" with nothing after it; "Name;" sends an empty value.
        headers.add(value.empty() ? name + ";" : name + ": " + value);
    }
    // curl would otherwise add a form content type to every body and hold large
    // bodies back for "100 Continue"; the request goes out as the caller wrote it.
    if (!hasContentType) headers.add("Content-Type:");
    if (!hasExpect) headers.add("Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, hop.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    // Redirects are followed by CurlHttpClient::send, which decides what goes on to the next host.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (deadline != SteadyClock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        if (left <= 0) throw HttpError(HttpErrorKind::timedOut, "The request timed out.");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<long long>(left, LONG_MAX)));
    }
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumBytes));

    const std::string& method = hop.method;
    const bool sendsBody = !body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && body.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (sendsBody) {
            static const char empty = 0;
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                             body.empty() ? &empty : reinterpret_cast<const char*>(body.data()));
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
        result = run.run(transfer);
    }
    if (cancellation && cancellation->isCancelled()) throw HttpError(HttpErrorKind::cancelled, "cancelled");
    if (result == CURLE_ABORTED_BY_CALLBACK && !transfer.timedOut) {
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
    HopResult out{std::move(transfer.response), std::nullopt};
    char* location = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) out.redirectUrl = location;
    return out;
}

// Scheme, host and port (the scheme's own when none is written).
std::optional<std::tuple<std::string, std::string, int>> originOf(const std::string& url)
{
    const auto parsed = Url::parse(url);
    if (!parsed) return std::nullopt;
    std::string scheme = parsed->scheme();
    const int port = parsed->port().value_or(scheme == "https" ? 443 : scheme == "http" ? 80 : -1);
    return std::make_tuple(std::move(scheme), parsed->host(), port);
}

} // namespace

bool isSecretHeader(std::string_view name, const HttpRequest& request)
{
    for (std::string_view secret : {"Authorization", "Proxy-Authorization", "Cookie", "x-api-key", "x-goog-api-key"}) {
        if (text::equalsAsciiCaseInsensitive(name, secret)) return true;
    }
    return std::any_of(request.secretHeaderNames.begin(), request.secretHeaderNames.end(),
                       [&](const std::string& m) { return text::equalsAsciiCaseInsensitive(name, m); });
}

HttpResponse CurlHttpClient::send(const HttpRequest& request, const CancellationToken* cancellation)
{
    ensureCurlInitialised();
    if (cancellation && cancellation->isCancelled()) throw HttpError(HttpErrorKind::cancelled, "cancelled");

    if (hasLineBreak(request.method) || hasLineBreak(request.url)) {
        throw HttpError(HttpErrorKind::other, "The request failed: line break in method or address");
    }
    for (const auto& [name, value] : request.headers) {
        // A line break would let a value add headers of its own.
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            throw HttpError(HttpErrorKind::other, "The request failed: invalid header \"" + name + "\"");
        }
    }

    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    if (const double seconds = request.timeout.count(); seconds > 0 && seconds < 1e9) {
        deadline = SteadyClock::now() + std::chrono::ceil<SteadyClock::duration>(request.timeout);
    }

    constexpr int maximumRedirects = 10;
    HttpHop hop{request.method, request.url, request.headers, true};
    for (int redirects = 0;; ++redirects) {
        HopResult result = performHop(hop, request.body, options_.maximumResponseBytes, deadline, cancellation);
        const int status = result.response.statusCode;
        const bool isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!options_.followRedirects || !isRedirect || !result.redirectUrl) return std::move(result.response);
        if (redirects == maximumRedirects) {
            throw HttpError(HttpErrorKind::other, "The request failed: more than 10 redirects");
        }
        const auto from = originOf(hop.url);
        const auto to = originOf(*result.redirectUrl);
        if (!to || (std::get<0>(*to) != "http" && std::get<0>(*to) != "https")) {
            throw HttpError(HttpErrorKind::other,
                            "The request failed: redirect to an address that is not http or https");
        }
        if (from != to) {
            std::erase_if(hop.headers, [&](const auto& header) { return isSecretHeader(header.first, request); });
        }
        // As browsers do: 303 turns anything but HEAD into a GET, 301 and 302 turn a POST into one.
        if ((status == 303 && hop.method != "HEAD") || ((status == 301 || status == 302) && hop.method == "POST")) {
            hop.method = "GET";
            hop.sendsBody = false;
            std::erase_if(hop.headers, [](const auto& header) {
                return text::equalsAsciiCaseInsensitive(header.first, "Content-Type") ||
                       text::equalsAsciiCaseInsensitive(header.first, "Content-Length");
            });
        }
        hop.url = std::move(*result.redirectUrl);
    }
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
    append(parts_, "Content-Disposition: form-data; name=" + quotedParameter(name) +
                       "; filename=" + quotedParameter(fileName) + "\r\n");
    append(parts_, "Content-Type: " +
                       (contentType.empty() ? std::string("application/octet-stream") : headerValue(contentType)) +
                       "\r\n\r\n");
    parts_.insert(parts_.end(), data.begin(), data.end());
    append(parts_, "\r\n");
}

std::string MultipartBody::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::vector<std::uint8_t> MultipartBody::build() const
{
    std::vector<std::uint8_t> body = parts_;
    append(body, "--" + boundary_ + "--\r\n");
    return body;
}

} // namespace quendral
