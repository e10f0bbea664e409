#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"

#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral::ActiveListingLogFiles {

std::string fileNameListingComponent(std::string_view listingID)
{
    constexpr std::size_t maximumListingCharacters = 12;
    std::string kept;
    for (const char c : listingID) {
        if (kept.size() == maximumListingCharacters) break;
        const char lower = text::asciiLowercased(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) kept += lower;
    }
    return kept.empty() ? "unknown" : kept;
}

std::string fileName(std::string_view actionToken, EbayEnvironment environment, std::string_view listingID,
                     Date startedAt)
{
    return "ebay-active-listing-" + text::lowercased(text::trimmed(actionToken)) + "-" +
           std::string(rawValue(environment)) + "-" + fileNameListingComponent(listingID) + "-" +
           RunSessionOperationCoordinator::runLogFilenameDateString(startedAt) + ".log";
}

std::string stampedLine(std::string_view message, Date at)
{
    return OperationLogFiles::stampedLine(text::replacingAll(message, "\n", " "), at);
}

std::function<void(const std::string&)> lineWriter(std::shared_ptr<RunFileLogger> log, std::function<Date()> now)
{
    // The operation log's writer, with every message kept on one line.
    return [write = OperationLogFiles::lineWriter(std::move(log), std::move(now))](const std::string& message) {
        write(text::replacingAll(message, "\n", " "));
    };
}

} // namespace quendral::ActiveListingLogFiles
