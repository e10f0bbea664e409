#include "QuendralWorkflowCore/LLMRetry/LLMOperationRetryCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/LLMRetry/LLMRetryHelpers.h"

namespace quendral {
namespace {

using E = OpenAIItemIdentifierError;
using LLMOperationRetryCoordinator::perform;

/// Plays a script of attempt outcomes and records the waits and log lines,
/// so that a whole schedule runs without waiting.
struct Harness {
    std::deque<std::function<std::string()>> attempts;
    std::vector<double> waits;
    std::vector<std::string> log;
    int calls = 0;

    SleepFunction sleep()
    {
        return [this](std::chrono::duration<double> d) { waits.push_back(d.count()); };
    }
    std::function<std::string()> operation()
    {
        return [this] {
            ++calls;
            auto next = attempts.front();
            attempts.pop_front();
            return next();
        };
    }
    std::string run(LLMProvider provider = LLMProvider::anthropic, bool withLogger = true)
    {
        std::optional<LLMOperationRetryCoordinator::RetryLogger> logger;
        if (withLogger) logger = [this](const std::string& line) { log.push_back(line); };
        return perform(provider, "item identification", logger, operation(), sleep());
    }
};

template <class Error>
std::function<std::string()> fails(Error error)
{
    return [error]() -> std::string { throw error; };
}
std::function<std::string()> succeeds(std::string value)
{
    return [value] { return value; };
}

TEST(LLMOperationRetryCoordinatorTest, FirstSuccessIsReturnedWithoutWaiting)
{
    Harness h;
    h.attempts = {succeeds("ok")};
    EXPECT_EQ(h.run(), "ok");
    EXPECT_TRUE(h.waits.empty());
    EXPECT_TRUE(h.log.empty());
}

TEST(LLMOperationRetryCoordinatorTest, RateLimitIsRetriedWithALogLine)
{
    Harness h;
    h.attempts = {fails(E::requestFailed(429, "Too many requests")), succeeds("ok")};
    EXPECT_EQ(h.run(), "ok");
    EXPECT_EQ(h.waits, std::vector<double>{6});
    ASSERT_EQ(h.log.size(), 1u);
    EXPECT_EQ(
        h.log[0],
        "AI Retry Scheduled: Claude (Anthropic) item identification attempt 2 of 3 in 6s. Provider returned HTTP 429.");
}

TEST(LLMOperationRetryCoordinatorTest, ThreeBadGatewaysExhaustTheAttempts)
{
    Harness h;
    h.attempts = {fails(E::requestFailed(502, "Bad Gateway")), fails(E::requestFailed(502, "Bad Gateway")),
                  fails(E::requestFailed(502, "Bad Gateway"))};
    try {
        h.run(LLMProvider::openAI);
        FAIL() << "expected a failure";
    } catch (const E& error) {
        EXPECT_EQ(error.statusCode(), 502);
        EXPECT_EQ(error.message(), "Bad Gateway (after 3 attempts)");
        EXPECT_EQ(std::string(error.what()), "API request failed (502): Bad Gateway (after 3 attempts)");
    }
    EXPECT_EQ(h.calls, 3);
    EXPECT_EQ(h.waits, (std::vector<double>{3, 6}));
    EXPECT_EQ(h.log, (std::vector<std::string>{
                         "AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 2 of 3 in 3s. Provider "
                         "returned HTTP 502.",
                         "AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 3 of 3 in 6s. Provider "
                         "returned HTTP 502.",
                     }));
}

TEST(LLMOperationRetryCoordinatorTest, RetryAfterReplacesTheBaseCooldown)
{
    HttpResponse answer;
    answer.statusCode = 503;
    answer.headers = {{"Retry-After", "30"}};
    const E withRetryAfter = llmRequestFailure(503, "Service Unavailable", answer);
    answer.headers = {{"Retry-After", "600"}};
    const E withLongRetryAfter = llmRequestFailure(503, "Service Unavailable", answer);

    Harness h;
    h.attempts = {fails(withRetryAfter), fails(withLongRetryAfter), succeeds("ok")};
    EXPECT_EQ(h.run(), "ok");
    EXPECT_EQ(h.waits, (std::vector<double>{30, 120}));
    EXPECT_EQ(h.log[0], "AI Retry Scheduled: Claude (Anthropic) item identification attempt 2 of 3 in 30s. Provider "
                        "returned HTTP 503.");
}

TEST(LLMOperationRetryCoordinatorTest, RetryAfterAsAnHttpDateIsWaitedInWholeSeconds)
{
    using namespace std::chrono;
    const Date resumeAt = *date::parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    const auto secondsBefore = [&](double seconds) -> LLMClock {
        return [=] { return resumeAt - duration_cast<Date::duration>(duration<double>(seconds)); };
    };
    HttpResponse answer;
    answer.statusCode = 429;
    answer.headers = {{"Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"}};
    const E soon = llmRequestFailure(429, "Too Many Requests", answer, secondsBefore(44.3));
    const E late = llmRequestFailure(429, "Too Many Requests", answer, secondsBefore(900));
    const E past = llmRequestFailure(429, "Too Many Requests", answer, secondsBefore(-5));
    EXPECT_EQ(past.message(), "Too Many Requests");

    Harness h;
    h.attempts = {fails(soon), fails(late), fails(past)};
    try {
        h.run();
        FAIL();
    } catch (const E& error) {
        EXPECT_EQ(error.message(), "Too Many Requests (after 3 attempts)");
    }
    // A date in the past leaves the status cool-down; it is never reached here.
    EXPECT_EQ(h.waits, (std::vector<double>{45, 120}));
    EXPECT_EQ(h.log[1], "AI Retry Scheduled: Claude (Anthropic) item identification attempt 3 of 3 in 120s. Provider "
                        "returned HTTP 429.");
}

TEST(LLMOperationRetryCoordinatorTest, PermanentFailuresAreThrownUnchangedAtOnce)
{
    const struct {
        std::function<std::string()> attempt;
        std::string description;
    } cases[] = {
        {fails(E::requestFailed(429, "You exceeded your quota: insufficient_quota")),
         "API request failed (429): You exceeded your quota: insufficient_quota"},
        {fails(E::requestFailed(401, "Unauthorized")), "API request failed (401): Unauthorized"},
        {fails(E::invalidResponse("not JSON")), "The AI provider returned an invalid response: not JSON"},
        {fails(E::emptyResponse()), "The AI provider returned an empty response."},
    };
    for (const auto& c : cases) {
        Harness h;
        h.attempts = {c.attempt, succeeds("never")};
        try {
            h.run();
            FAIL() << c.description;
        } catch (const E& error) {
            EXPECT_EQ(std::string(error.what()), c.description);
        }
        EXPECT_EQ(h.calls, 1);
        EXPECT_TRUE(h.waits.empty());
        EXPECT_TRUE(h.log.empty());
    }
}

TEST(LLMOperationRetryCoordinatorTest, TwoTimeoutsThenABadRequest)
{
    Harness h;
    h.attempts = {fails(HttpError(HttpErrorKind::timedOut, "The request timed out.")),
                  fails(HttpError(HttpErrorKind::timedOut, "The request timed out.")),
                  fails(E::requestFailed(400, "Bad Request"))};
    try {
        h.run();
        FAIL();
    } catch (const E& error) {
        EXPECT_EQ(error.statusCode(), 400);
        EXPECT_EQ(error.message(), "Bad Request");
    }
    EXPECT_EQ(h.waits, (std::vector<double>{2, 4}));
    EXPECT_EQ(h.log[0], "AI Retry Scheduled: Claude (Anthropic) item identification attempt 2 of 3 in 2s. Network "
                        "error (-1001).");
}

TEST(LLMOperationRetryCoordinatorTest, MissingHttpAnswerIsRetried)
{
    Harness h;
    h.attempts = {fails(E::requestFailed(-1, "No HTTP response")), succeeds("ok")};
    EXPECT_EQ(h.run(), "ok");
    ASSERT_EQ(h.log.size(), 1u);
    EXPECT_EQ(h.log[0], "AI Retry Scheduled: Claude (Anthropic) item identification attempt 2 of 3 in 2s. Temporary "
                        "AI provider failure.");
}

TEST(LLMOperationRetryCoordinatorTest, NetworkFailuresAfterTheLastAttemptBecomeRequestFailures)
{
    Harness h;
    for (int i = 0; i < 3; ++i) {
        h.attempts.push_back(
            fails(HttpError(HttpErrorKind::networkConnectionLost, "The network connection was lost.")));
    }
    try {
        h.run();
        FAIL();
    } catch (const E& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), "The network connection was lost. (after 3 attempts)");
    }
}

TEST(LLMOperationRetryCoordinatorTest, CancellationEndsTheLoop)
{
    {
        // A cancelled transport is not retried and keeps its own error.
        Harness h;
        h.attempts = {fails(HttpError(HttpErrorKind::cancelled, "cancelled")), succeeds("never")};
        EXPECT_THROW(h.run(), HttpError);
        EXPECT_EQ(h.calls, 1);
    }
    {
        Harness h;
        h.attempts = {fails(CancellationError()), succeeds("never")};
        EXPECT_THROW(h.run(), CancellationError);
        EXPECT_TRUE(h.log.empty());
    }
    {
        // Stopped while waiting: no further attempt.
        Harness h;
        h.attempts = {fails(E::requestFailed(503, "busy")), succeeds("never")};
        CancellationToken token;
        token.cancel();
        EXPECT_THROW(perform(LLMProvider::google, "category selection", std::nullopt, h.operation(),
                             makeCancellableSleep(token)),
                     CancellationError);
        EXPECT_EQ(h.calls, 1);
    }
}

TEST(LLMOperationRetryCoordinatorTest, RetriesHappenSilentlyWithoutALogger)
{
    Harness h;
    h.attempts = {fails(E::requestFailed(500, "oops")), fails(E::requestFailed(504, "slow")), succeeds("ok")};
    EXPECT_EQ(h.run(LLMProvider::moonshot, false), "ok");
    EXPECT_EQ(h.waits, (std::vector<double>{3, 6}));
    EXPECT_TRUE(h.log.empty());
}

} // namespace
} // namespace quendral
