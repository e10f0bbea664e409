#pragma once
// The log of one live listing operation (an update, a specifics fill): one
// file in "logs" named for the action, the environment, the listing and the
// local start time, and lines that never span two: a line feed inside a
// message becomes a space.
//
//   auto log = OperationLogFiles::open(logsFolder,
//       ActiveListingLogFiles::fileName("update", EbayEnvironment::production, "110554459381", startedAt));
//   const auto writeLine = ActiveListingLogFiles::lineWriter(log, now);
//   writeLine("=== eBay Active Listing Update Started ===");

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"

namespace quendral::ActiveListingLogFiles {

/// The listing's part of a file name: only the id's ASCII letters and digits,
/// lower-cased, at most 12 of them; "unknown" when none remain. The id comes
/// from eBay's answers, so a "/" or ".." in it must never reach a path.
std::string fileNameListingComponent(std::string_view listingID);

/// "ebay-active-listing-", the action token trimmed and lower-cased, "-", the
/// environment's raw value, "-", the listing component, "-", the start time
/// as "yyyyMMdd-HHmmss" in the current time zone, and ".log".
std::string fileName(std::string_view actionToken, EbayEnvironment environment, std::string_view listingID,
                     Date startedAt);

/// "[2026-05-01T12:00:00Z] message": each line feed of the message replaced
/// by one space, then trimmed of white space and line breaks; empty when
/// nothing is left.
std::string stampedLine(std::string_view message, Date at);

/// Writes stamped lines to `log`, reading `now` for each; writes nothing
/// without a log or for a blank message. Safe from any thread.
std::function<void(const std::string&)> lineWriter(std::shared_ptr<RunFileLogger> log, std::function<Date()> now);

} // namespace quendral::ActiveListingLogFiles
