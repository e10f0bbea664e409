// AI key tests: the profile sheet's Test buttons and the key check before a
// run, over the store's provider addresses, and the store's writer of usage
// reports, which records every test from the profile sheet.

#include "QuendralMornex/Store/AppStore.h"

#include <QPointer>

#include <exception>
#include <vector>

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
    const QPointer<AppStore> store(this);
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
             [&context, store](const RunUsageReport& report) {
                 try {
                     context.onUiThread([&store, &report] {
                         if (store) store->storeRunUsageReport(report);
                     });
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
    // A start-up that ended early (a damaged drafts file) leaves the reports
    // unread: read them now, so that the file gains the report instead of
    // being set aside as unread. One that does not read is set aside below.
    std::vector<RunUsageReport> unread;
    if (runs_->runUsageReports().empty()) {
        try {
            unread = RunUsageReportingCoordinator::loadRunUsageReports(locations_.runUsageReportsFileURL);
        } catch (const std::exception&) {
        }
    }
    std::vector<RunUsageReport> stored = RunUsageReportingCoordinator::storeRunUsageReport(
        report, unread.empty() ? runs_->runUsageReports() : unread,
        {.fileURL = locations_.runUsageReportsFileURL,
         .logFailure = [this](const std::string& line) { setLastErrorMessage(line); }});
    runs_->setRunUsageReports(std::move(stored));
}

} // namespace quendral
