#pragma once
// The header every run log begins with: how the run was set up. Built as a
// list of lines before any check of the run, so a run that preparation stops
// still has its header.

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunSessionBootstrapCoordinator {

struct LLMConfiguration {
    LLMProvider provider = LLMProvider::openAI; ///< carried, not written
    std::string apiModelName{};
    std::string providerDisplayName{};

    friend bool operator==(const LLMConfiguration&, const LLMConfiguration&) = default;
};

struct Request {
    RunSessionConfiguration runConfiguration{};
    RunPresetDefinition presetDefinition{};
    int rowCount = 0;
    Date runStartedAt{};
    RunLogDetailLevel logDetailLevel = RunLogDetailLevel::summary;
    LLMConfiguration llmConfiguration{};
};

struct Response {
    RunSessionConfiguration runConfiguration{}; ///< the request's, unchanged
    std::vector<std::string> headerLogLines{};
};

using LogDateFormatter = std::function<std::string(Date)>;

/// The 16 header lines, 17 with browse category ids. Only the additional
/// instructions and the two field value lists pass `sanitizeMessage`; field
/// lists are "name=value" pairs sorted by name (localized, case-insensitive,
/// stable) and joined by ", ". Never fails.
Response prepare(const Request& request, const LogDateFormatter& formatLogDate, const RunLogSanitizer& sanitizeMessage);

/// "2026-03-14 09:15:02 GMT-04:00": dates in run log lines, in the current
/// time zone.
std::string formatLogDate(Date date);
/// The same rule for many dates at once (a results file), the formatter made once.
date::PatternFormatter makeLogDateFormatter();

} // namespace quendral::RunSessionBootstrapCoordinator
