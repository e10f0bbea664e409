#include "QuendralWorkflowCore/Profile/ProfileAPIKeyTestCoordinator.h"

#include <exception>
#include <optional>
#include <utility>

#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::ProfileAPIKeyTestCoordinator {

namespace {

struct KeyTestUsageSummary {
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totalsByStage;
    std::vector<LLMBillableUsageRecord> billableUsageRecords;
};

KeyTestUsageSummary standaloneUsageSummary(const std::optional<LLMTokenUsage>& usage, Date recordedAt)
{
    KeyTestUsageSummary summary;
    if (!usage || !usage->hasAnyValues()) return summary;
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(usage);
    summary.totalsByStage.emplace(LLMUsageStage::apiKeyValidation, std::move(accumulator));
    if (auto record = LLMBillableUsageRecord::fromUsage(*usage, recordedAt)) {
        summary.billableUsageRecords.push_back(std::move(*record));
    }
    return summary;
}

UsageReportRequest keyTestReportRequest(LLMProvider provider, std::string modelName, Date startedAt, Date endedAt,
                                        RowRunStatus status, KeyTestUsageSummary summary)
{
    return UsageReportRequest{
        .usageArea = AIUsageArea::profile,
        .actionID = "test-api-key",
        .actionName = "Test API Key",
        .provider = provider,
        .modelName = std::move(modelName),
        .startedAt = startedAt,
        .endedAt = endedAt,
        .itemName = std::string(apiKeyDisplayName(provider)),
        .attachedImageCount = 0,
        .status = status,
        .totalsByStage = std::move(summary.totalsByStage),
        .billableUsageRecords = std::move(summary.billableUsageRecords),
    };
}

} // namespace

std::string testAPIKey(LLMProvider provider, const std::string& key, const Dependencies& dependencies)
{
    const Date startedAt = dependencies.now();
    LLMAPIKeyValidationResult result;
    try {
        result = dependencies.validateLLMAPIKey(provider, key);
    } catch (...) {
        // Only a request the provider answered is usage: a test that reached
        // no server, or never went out, leaves AI Usage as it was.
        if (!ServiceFailureWording::serviceAnswered(std::current_exception())) throw;
        const Date endedAt = dependencies.now();
        dependencies.storeRunUsageReport(dependencies.makeStandaloneAIUsageReport(
            keyTestReportRequest(provider, LLMAPIKeyValidationCoordinator::validationModelName(provider), startedAt,
                                 endedAt, RowRunStatus::failed, {})));
        throw;
    }
    const Date endedAt = dependencies.now();
    dependencies.storeRunUsageReport(dependencies.makeStandaloneAIUsageReport(
        keyTestReportRequest(provider, result.validationModelName, startedAt, endedAt, RowRunStatus::success,
                             standaloneUsageSummary(result.usage, dependencies.now()))));
    return result.message;
}

} // namespace quendral::ProfileAPIKeyTestCoordinator
