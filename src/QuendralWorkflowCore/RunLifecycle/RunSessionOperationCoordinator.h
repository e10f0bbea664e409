#pragma once
// Opens a run: fixes its start time, opens its log, describes the long
// operation the store shows while the run holds the operation lock, and builds
// the debug and endpoint log closures every later stage of the run writes
// through. Writes no line itself: the log starts with planning's header.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunSessionOperationCoordinator {

struct Request {
    RunPresetDefinition presetDefinition{};
    int rowCount = 0; ///< row groups the run will process
    RunLogDetailLevel logDetailLevel = RunLogDetailLevel::summary;
};

/// The texts of the run's operation lock.
struct OperationDescriptor {
    std::string title{};
    std::string detail{};
    std::string progressLabel{};

    friend bool operator==(const OperationDescriptor&, const OperationDescriptor&) = default;
};

/// `sanitizeLogMessage` and `statusCode` are called from whichever thread
/// writes an endpoint line, so they must be safe to call from any thread.
struct Dependencies {
    std::function<Date()> now;
    /// A new writer for the run's log, or null when it cannot be opened.
    std::function<std::shared_ptr<RunFileLogger>(Date runStartedAt)> makeLogger;
    RunLogSanitizer sanitizeLogMessage{};
    /// The HTTP status an error carries, or none.
    std::function<std::optional<int>(const std::exception& error)> statusCode;
};

struct Response {
    Date runStartedAt{};
    OperationDescriptor operation{};
    std::shared_ptr<RunFileLogger> logger{}; ///< null without a log
    std::optional<std::string> loggerPath{};
    bool isDebugLoggingEnabled = false;
    /// "DEBUG: " and the message, unsanitised; only at the debug level and with a log.
    RunLogLineWriter logDebug{};
    /// The endpoint lines go through `logDebug`: "CALL START [service] GET /path".
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};
};

/// Calls `now` and `makeLogger` once each; never fails. Without a writer the
/// run goes on without a log and every closure is silent.
Response prepare(const Request& request, const Dependencies& dependencies);

/// "run-20260314-091502.log": the name of a run's log file in the "logs"
/// folder, the start time in the current time zone.
std::string runLogFileName(Date runStartedAt);
/// "20260314-091502": the stamp that names a run's log and results files.
std::string runLogFilenameDateString(Date runStartedAt);

/// The store's status lookup: the status of a requestFailed failure of the
/// shared provider error; none for a negative status and for every other error.
std::optional<int> requestFailedStatusCode(const std::exception& error);

} // namespace quendral::RunSessionOperationCoordinator
