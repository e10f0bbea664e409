// AI key tests: the profile sheet's Test buttons and the key check before a
// run, over the store's provider addresses, and the store's writer of usage
// reports, which records every test from the profile sheet that a provider
// answered.

#include "QuendralMornex/Store/AppStore.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/RunUsageReportWrites.h"
#include "QuendralWorkflowCore/Profile/ProfileAPIKeyTestCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/LiveLLMKeyTests.h"

namespace quendral {

LLMAPIKeyValidationResult AppStore::validateLLMAPIKey(const CancellationToken& cancellation, LLMProvider provider,
                                                      const std::string& key) const
{
    return LLMAPIKeyValidationCoordinator::validate(
        provider, key,
        LiveLLMKeyTests::validationDependencies({.apiBaseURL = environment_.addresses.llmProviderAPIBaseURL,
                                                 .cancellation = cancellation,
                                                 .sleep = environment_.llmRetrySleep}));
}

std::string AppStore::testProfileLLMAPIKey(const AsyncJobs::Context& context, LLMProvider provider,
                                           const std::string& key)
{
    // The pricing catalog never changes, so the report is priced on the worker.
    const AIPricingCatalog& pricing = runs_->aiPricingCatalog();
    return ProfileAPIKeyTestCoordinator::testAPIKey(
        provider, key,
        {.validateLLMAPIKey =
             [this, &context](LLMProvider tested, const std::string& testedKey) {
                 return validateLLMAPIKey(context.token(), tested, testedKey);
             },
         .makeStandaloneAIUsageReport =
             [&pricing](const ProfileAPIKeyTestCoordinator::UsageReportRequest& request) {
                 return RunUsageReportingCoordinator::makeStandaloneAIUsageReport(
                     request, [&pricing](LLMProvider reportProvider, const std::string& modelName,
                                         const std::vector<LLMBillableUsageRecord>& records) {
                         return pricing.estimate(reportProvider, modelName, records);
                     });
             },
         .storeRunUsageReport =
             [this, &context](const RunUsageReport& report) {
                 try {
                     storeRunUsageReport(context, report);
                 } catch (...) {
                     // A report that cannot be kept (or a store that closed) never fails the test.
                 }
             },
         .now = environment_.now});
}

std::string AppStore::testOpenAIAPIKey(const AsyncJobs::Context& context, const std::string& key)
{
    return testProfileLLMAPIKey(context, LLMProvider::openAI, key);
}

std::string AppStore::testAnthropicAPIKey(const AsyncJobs::Context& context, const std::string& key)
{
    return testProfileLLMAPIKey(context, LLMProvider::anthropic, key);
}

std::string AppStore::testGoogleAPIKey(const AsyncJobs::Context& context, const std::string& key)
{
    return testProfileLLMAPIKey(context, LLMProvider::google, key);
}

std::string AppStore::testMoonshotAPIKey(const AsyncJobs::Context& context, const std::string& key)
{
    return testProfileLLMAPIKey(context, LLMProvider::moonshot, key);
}

void AppStore::storeRunUsageReport(const RunUsageReport& report)
{
    finishLoadingRunUsageReports();
    const RunUsageReportWrites::Written written = runUsageReportWrites_->store(
        report, [this](const std::string& line) { setLastErrorMessage(MessageSource::runUsageReports, line); });
    showRunUsageReports(written.reports, written.generation);
}

void AppStore::storeRunUsageReport(const AsyncJobs::Context& context, const RunUsageReport& report)
{
    std::vector<std::string> notices;
    RunUsageReportWrites::Written written;
    std::exception_ptr failure;
    try {
        awaitStartUpRunUsageReports();
        written = runUsageReportWrites_->store(report,
                                               [&notices](const std::string& line) { notices.push_back(line); });
    } catch (...) {
        failure = std::current_exception();
    }
    // The list shown until now is let go here, on the worker, and not on the UI thread.
    std::shared_ptr<const std::vector<RunUsageReport>> shownBefore;
    context.onUiThread([&] {
        for (const std::string& line : notices) setLastErrorMessage(MessageSource::runUsageReports, line);
        if (failure) return;
        shownBefore = runs_->sharedRunUsageReports();
        showRunUsageReports(written.reports, written.generation);
    });
    if (failure) std::rethrow_exception(failure);
}

} // namespace quendral
