#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"

#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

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
           date::format(startedAt, "yyyyMMdd-HHmmss", "en_US_POSIX") + ".log";
}

std::string stampedLine(std::string_view message, Date at)
{
    return OperationLogFiles::stampedLine(text::replacingAll(message, "\n", " "), at);
}

std::function<void(const std::string&)> lineWriter(std::shared_ptr<RunFileLogger> log, std::function<Date()> now)
{
    return [log = std::move(log), now = std::move(now)](const std::string& message) {
        if (!log) return;
        const std::string line = stampedLine(message, now());
        if (!line.empty()) log->append(line);
    };
}

} // namespace quendral::ActiveListingLogFiles
