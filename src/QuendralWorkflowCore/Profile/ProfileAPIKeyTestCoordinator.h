#pragma once
// The store's side of an AI key test: one live validation call with the key,
// recorded as a standalone usage report (area "Profile") whether it passes
// or the provider's answer fails it; a test no provider answered is no usage.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

namespace quendral::ProfileAPIKeyTestCoordinator {

/// What the standalone usage report of one key test records.
using UsageReportRequest = RunUsageReportingCoordinator::StandaloneReportRequest;

struct Dependencies {
    /// The provider's key test under the shared retry policy; throws when the
    /// key is rejected or the provider cannot be reached.
    std::function<LLMAPIKeyValidationResult(LLMProvider, const std::string& key)> validateLLMAPIKey;
    /// Builds the report, priced by the pricing catalog (the run usage
    /// reports' standalone report builder with the catalog's estimate).
    std::function<RunUsageReport(const UsageReportRequest&)> makeStandaloneAIUsageReport;
    /// Adds the report to the store's usage reports and their file.
    std::function<void(const RunUsageReport&)> storeRunUsageReport;
    /// The clock of the report's start and end; the system clock when empty.
    std::function<Date()> now;
};

/// Tests the key and returns the validation's message. A call the provider
/// answered is recorded: on success with the validation model and the call's
/// tokens, on a failed answer (a refused key, a limit, the provider's trouble,
/// an unreadable body) with "Models API" ("kimi-k3" for Moonshot), no tokens
/// and the failed status. A test that never went out (a blank key) or got no
/// answer (no network, a refused connection, a time-out) records nothing.
/// The validation's error is rethrown unchanged.
std::string testAPIKey(LLMProvider provider, const std::string& key, const Dependencies& dependencies);

} // namespace quendral::ProfileAPIKeyTestCoordinator
