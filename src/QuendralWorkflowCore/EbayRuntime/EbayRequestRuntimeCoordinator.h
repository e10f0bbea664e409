#pragma once
// The shared runner of eBay requests: sends one prepared request, repeats it
// when that is safe, writes the request log lines through the caller's logger
// and turns every failed answer into OpenAIItemIdentifierError::requestFailed
// with a readable message built from eBay's error body.
//
//   auto runner = EbayRequestRuntimeCoordinator::makePerformRequest(
//       EbayRequestRuntimeCoordinator::Dependencies::live(clock, cancellation));
//   const auto body = runner(request, "eBay category tree request failed", logger);
//   const auto tree = EbayRequestRuntimeCoordinator::decodeResponse<Tree>(body, "eBay category tree");

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

namespace quendral {

/// Receives one request log line, already redacted. Called from whatever
/// thread runs the request, so it must be safe to call from any thread. An
/// empty function logs nothing.
using EbayRequestLogger = std::function<void(const std::string& line)>;

/// The runner as the eBay coordinators take it in their Dependencies: the
/// request, the text that opens failure messages, the logger; the body of a
/// 2xx answer back.
using EbayPerformRequest = std::function<std::vector<std::uint8_t>(
    const HttpRequest& request, const std::string& errorPrefix, const EbayRequestLogger& requestLogger)>;

namespace EbayRequestRuntimeCoordinator {

/// Attempts of a GET or HEAD; every other method is sent once.
inline constexpr int idempotentAttemptCount = 3;
inline constexpr int retryAfterCapSeconds = 300;
inline constexpr int maximumRetryJitterMilliseconds = 180;
/// Body characters quoted by a decode failure.
inline constexpr std::size_t decodeFailureSnippetLength = 320;

/// An empty client or sleep falls back to the shared client and a real sleep
/// that wakes on `cancellation`; no jitter source means no jitter. The clock
/// is the caller's.
struct Dependencies {
    std::shared_ptr<HttpClient> httpClient;
    /// Handed to every send; the sleep is expected to honour it too.
    CancellationToken cancellation;
    /// Waits between attempts; throws CancellationError when cancelled.
    SleepFunction sleep;
    /// A whole number of milliseconds from 0 to 180, drawn uniformly.
    std::function<int()> jitterMilliseconds;
    /// Reads Retry-After dates against it.
    std::function<Date()> now;

    /// The process's shared HTTP client, a real sleep that wakes on
    /// `cancellation`, a uniform random jitter and the caller's clock.
    static Dependencies live(std::function<Date()> now, CancellationToken cancellation = {});
};

/// Sends the request (3 attempts for GET and HEAD, 1 otherwise) and returns
/// the body of a 2xx answer. Throws requestFailed for failed answers and for
/// transient network failures that outlast the attempts; CancellationError
/// when cancelled; any other send failure as it came.
std::vector<std::uint8_t> performRequest(const HttpRequest& request, std::string_view errorPrefix,
                                         const EbayRequestLogger& requestLogger, const Dependencies& dependencies);

/// performRequest bound to its dependencies.
EbayPerformRequest makePerformRequest(Dependencies dependencies);

namespace detail {
void decodeResponseWith(const std::vector<std::uint8_t>& body, std::string_view endpointLabel,
                        const HttpRequest& request, const std::function<void(const nlohmann::json&)>& decode);
} // namespace detail

/// Decodes a successful body of `request` as T (through T's from_json). Any
/// failure is requestFailed(-1, label + " response decode failed: " + summary
/// + ". keys=" + top-level keys + ", body=" + a 320-character snippet
/// redacted of the request's secrets and by pattern).
template <class T>
T decodeResponse(const std::vector<std::uint8_t>& body, std::string_view endpointLabel, const HttpRequest& request)
{
    T value{};
    detail::decodeResponseWith(body, endpointLabel, request,
                               [&value](const nlohmann::json& json) { from_json(json, value); });
    return value;
}

/// True for requestFailed whose status is negative or 408, 425, 429, 500,
/// 502, 503 or 504; false for everything else.
bool isTransientRequestFailure(const std::exception& error);
/// True for the requestFailed of decodeResponse: an answer came but could not
/// be read, which says nothing about an outage.
bool isResponseDecodeFailure(const std::exception& error);

/// "(unknown-endpoint)" without an address; else its path ("/" when empty),
/// then "?" and the query when there is one. Never the scheme or host.
std::string requestEndpointLabel(const HttpRequest& request);
/// "X-EBAY-C-REQUEST-ID", "X-EBAY-C-REQUESTID", then "X-Request-Id": the first non-blank, trimmed.
std::optional<std::string> requestID(const HttpResponse& response);
/// The answer's Retry-After read by retryAfterSecondsFromHeaderValue.
std::optional<int> retryAfterDelaySeconds(const HttpResponse& response, Date now);
/// Whole seconds from 1 to 300: a positive integer, or an HTTP date ahead of
/// `now` rounded up. Nothing for zero, negatives, past dates and free text.
std::optional<int> retryAfterSecondsFromHeaderValue(std::string_view headerValue, Date now);
/// The seconds of the first "Retry-After: <n>s" the runner wrote into a message, 1 to 300.
std::optional<int> retryAfterSecondsFromErrorMessage(std::string_view message);
/// The items of an eBay error body joined by " | " ("[errorId 1001] message
/// long message"); nothing when the body is no readable error body or says nothing.
std::optional<std::string> decodedErrorMessage(const std::vector<std::uint8_t>& body);
/// "<kind> key=<key> path=<path>" for a JSON read error ("(none)" without a
/// key, "(root)" at the top), "unknown_decoding_error" for anything else.
/// Never quotes the value that failed.
std::string decodingErrorSummary(const std::exception& error);
/// The top-level keys of an object body, sorted and joined by ","; "(none)" otherwise.
std::string responseTopLevelKeysText(const std::vector<std::uint8_t>& body);

/// An identifier placed in an address path, percent-encoded as one segment.
/// Throws requestFailed(-1, ...) naming `label` for a blank identifier, "."
/// and "..", so that callers refuse it before fetching any token.
std::string requiredPathSegment(std::string_view identifier, std::string_view label);

} // namespace EbayRequestRuntimeCoordinator
} // namespace quendral
