#include "QuendralWorkflowCore/RunLifecycle/RunWorkflowFinalizationCoordinator.h"

#include <exception>
#include <vector>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

namespace quendral::RunWorkflowFinalizationCoordinator {

namespace {

/// In a catch: the system's reason, not the path of a file the seller never opens.
std::string maskedFinalizationReason(const Request& request)
{
    return request.sanitizeMessage(errorReason(std::current_exception()));
}

} // namespace

Response finalize(const Request& request, const Dependencies& dependencies)
{
    const auto log = [&request](const std::string& line) {
        if (request.appendLog) request.appendLog(line);
    };
    const auto masked = [&request](const std::exception& error) { return request.sanitizeMessage(error.what()); };
    const WorkflowDescriptor& workflow = request.workflow;
    Response response;

    try {
        dependencies.saveState();
        log("State Save: SUCCESS");
    } catch (const std::exception&) {
        rethrowIfCancelled();
        response.stateSaveErrorMessage = workflow.stateSaveFailureMessage + ": " +
                                         errorReason(std::current_exception());
        log("State Save: FAILED");
        log("State Save Error: " + maskedFinalizationReason(request));
    }

    response.queuedCount = static_cast<int>(
        std::count_if(request.queueStatusByRowID.begin(), request.queueStatusByRowID.end(),
                      [](const auto& entry) { return entry.second == RowQueueStatus::queued; }));
    response.stoppedEarly = request.stopRequested && response.queuedCount > 0;
    if (response.stoppedEarly) {
        log(workflow.stoppedLogMessagePrefix + " " + std::to_string(response.queuedCount) + ".");
    }

    response.runEndedAt = dependencies.now();

    std::optional<std::string> resultsFileName;
    try {
        const std::filesystem::path resultsFile = dependencies.writeResultsCSV();
        response.lastRunResultsFilePath = resultsFile.string();
        resultsFileName = resultsFile.filename().string();
        log(workflow.resultsFileLabel + ": " + *resultsFileName);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        log(workflow.resultsFileLabel + ": FAILED");
        log(workflow.resultsFileErrorLabel + ": " + masked(error));
    }

    try {
        dependencies.storeUsageReport(response.runEndedAt);
        log("AI Usage Report: SUCCESS");
    } catch (const std::exception&) {
        rethrowIfCancelled();
        log("AI Usage Report: FAILED");
        log("AI Usage Report Error: " + maskedFinalizationReason(request));
    }

    log("Identification Ended At: " + RunSessionBootstrapCoordinator::formatLogDate(response.runEndedAt));
    if (request.appendLog)
        LLMUsageAggregationCoordinator::appendSummary("Run", request.totalsByStage, request.appendLog);

    std::vector<std::string> parts;
    parts.push_back(std::to_string(request.successCount) + " " + request.successSummaryLabel);
    if (const int attention = request.attentionCount; attention >= 1)
        parts.push_back(std::to_string(attention) + " " + std::string(text::inNumber(attention, "needs", "need")) +
                        " attention");
    parts.push_back(std::to_string(request.failureCount) + " failed");
    if (response.stoppedEarly) parts.push_back(std::to_string(response.queuedCount) + " queued");
    const std::string summary = text::join(parts, ", ");

    log("Summary: " + summary + ".");
    log(workflow.finishedLogLine);
    if (request.closeLogger) request.closeLogger();

    std::string message = (response.stoppedEarly ? workflow.stoppedSummaryPrefix : workflow.completionSummaryPrefix) +
                          ": " + summary + " (" + request.runContextDisplayName + ").";
    if (request.logFilename && resultsFileName) {
        message += " Log: " + *request.logFilename + ". Results: " + *resultsFileName;
    } else if (request.logFilename) {
        message += " Log: " + *request.logFilename;
    } else if (resultsFileName) {
        message += " Results: " + *resultsFileName;
    }
    response.lastRunSummaryMessage = std::move(message);
    return response;
}

} // namespace quendral::RunWorkflowFinalizationCoordinator
