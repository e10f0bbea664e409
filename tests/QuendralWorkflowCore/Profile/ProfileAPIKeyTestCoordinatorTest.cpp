#include "QuendralWorkflowCore/Profile/ProfileAPIKeyTestCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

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

} // namespace
} // namespace quendral
