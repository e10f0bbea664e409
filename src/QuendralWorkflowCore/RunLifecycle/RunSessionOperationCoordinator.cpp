#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral::RunSessionOperationCoordinator {

namespace {

// What every log closure of one run shares; fixed once prepare() returns.
struct RunDebugLogTarget {
    bool isDebugLoggingEnabled = false;
    std::shared_ptr<RunFileLogger> logger;
};

OperationDescriptor runOperationDescriptor(const Request& request)
{
    const bool isFastID = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    OperationDescriptor descriptor;
    descriptor.title = isFastID ? "Fast ID Run" : "Draft Builder Run";
    if (request.rowCount == 0) {
        descriptor.detail = isFastID ? "Preparing Fast ID." : "Preparing draft build.";
    } else {
        descriptor.detail = request.presetDefinition.runPreparationSummary(request.rowCount);
    }
    descriptor.progressLabel = "Starting...";
    return descriptor;
}

std::string endpointText(const std::string& verb, const std::string& service, const std::string& method,
                         const std::string& address)
{
    return "CALL " + verb + " [" + service + "] " + method + " " + address;
}

} // namespace

Response prepare(const Request& request, const Dependencies& dependencies)
{
    Response response;
    response.runStartedAt = dependencies.now();
    response.logger = dependencies.makeLogger(response.runStartedAt);
    response.isDebugLoggingEnabled = request.logDetailLevel == RunLogDetailLevel::debug;
    response.operation = runOperationDescriptor(request);
    if (response.logger) response.loggerPath = response.logger->filePath().string();

    auto target = std::make_shared<const RunDebugLogTarget>(
        RunDebugLogTarget{response.isDebugLoggingEnabled, response.logger});
    RunLogLineWriter logDebug = [target](const std::string& message) {
        if (target->isDebugLoggingEnabled && target->logger) target->logger->append("DEBUG: " + message);
    };
    response.logDebug = logDebug;

    response.logEndpointStart = [logDebug](const std::string& service, const std::string& method,
                                           const std::string& address) {
        logDebug(endpointText("START", service, method, address));
    };
    response.logEndpointSuccess = [logDebug](const std::string& service, const std::string& method,
                                             const std::string& address, std::optional<int> statusCode) {
        logDebug(endpointText("SUCCESS", service, method, address) +
                 " status=" + (statusCode ? std::to_string(*statusCode) : std::string("2xx")));
    };
    // The skipped and failed lines are composed, sanitiser and status lookup
    // included, before logDebug decides whether to write them.
    response.logEndpointSkipped = [logDebug, dependencies](const std::string& service, const std::string& method,
                                                           const std::string& address, const std::string& reason) {
        logDebug(endpointText("SKIPPED", service, method, address) +
                 " reason=" + dependencies.sanitizeLogMessage(reason));
    };
    response.logEndpointFailure = [logDebug, dependencies](const std::string& service, const std::string& method,
                                                           const std::string& address, const std::exception& error) {
        const std::optional<int> status = dependencies.statusCode(error);
        logDebug(endpointText("FAILED", service, method, address) +
                 " status=" + (status ? std::to_string(*status) : std::string("unknown")) +
                 " error=" + dependencies.sanitizeLogMessage(error.what()));
    };
    return response;
}

std::string runLogFileName(Date runStartedAt) { return "run-" + runLogFilenameDateString(runStartedAt) + ".log"; }

std::string runLogFilenameDateString(Date runStartedAt)
{
    return date::format(runStartedAt, "yyyyMMdd-HHmmss", "en_US_POSIX");
}

std::optional<int> requestFailedStatusCode(const std::exception& error)
{
    const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (failure == nullptr || failure->kind() != OpenAIItemIdentifierError::Kind::requestFailed) return std::nullopt;
    if (failure->statusCode() < 0) return std::nullopt;
    return failure->statusCode();
}

} // namespace quendral::RunSessionOperationCoordinator
