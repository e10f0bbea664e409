#pragma once
// The logs of the store's eBay operations (account refresh, listings sync,
// draft upload, live listing update): one file per operation in "logs",
// named for the operation, the environment and the local start time, and
// lines stamped with the UTC time of writing.
//
//   auto log = OperationLogFiles::open(logsFolder,
//       OperationLogFiles::fileName("ebay-listings-sync-", EbayEnvironment::production, startedAt));
//   const auto writeLine = OperationLogFiles::lineWriter(log, now);
//   writeLine("=== eBay Seller Listings Sync Started ===");

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"

namespace quendral::OperationLogFiles {

/// The prefix, the environment's raw value, "-", the start time as
/// "yyyyMMdd-HHmmss" in the current time zone, and ".log":
/// "ebay-account-refresh-production-20260501-080000.log".
std::string fileName(std::string_view prefix, EbayEnvironment environment, Date startedAt);

/// The log file in `folder`, created when missing and continued when it
/// exists; null when it cannot be opened (the error is dropped: the operation
/// then runs without a log).
std::shared_ptr<RunFileLogger> open(const std::filesystem::path& folder, const std::string& fileName);

/// "[2026-05-01T12:00:00Z] message": the time in UTC, whole seconds, and the
/// message trimmed of white space and line breaks. Empty when nothing is left
/// of the message.
std::string stampedLine(std::string_view message, Date at);

/// Writes stamped lines to `log`, reading `now` for each; writes nothing
/// without a log or for a blank message. Safe to call from any thread: the
/// logger serialises its appends.
std::function<void(const std::string&)> lineWriter(std::shared_ptr<RunFileLogger> log, std::function<Date()> now);

} // namespace quendral::OperationLogFiles
