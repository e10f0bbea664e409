#pragma once
// The HTTP client every outside call goes through. CurlHttpClient (libcurl in
// Http.cpp) is the real one; tests use a loopback server or a fake client.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers; ///< sent in this order
    std::vector<std::uint8_t> body;
    /// The whole exchange: connecting, every redirect, the body and its
    /// decompression. Zero or less: none.
    std::chrono::duration<double> timeout = std::chrono::seconds(60);
    /// Names (any case) of further headers that carry a secret. Like
    /// Authorization, Proxy-Authorization, Cookie, x-api-key and x-goog-api-key,
    /// they are not sent on after a redirect to another origin (scheme, host or port).
    std::vector<std::string> secretHeaderNames;

    void setBody(std::string_view text) { body.assign(text.begin(), text.end()); }
};

/// Whether the header of that name (any case) carries a secret of the request:
/// Authorization, Proxy-Authorization, Cookie, x-api-key, x-goog-api-key, or
/// one the request names in secretHeaderNames.
bool isSecretHeader(std::string_view name, const HttpRequest& request);

struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;

    /// The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

/// How a request failed before an answer came. Each kind has a stable code
/// (the URL-loading error codes the rest of the system was written against).
enum class HttpErrorKind {
    timedOut = -1001,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    dnsLookupFailed = -1006,
    notConnectedToInternet = -1009,
    resourceUnavailable = -1008,
    badServerResponse = -1011,      ///< an answer that cannot be read as HTTP (too many or too large headers)
    secureConnectionFailed = -1200, ///< the TLS handshake or the server's certificate failed
    cancelled = -999,
    other = -1,
};

class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    HttpErrorKind kind() const { return kind_; }
    int code() const { return static_cast<int>(kind_); }

private:
    HttpErrorKind kind_;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Sends the request and returns any answer, whatever its status. Throws
    /// HttpError when no answer came; a cancelled token gives HttpErrorKind::cancelled.
    virtual HttpResponse send(const HttpRequest& request, const CancellationToken* cancellation = nullptr) = 0;
};

/// libcurl-backed client: follows no redirects unless asked (then at most 10,
/// secret headers dropped when one leaves the origin), accepts gzip and
/// deflate, verifies TLS peers. Safe to use from several threads at once.
class CurlHttpClient : public HttpClient {
public:
    /// Room for the largest answer we expect (the category tree, tens of
    /// megabytes) while a hostile or compressed answer cannot fill the memory.
    static constexpr std::size_t defaultMaximumResponseBytes = std::size_t{256} * 1024 * 1024;

    struct Options {
        bool followRedirects = false;
        /// Larger answers (measured after decompression) fail as resourceUnavailable.
        std::size_t maximumResponseBytes = defaultMaximumResponseBytes;
    };
    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    HttpResponse send(const HttpRequest& request, const CancellationToken* cancellation = nullptr) override;

private:
    Options options_;
};

/// The standard reason phrase of an HTTP status ("Service Unavailable");
/// "HTTP " and the number for a status without one.
std::string httpReasonPhrase(int statusCode);

/// The longest answer text a failure message quotes, in user-perceived characters.
inline constexpr std::size_t quotedAnswerCharacterLimit = 2000;
/// A server's answer cut to fit a failure message: the eBay and the AI
/// provider failures quote as much. Takes out no secret: callers take out the
/// request's own secrets first, so that the cut cannot leave a piece of one behind.
std::string quotedAnswerExcerpt(std::string_view text);

/// The shared client of the process.
std::shared_ptr<HttpClient> defaultHttpClient();

/// A multipart/form-data body.
class MultipartBody {
public:
    explicit MultipartBody(std::string boundary = {}); ///< random boundary when empty
    void addField(std::string_view name, std::string_view value, std::string_view contentType = {});
    void addFile(std::string_view name, std::string_view fileName, std::string_view contentType,
                 const std::vector<std::uint8_t>& data);
    /// "multipart/form-data; boundary=..."
    std::string contentType() const;
    /// The encoded body, closing boundary included.
    std::vector<std::uint8_t> build() const;

private:
    std::string boundary_;
    std::vector<std::uint8_t> parts_;
};

} // namespace quendral
