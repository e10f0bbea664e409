#pragma once
// Prompt-cache token counts for usage reports written before the reports
// carried them: read back from the token summary lines of the run's log.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"

namespace quendral::RunUsageCacheBackfill {

/// The prompt-cache counts of one run log.
struct CachedRunUsageLogSummary {
    std::int64_t totalCacheWriteInputTokens = 0;
    std::int64_t totalCacheReadInputTokens = 0;
    std::map<std::int64_t, std::int64_t> cacheWriteInputTokensByGroup;
    std::map<std::int64_t, std::int64_t> cacheReadInputTokensByGroup;

    /// Either total above zero, or any group count of at least 1.
    bool hasAnyCacheTokens() const;

    friend bool operator==(const CachedRunUsageLogSummary&, const CachedRunUsageLogSummary&) = default;
};

/// The whole number right after the first "<label>=" in the line: ASCII
/// digits only, within 64 bits. None when the label is missing, no digit
/// follows, or the run of numeric characters holds anything but ASCII digits.
std::optional<std::int64_t> tokenCount(std::string_view label, std::string_view line);

/// The group number of a "LLM Token Summary [Group N | Total]:" line: the
/// text between the first "LLM Token Summary [Group " and the first
/// " | Total]:" read as a whole number (an optional sign, nothing else).
std::optional<std::int64_t> logSummaryGroupNumber(std::string_view line);

/// The counts of the run line and of each group line; a later line wins. None
/// when the log holds no cache tokens or is not UTF-8 text.
std::optional<CachedRunUsageLogSummary> cachedRunUsageLogSummary(std::string_view logText);

/// The log's bytes as text; none when it is missing or cannot be read.
std::optional<std::string> readRunLogText(const std::filesystem::path& logFilePath);

/// The report with the summary's counts: the totals, and each item's counts
/// for its item number (0 when the summary has none for it).
RunUsageReport withCacheTokens(const RunUsageReport& report, const CachedRunUsageLogSummary& summary);

/// Fills in, in place, the cache counts of every run report (one with a
/// preset) that carries none, neither in total nor in any item, from its run
/// log as `readRunLog` gives it. True when any report changed.
bool backfillCacheTokens(std::vector<RunUsageReport>& reports,
                         const std::function<std::optional<std::string>(const RunUsageReport&)>& readRunLog);

} // namespace quendral::RunUsageCacheBackfill
