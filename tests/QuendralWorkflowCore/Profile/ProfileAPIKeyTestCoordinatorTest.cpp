#include "QuendralWorkflowCore/Profile/ProfileAPIKeyTestCoordinator.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using namespace ProfileAPIKeyTestCoordinator;

struct Recorder {
    std::vector<UsageReportRequest> requests;
    std::vector<RunUsageReport> stored;
    int clockReads = 0;

    Dependencies dependencies(std::function<LLMAPIKeyValidationResult(LLMProvider, const std::string&)> validate)
    {
        return {.validateLLMAPIKey = std::move(validate),
                .makeStandaloneAIUsageReport =
                    [this](const UsageReportRequest& request) {
                        requests.push_back(request);
                        RunUsageReport report;
                        report.modelName = request.modelName;
                        return report;
                    },
                .storeRunUsageReport = [this](const RunUsageReport& report) { stored.push_back(report); },
                .now = [this] { return date::fromUnixSeconds(1'000 + 10 * clockReads++); }};
    }
};

TEST(ProfileAPIKeyTestCoordinatorTest, ASuccessfulTestRecordsItsTokens)
{
    Recorder recorder;
    const auto message = testAPIKey(
        LLMProvider::moonshot, "sk-moon", recorder.dependencies([](LLMProvider, const std::string& key) {
            EXPECT_EQ(key, "sk-moon");
            return LLMAPIKeyValidationResult{"Moonshot key works.", LLMTokenUsage(12, 3), "kimi-k3"};
        }));
    EXPECT_EQ(message, "Moonshot key works.");
    ASSERT_EQ(recorder.requests.size(), 1u);
    ASSERT_EQ(recorder.stored.size(), 1u);
    const UsageReportRequest& request = recorder.requests[0];
    EXPECT_EQ(request.usageArea, AIUsageArea::profile);
    EXPECT_EQ(request.actionID, "test-api-key");
    EXPECT_EQ(request.actionName, "Test API Key");
    EXPECT_EQ(request.itemName, "Moonshot API Key");
    EXPECT_EQ(request.modelName, "kimi-k3");
    EXPECT_EQ(request.status, RowRunStatus::success);
    EXPECT_EQ(request.startedAt, date::fromUnixSeconds(1'000));
    EXPECT_EQ(request.endedAt, date::fromUnixSeconds(1'010));
    ASSERT_EQ(request.totalsByStage.size(), 1u);
    EXPECT_EQ(request.totalsByStage.at(LLMUsageStage::apiKeyValidation).inputTokens, 12);
    ASSERT_EQ(request.billableUsageRecords.size(), 1u);
    EXPECT_GE(request.billableUsageRecords[0].recordedAt, request.endedAt) << "dated by the caller's clock once done";

    Recorder noTokens;
    testAPIKey(LLMProvider::openAI, "sk", noTokens.dependencies([](LLMProvider, const std::string&) {
        return LLMAPIKeyValidationResult{"ok", std::nullopt, "Models API"};
    }));
    EXPECT_TRUE(noTokens.requests.at(0).totalsByStage.empty());
    EXPECT_TRUE(noTokens.requests.at(0).billableUsageRecords.empty());
}

TEST(ProfileAPIKeyTestCoordinatorTest, AFailedTestIsRecordedAndRethrown)
{
    for (const auto& [provider, modelName] :
         std::vector<std::pair<LLMProvider, std::string>>{{LLMProvider::moonshot, "kimi-k3"},
                                                          {LLMProvider::google, "Models API"},
                                                          {LLMProvider::openAI, "Models API"}}) {
        Recorder recorder;
        EXPECT_THROW(testAPIKey(provider, "bad",
                                recorder.dependencies([](LLMProvider, const std::string&) -> LLMAPIKeyValidationResult {
                                    throw OpenAIItemIdentifierError::requestFailed(401, "Incorrect API key");
                                })),
                     OpenAIItemIdentifierError);
        ASSERT_EQ(recorder.stored.size(), 1u);
        const UsageReportRequest& request = recorder.requests.at(0);
        EXPECT_EQ(request.status, RowRunStatus::failed);
        EXPECT_EQ(request.modelName, modelName);
        EXPECT_EQ(request.itemName, std::string(apiKeyDisplayName(provider)));
        EXPECT_TRUE(request.totalsByStage.empty());
        EXPECT_EQ(request.endedAt, date::fromUnixSeconds(1'010));
    }
}

TEST(ProfileAPIKeyTestCoordinatorTest, OnlyATestTheProviderAnsweredIsRecorded)
{
    // Every failure is rethrown as it came; a report is added only where the provider answered.
    const struct {
        const char* what;
        std::exception_ptr failure;
        bool recorded;
    } cases[] = {
        {"a refused key", std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(401, "Incorrect API key")),
         true},
        {"the provider's trouble after the retries",
         std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(503, "Unavailable (after 3 attempts)")),
         true},
        {"a body that is no model list", std::make_exception_ptr(JsonReadError("unexpected end of input")), true},
        {"an empty model answer", std::make_exception_ptr(LLMEmptyResponseError()), true},
        {"an answer past the size limit",
         std::make_exception_ptr(
             HttpError(HttpErrorKind::resourceUnavailable, "The resource exceeds the maximum size.")),
         true},
        {"an answer that is no HTTP",
         std::make_exception_ptr(HttpError(HttpErrorKind::badServerResponse, "too many headers")), true},
        {"no network", std::make_exception_ptr(HttpError(HttpErrorKind::notConnectedToInternet, "offline")), false},
        {"the address not found", std::make_exception_ptr(HttpError(HttpErrorKind::dnsLookupFailed, "no such host")),
         false},
        {"a refused connection after the retries",
         std::make_exception_ptr(OpenAIItemIdentifierError::transportFailed(HttpErrorKind::cannotConnectToHost,
                                                                            "Connection refused (after 3 attempts)")),
         false},
        {"a time-out before any answer",
         std::make_exception_ptr(OpenAIItemIdentifierError::transportFailed(HttpErrorKind::timedOut, "timed out")),
         false},
        {"no secure connection", std::make_exception_ptr(HttpError(HttpErrorKind::secureConnectionFailed, "TLS")),
         false},
        {"no HTTP response", std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response")),
         false},
        {"a blank key", std::make_exception_ptr(OpenAIItemIdentifierError::missingAPIKey()), false},
        {"a check that refused before sending",
         std::make_exception_ptr(OpenAIItemIdentifierError::checkRefused("Nothing to send.")), false},
        {"a cancelled test", std::make_exception_ptr(CancellationError()), false},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        std::exception_ptr thrown;
        try {
            testAPIKey(LLMProvider::openAI, "sk-test",
                       recorder.dependencies([&c](LLMProvider, const std::string&) -> LLMAPIKeyValidationResult {
                           std::rethrow_exception(c.failure);
                       }));
        } catch (...) {
            thrown = std::current_exception();
        }
        EXPECT_EQ(thrown, c.failure) << c.what << ": rethrown unchanged";
        EXPECT_EQ(recorder.stored.size(), c.recorded ? 1u : 0u) << c.what;
        if (c.recorded && !recorder.requests.empty()) {
            EXPECT_EQ(recorder.requests.front().status, RowRunStatus::failed) << c.what;
            EXPECT_EQ(recorder.requests.front().modelName, "Models API") << c.what;
        }
    }
}

} // namespace
} // namespace quendral
