#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"
#include "QuendralWorkflowCore/HttpRetry/RetryAfterHeader.h"
#include "QuendralWorkflowCore/HttpRetry/TransientNetworkFailure.h"

namespace quendral::EbayRequestRuntimeCoordinator {
namespace {

constexpr std::string_view decodeFailureMarker = " response decode failed: ";

const OpenAIItemIdentifierError* asRequestFailure(const std::exception& error)
{
    const auto* shared = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (shared && shared->kind() == OpenAIItemIdentifierError::Kind::requestFailed) return shared;
    return nullptr;
}

/// An answer without an HTTP status is no answer at all, and is told as such.
OpenAIItemIdentifierError noHttpResponseFailure()
{
    return OpenAIItemIdentifierError::transportFailed(HttpErrorKind::other, "No HTTP response");
}

bool isTransientEbayStatus(int status)
{
    switch (status) {
    case 408:
    case 425:
    case 429:
    case 500:
    case 502:
    case 503:
    case 504: return true;
    default: return false;
    }
}

std::string_view bytesAsText(const std::vector<std::uint8_t>& body)
{
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

/// Every line leaves through the redactor: labels carry queries, failures carry answers.
void writeRequestLine(const EbayRequestLogger& logger, const std::string& line, const EbayRequestSecrets& secrets)
{
    if (logger) logger(sanitizedDebugText(line, secrets));
}

/// The answer's request id as a message may quote it: a server can put anything there.
std::optional<std::string> quotedRequestID(const HttpResponse& response, const EbayRequestSecrets& secrets)
{
    const auto id = requestID(response);
    if (!id) return std::nullopt;
    return sanitizedQuotedAnswerText(*id, secrets);
}

std::string responseLine(int status, const std::string& method, const std::string& label, const HttpResponse& response,
                         const EbayRequestSecrets& secrets)
{
    std::string line = "RESPONSE " + std::to_string(status) + ": " + method + " " + label;
    if (const auto id = quotedRequestID(response, secrets)) line += " request-id=" + *id;
    return line;
}

std::string failedAnswerMessage(std::string_view errorPrefix, const HttpResponse& response,
                                const std::optional<int>& retryAfter, const EbayRequestSecrets& secrets)
{
    std::string detail;
    if (auto decoded = decodedErrorMessage(response.body)) {
        detail = std::move(*decoded);
    } else if (text::isValidUtf8(bytesAsText(response.body))) {
        detail = std::string(bytesAsText(response.body));
    }
    detail = text::trimmed(detail);
    detail = detail.empty() ? httpReasonPhrase(response.statusCode) : sanitizedQuotedAnswerText(detail, secrets);

    std::string message = std::string(errorPrefix) + ": " + detail;
    if (const auto id = quotedRequestID(response, secrets)) message += " [request-id: " + *id + "]";
    if (retryAfter) message += " Retry-After: " + std::to_string(*retryAfter) + "s.";
    return message;
}

std::chrono::milliseconds exponentialRetryWait(int attempt, const Dependencies& dependencies)
{
    const int doublings = std::clamp(attempt - 1, 0, 20);
    const int jitter = dependencies.jitterMilliseconds ? dependencies.jitterMilliseconds() : 0;
    return std::chrono::milliseconds(350LL * (1LL << doublings) +
                                     std::clamp(jitter, 0, maximumRetryJitterMilliseconds));
}

void waitBetweenAttempts(std::chrono::duration<double> wait, const Dependencies& dependencies)
{
    dependencies.cancellation.throwIfCancelled();
    if (dependencies.sleep)
        dependencies.sleep(wait);
    else
        cancellableSleep(wait, dependencies.cancellation);
}

void sleepBeforeRetry(int attempt, const std::optional<int>& retryAfterSeconds, const Dependencies& dependencies)
{
    if (retryAfterSeconds && *retryAfterSeconds >= 1) {
        waitBetweenAttempts(std::chrono::seconds(std::min(*retryAfterSeconds, retryAfterCapSeconds)), dependencies);
    } else {
        waitBetweenAttempts(exponentialRetryWait(attempt, dependencies), dependencies);
    }
}

std::string normalizedRequestMethod(const HttpRequest& request)
{
    const std::string method = text::uppercased(text::trimmed(request.method));
    return method.empty() ? "GET" : method;
}

} // namespace

Dependencies Dependencies::live(std::function<Date()> now, CancellationToken cancellation)
{
    Dependencies dependencies;
    dependencies.httpClient = defaultHttpClient();
    dependencies.cancellation = cancellation;
    dependencies.sleep = makeCancellableSleep(cancellation);
    dependencies.jitterMilliseconds = [] {
        thread_local std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<int>(0, maximumRetryJitterMilliseconds)(engine);
    };
    dependencies.now = std::move(now);
    return dependencies;
}

std::vector<std::uint8_t> performRequest(const HttpRequest& request, std::string_view errorPrefix,
                                         const EbayRequestLogger& requestLogger, const Dependencies& dependencies)
{
    const std::string method = normalizedRequestMethod(request);
    const bool isIdempotent = method == "GET" || method == "HEAD";
    const int attempts = isIdempotent ? idempotentAttemptCount : 1;
    const std::string label = requestEndpointLabel(request);
    const std::string attemptsNote = " (after " + std::to_string(attempts) + " attempts)";
    const auto client = dependencies.httpClient ? dependencies.httpClient : defaultHttpClient();
    HttpRequest outgoing = request;
    outgoing.method = method;
    const EbayRequestSecrets secrets(request);
    const auto writeLine = [&](const std::string& line) { writeRequestLine(requestLogger, line, secrets); };
    const auto failedLine = [&](std::string_view description) {
        writeLine("REQUEST FAILED: " + method + " " + label + " error=" + std::string(description));
    };

    for (int attempt = 1;; ++attempt) {
        writeLine("REQUEST " + std::to_string(attempt) + "/" + std::to_string(attempts) + ": " + method + " " + label);
        std::exception_ptr thrown;
        std::optional<HttpResponse> answer;
        try {
            answer = client->send(outgoing, &dependencies.cancellation);
        } catch (...) {
            thrown = std::current_exception();
        }
        if (answer) {
            const HttpResponse& response = *answer;
            const int status = response.statusCode;
            if (status < 100) {
                const auto failure = noHttpResponseFailure();
                failedLine(failure.what());
                throw failure;
            }
            if (status >= 200 && status <= 299) {
                writeLine(responseLine(status, method, label, response, secrets));
                return response.body;
            }
            const auto retryAfter = retryAfterDelaySeconds(response, dependencies.now());
            const std::string message = failedAnswerMessage(errorPrefix, response, retryAfter, secrets);
            const bool isTransient = isIdempotent && isTransientEbayStatus(status);
            if (isTransient && attempt >= attempts) {
                throw OpenAIItemIdentifierError::requestFailed(status, message + attemptsNote);
            }
            if (!isTransient) {
                writeLine(responseLine(status, method, label, response, secrets));
                const auto failure = OpenAIItemIdentifierError::requestFailed(status, message);
                failedLine(failure.what());
                throw failure;
            }
            std::string line = responseLine(status, method, label, response, secrets);
            if (retryAfter) line += " retry-after=" + std::to_string(*retryAfter) + "s";
            writeLine(line + " -> retrying");
            try {
                sleepBeforeRetry(attempt, retryAfter, dependencies);
                continue;
            } catch (...) {
                thrown = std::current_exception();
            }
        }

        // The send failed, or the wait after a retrying answer was cancelled.
        try {
            std::rethrow_exception(thrown);
        } catch (const HttpError& error) {
            // A transport message names no answer, but may name the address.
            const std::string described = sanitizedDebugText(error.what(), secrets);
            if (isIdempotent && isTransientNetworkFailure(error.kind())) {
                if (attempt >= attempts) {
                    throw OpenAIItemIdentifierError::transportFailed(error.kind(), std::string(errorPrefix) + ": " +
                                                                                       described + attemptsNote);
                }
                writeLine("REQUEST RETRY " + std::to_string(attempt) + "/" + std::to_string(attempts) + ": " + method +
                          " " + label + " network_error=" + described);
                // A Retry-After plays no part here; a cancelled wait ends the call unlogged.
                waitBetweenAttempts(exponentialRetryWait(attempt, dependencies), dependencies);
                continue;
            }
            if (error.kind() == HttpErrorKind::cancelled) {
                const CancellationError cancelled;
                failedLine(cancelled.what());
                throw cancelled;
            }
            failedLine(described);
            if (described == error.what()) throw;
            throw HttpError(error.kind(), described);
        } catch (const std::exception& error) {
            failedLine(error.what());
            throw;
        }
    }
}

EbayPerformRequest makePerformRequest(Dependencies dependencies)
{
    return [dependencies = std::move(dependencies)](const HttpRequest& request, const std::string& errorPrefix,
                                                    const EbayRequestLogger& requestLogger) {
        return performRequest(request, errorPrefix, requestLogger, dependencies);
    };
}

namespace detail {

void decodeResponseWith(const std::vector<std::uint8_t>& body, std::string_view endpointLabel,
                        const HttpRequest& request, const std::function<void(const nlohmann::json&)>& decode)
{
    try {
        decode(parseJson(bytesAsText(body)));
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        const EbayRequestSecrets secrets(request);
        // An answer that cannot be read is told as such; the log keeps what it held.
        throw OpenAIItemIdentifierError::transportFailed(
            HttpErrorKind::badServerResponse,
            std::string(endpointLabel) + std::string(decodeFailureMarker) + decodingErrorSummary(error) +
                ". keys=" + sanitizedDebugText(responseTopLevelKeysText(body), secrets) +
                ", body=" + sanitizedDebugBodySnippet(body, decodeFailureSnippetLength, secrets));
    }
}

} // namespace detail

bool isTransientRequestFailure(const std::exception& error)
{
    const auto* failure = asRequestFailure(error);
    return failure && (failure->statusCode() < 0 || isTransientEbayStatus(failure->statusCode()));
}

bool isResponseDecodeFailure(const std::exception& error)
{
    const auto* failure = asRequestFailure(error);
    return failure && failure->statusCode() == -1 && text::contains(failure->message(), decodeFailureMarker);
}

std::string requestEndpointLabel(const HttpRequest& request)
{
    const auto url = request.url.empty() ? std::nullopt : Url::parse(request.url);
    if (!url) return "(unknown-endpoint)";
    std::string label = url->percentEncodedPath();
    if (label.empty()) label = "/";
    if (const auto query = url->query(); query && !query->empty()) label += "?" + *query;
    return label;
}

std::optional<std::string> requestID(const HttpResponse& response)
{
    for (std::string_view name : {"X-EBAY-C-REQUEST-ID", "X-EBAY-C-REQUESTID", "X-Request-Id"}) {
        if (const auto value = response.header(name)) {
            std::string id = text::trimmed(*value);
            if (!id.empty()) return id;
        }
    }
    return std::nullopt;
}

std::optional<int> retryAfterDelaySeconds(const HttpResponse& response, Date now)
{
    const auto header = response.header("Retry-After");
    if (!header) return std::nullopt;
    return retryAfterSecondsFromHeaderValue(*header, now);
}

std::optional<int> retryAfterSecondsFromHeaderValue(std::string_view headerValue, Date now)
{
    return RetryAfterHeader::secondsFromValue(headerValue, now, retryAfterCapSeconds);
}

std::optional<int> retryAfterSecondsFromErrorMessage(std::string_view message)
{
    return RetryAfterHeader::secondsFromMessage(message, retryAfterCapSeconds);
}

std::optional<std::string> decodedErrorMessage(const std::vector<std::uint8_t>& body)
{
    const auto json = tryParseJson(bytesAsText(body));
    if (!json) return std::nullopt;
    EbayAPIErrorResponse response;
    try {
        from_json(*json, response);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const auto& item : response.errors) {
        const std::string message = text::trimmed(item.message);
        const std::string longMessage = item.longMessage ? text::trimmed(*item.longMessage) : std::string();
        std::string itemText = message;
        if (!longMessage.empty()) {
            if (text::equalsCaseInsensitive(longMessage, message))
                itemText = message;
            else
                itemText = message.empty() ? longMessage : message + " " + longMessage;
        }
        if (item.errorId) {
            const std::string tag = "[errorId " + std::to_string(*item.errorId) + "]";
            itemText = itemText.empty() ? tag : tag + " " + itemText;
        }
        if (!itemText.empty()) texts.push_back(std::move(itemText));
    }
    if (texts.empty()) return std::nullopt;
    return text::join(texts, " | ");
}

std::string decodingErrorSummary(const std::exception& error)
{
    const auto* readError = dynamic_cast<const JsonReadError*>(&error);
    if (!readError) return "unknown_decoding_error";
    return std::string(JsonReadError::kindName(readError->kind())) +
           " key=" + (readError->key().empty() ? "(none)" : readError->key()) +
           " path=" + (readError->path().empty() ? "(root)" : readError->path());
}

std::string responseTopLevelKeysText(const std::vector<std::uint8_t>& body)
{
    const auto json = tryParseJson(bytesAsText(body));
    if (!json || !json->is_object() || json->empty()) return "(none)";
    std::vector<std::string> keys;
    for (const auto& [key, value] : json->items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return text::join(keys, ",");
}

std::string requiredPathSegment(std::string_view identifier, std::string_view label)
{
    if (auto segment = identifierPathSegment(identifier)) return *segment;
    throw OpenAIItemIdentifierError::requestFailed(
        -1, std::string(label) + " is missing or is not a usable identifier; nothing was sent to eBay.");
}

} // namespace quendral::EbayRequestRuntimeCoordinator
