#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

#include <exception>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral::OperationLogFiles {

std::string fileName(std::string_view prefix, EbayEnvironment environment, Date startedAt)
{
    return std::string(prefix) + std::string(rawValue(environment)) + "-" +
           RunSessionOperationCoordinator::runLogFilenameDateString(startedAt) + ".log";
}

std::shared_ptr<RunFileLogger> open(const std::filesystem::path& folder, const std::string& fileName)
{
    try {
        return std::make_shared<RunFileLogger>(folder / fileName);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return nullptr;
    }
}

std::string stampedLine(std::string_view message, Date at)
{
    const std::string trimmed = text::trimmed(message);
    if (trimmed.empty()) return {};
    return "[" + date::iso8601(at) + "] " + trimmed;
}

std::function<void(const std::string&)> lineWriter(std::shared_ptr<RunFileLogger> log, std::function<Date()> now)
{
    return [log = std::move(log), now = std::move(now)](const std::string& message) {
        if (!log) return;
        const std::string line = stampedLine(message, now());
        if (!line.empty()) log->append(line);
    };
}

} // namespace quendral::OperationLogFiles
