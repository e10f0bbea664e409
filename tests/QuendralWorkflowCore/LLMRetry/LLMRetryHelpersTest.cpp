#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quendral {
namespace {

using E = OpenAIItemIdentifierError;

HttpResponse answerWithRetryAfter(const std::string& value)
{
    HttpResponse response;
    response.statusCode = 503;
    response.headers = {{"Content-Type", "application/json"}, {"retry-after", value}};
    return response;
}

Date httpDate() { return *date::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"); }

TEST(LLMRetryHelpersTest, TransientStatusSetIsExactlyTheEightStatuses)
{
    for (int status : {408, 425, 429, 500, 502, 503, 504, 529}) EXPECT_TRUE(isRetryableLLMStatusCode(status)) << status;
    for (int status : {200, 400, 401, 403, 404, 422, 501, 505, 0, -1}) {
        EXPECT_FALSE(isRetryableLLMStatusCode(status)) << status;
    }
    EXPECT_EQ(transientLLMRetryableStatusCodes().size(), 8u);
}

TEST(LLMRetryHelpersTest, RetryAfterInSecondsIsCappedAndMustBePositive)
{
    const Date now = httpDate();
    const struct {
        std::string header;
        std::optional<int> seconds;
    } cases[] = {
        {"30", 30},          {" 30 ", 30},           {"+7", 7},
        {"600", 120},        {"120", 120},           {"1", 1},
        {"0", std::nullopt}, {"-5", std::nullopt},   {"soon", std::nullopt},
        {"", std::nullopt},  {"12.5", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter(c.header), now), c.seconds) << c.header;
    }
    EXPECT_EQ(retryAfterSeconds(HttpResponse{}, now), std::nullopt);
}

TEST(LLMRetryHelpersTest, RetryAfterAsHttpDateRoundsUpAndIgnoresThePast)
{
    using namespace std::chrono;
    const Date target = httpDate();
    const auto before = [&](double seconds) {
        return target - duration_cast<Date::duration>(duration<double>(seconds));
    };
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun, 06 Nov 1994 08:49:37 GMT"), before(90.2)), 91);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sunday, 06-Nov-94 08:49:37 GMT"), before(45)), 45);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun Nov  6 08:49:37 1994"), before(10)), 10);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun, 06 Nov 1994 08:49:37 GMT"), before(3600)), 120);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun, 06 Nov 1994 08:49:37 GMT"), before(0.5)), 1);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun, 06 Nov 1994 08:49:37 GMT"), target), std::nullopt);
    EXPECT_EQ(retryAfterSeconds(answerWithRetryAfter("Sun, 06 Nov 1994 08:49:37 GMT"), before(-30)), std::nullopt);
}

TEST(LLMRetryHelpersTest, RequestFailureTrimsAndNotesRetryAfter)
{
    const LLMClock clock = [] { return httpDate(); };
    const E withNote = llmRequestFailure(503, "  Service Unavailable\n", answerWithRetryAfter("30"), clock);
    EXPECT_EQ(withNote.kind(), E::Kind::requestFailed);
    EXPECT_EQ(withNote.statusCode(), 503);
    EXPECT_EQ(withNote.message(), "Service Unavailable Retry-After: 30s.");
    EXPECT_EQ(retryAfterSecondsFromLLMError(withNote), 30);
    EXPECT_EQ(llmRetryCooldownSeconds(withNote, 1), 30);

    const E withoutNote = llmRequestFailure(503, "Service Unavailable", answerWithRetryAfter("0"), clock);
    EXPECT_EQ(withoutNote.message(), "Service Unavailable");
    EXPECT_EQ(llmRetryCooldownSeconds(withoutNote, 1), 4);
}

TEST(LLMRetryHelpersTest, RetryAfterNoteIsReadFromRequestFailuresOnly)
{
    EXPECT_EQ(retryAfterSecondsFromLLMError(E::requestFailed(429, "Slow down. Retry-After:   600s.")), 120);
    EXPECT_EQ(retryAfterSecondsFromLLMError(E::requestFailed(429, "Slow down. Retry-After: 0s.")), std::nullopt);
    EXPECT_EQ(retryAfterSecondsFromLLMError(E::requestFailed(429, "Slow down. Retry-After: 5")), std::nullopt);
    EXPECT_EQ(retryAfterSecondsFromLLMError(E::invalidResponse("Retry-After: 5s.")), std::nullopt);
    EXPECT_EQ(retryAfterSecondsFromLLMError(HttpError(HttpErrorKind::timedOut, "Retry-After: 5s.")), std::nullopt);
}

TEST(LLMRetryHelpersTest, CooldownDoublesPerAttemptFromTheStatusBase)
{
    const struct {
        int status;
        int first;
        int second;
    } cases[] = {{429, 6, 12}, {529, 5, 10}, {503, 4, 8}, {500, 3, 6}, {502, 3, 6},
                 {504, 3, 6},  {408, 2, 4},  {425, 2, 4}, {-1, 2, 4}};
    for (const auto& c : cases) {
        const E error = E::requestFailed(c.status, "failure");
        EXPECT_EQ(llmRetryCooldownSeconds(error, 1), c.first) << c.status;
        EXPECT_EQ(llmRetryCooldownSeconds(error, 2), c.second) << c.status;
    }
    EXPECT_EQ(llmRetryCooldownSeconds(HttpError(HttpErrorKind::timedOut, "timed out"), 1), 2);
    // The shift stops at 6 and the result at the cap.
    EXPECT_EQ(llmRetryCooldownSeconds(E::requestFailed(500, "x"), 6), 96);
    EXPECT_EQ(llmRetryCooldownSeconds(E::requestFailed(500, "x"), 7), 120);
    EXPECT_EQ(llmRetryCooldownSeconds(E::requestFailed(408, "x"), 40), 120);
    EXPECT_EQ(llmRetryCooldownSeconds(E::requestFailed(408, "x"), 0), 2);
}

TEST(LLMRetryHelpersTest, RetryPredicate)
{
    EXPECT_TRUE(isTransientLLMOperationError(E::requestFailed(503, "Service Unavailable")));
    EXPECT_TRUE(isTransientLLMOperationError(E::requestFailed(-1, "No HTTP response")));
    EXPECT_FALSE(isTransientLLMOperationError(E::requestFailed(400, "Bad Request")));
    EXPECT_FALSE(isTransientLLMOperationError(E::requestFailed(401, "Unauthorized")));
    // An exhausted balance comes first, whatever the status.
    EXPECT_FALSE(isTransientLLMOperationError(E::requestFailed(429, "{\"code\":\"insufficient_quota\"}")));
    EXPECT_FALSE(isTransientLLMOperationError(E::invalidResponse("bad")));
    EXPECT_FALSE(isTransientLLMOperationError(E::emptyResponse()));
    EXPECT_FALSE(isTransientLLMOperationError(E::missingAPIKey()));
    for (auto kind : {HttpErrorKind::timedOut, HttpErrorKind::cannotFindHost, HttpErrorKind::cannotConnectToHost,
                      HttpErrorKind::networkConnectionLost, HttpErrorKind::dnsLookupFailed,
                      HttpErrorKind::notConnectedToInternet, HttpErrorKind::resourceUnavailable}) {
        EXPECT_TRUE(isTransientLLMOperationError(HttpError(kind, "network")));
        EXPECT_TRUE(isRetryableLLMNetworkError(HttpError(kind, "network")));
    }
    EXPECT_FALSE(isTransientLLMOperationError(HttpError(HttpErrorKind::cancelled, "cancelled")));
    EXPECT_FALSE(isTransientLLMOperationError(HttpError(HttpErrorKind::other, "TLS handshake failed")));
    EXPECT_FALSE(isTransientLLMOperationError(std::runtime_error("disk full")));
    // A network error is judged by its description for the balance rule too.
    EXPECT_FALSE(isTransientLLMOperationError(HttpError(HttpErrorKind::timedOut, "insufficient balance")));
}

TEST(LLMRetryHelpersTest, RetryReasons)
{
    EXPECT_EQ(llmRetryReason(E::requestFailed(429, "x")), "Provider returned HTTP 429.");
    EXPECT_EQ(llmRetryReason(E::requestFailed(0, "x")), "Provider returned HTTP 0.");
    EXPECT_EQ(llmRetryReason(HttpError(HttpErrorKind::timedOut, "timed out")), "Network error (-1001).");
    EXPECT_EQ(llmRetryReason(E::requestFailed(-1, "No HTTP response")), "Temporary AI provider failure.");
    EXPECT_EQ(llmRetryReason(std::runtime_error("odd")), "Temporary AI provider failure.");
    EXPECT_EQ(llmStatusCode(E::requestFailed(502, "x")), 502);
    EXPECT_EQ(llmStatusCode(E::invalidResponse("x")), std::nullopt);
}

TEST(LLMRetryHelpersTest, ExhaustionErrorNotesTheAttemptsOnce)
{
    const E reworded = normalizedLLMRetryExhaustionError(E::requestFailed(503, "Service Unavailable"), 3);
    EXPECT_EQ(reworded.statusCode(), 503);
    EXPECT_EQ(std::string(reworded.what()), "API request failed (503): Service Unavailable (after 3 attempts)");

    const E already = normalizedLLMRetryExhaustionError(E::requestFailed(503, "Gave up AFTER 3 ATTEMPTS"), 3);
    EXPECT_EQ(already.message(), "Gave up AFTER 3 ATTEMPTS");

    const E network = normalizedLLMRetryExhaustionError(HttpError(HttpErrorKind::timedOut, "The request timed out."),
                                                        3);
    EXPECT_EQ(network.statusCode(), -1);
    EXPECT_EQ(network.message(), "The request timed out. (after 3 attempts)");

    const E other = normalizedLLMRetryExhaustionError(E::emptyResponse(), 3);
    EXPECT_EQ(other.kind(), E::Kind::requestFailed);
    EXPECT_EQ(other.message(), "The AI provider returned an empty response. (after 3 attempts)");
}

} // namespace
} // namespace quendral
