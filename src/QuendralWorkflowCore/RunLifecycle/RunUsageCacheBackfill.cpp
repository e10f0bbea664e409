#include "QuendralWorkflowCore/RunLifecycle/RunUsageCacheBackfill.h"

#include <cstring>
#include <exception>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunUsageCacheBackfill {

namespace {

constexpr std::string_view usageBackfillSummaryMarker = "LLM Token Summary [";
constexpr std::string_view usageBackfillRunLinePrefix = "LLM Token Summary [Run | Total]:";
constexpr std::string_view usageBackfillGroupStart = "LLM Token Summary [Group ";
constexpr std::string_view usageBackfillGroupEnd = " | Total]:";

/// The length of the line break at `position` (\n, \v, \f, \r, NEL, LS, PS), or 0.
std::size_t usageBackfillLineBreakLength(std::string_view text, std::size_t position)
{
    const auto byte = static_cast<unsigned char>(text[position]);
    if (byte >= 0x0A && byte <= 0x0D) return 1;
    if (byte == 0xC2 && position + 1 < text.size() && static_cast<unsigned char>(text[position + 1]) == 0x85) return 2;
    if (byte == 0xE2 && position + 2 < text.size() && static_cast<unsigned char>(text[position + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[position + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

/// Where the line holding `position` starts: just after the previous line break.
std::size_t usageBackfillLineStart(std::string_view text, std::size_t position)
{
    while (position > 0) {
        const auto byte = static_cast<unsigned char>(text[position - 1]);
        if (byte >= 0x0A && byte <= 0x0D) return position;
        if (byte == 0x85 && position >= 2 && static_cast<unsigned char>(text[position - 2]) == 0xC2) return position;
        if ((byte == 0xA8 || byte == 0xA9) && position >= 3 && static_cast<unsigned char>(text[position - 3]) == 0xE2 &&
            static_cast<unsigned char>(text[position - 2]) == 0x80) {
            return position;
        }
        --position;
    }
    return 0;
}

std::size_t usageBackfillLineEnd(std::string_view text, std::size_t position)
{
    while (position < text.size() && usageBackfillLineBreakLength(text, position) == 0) ++position;
    return position;
}

/// memmem: far faster than a naive search over megabytes of log text.
std::size_t usageBackfillFind(std::string_view text, std::string_view needle, std::size_t from)
{
    if (from >= text.size()) return std::string_view::npos;
    const void* hit = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

} // namespace

bool CachedRunUsageLogSummary::hasAnyCacheTokens() const
{
    if (totalCacheWriteInputTokens > 0 || totalCacheReadInputTokens > 0) return true;
    for (const auto* counts : {&cacheWriteInputTokensByGroup, &cacheReadInputTokensByGroup}) {
        for (const auto& [group, count] : *counts) {
            if (count >= 1) return true;
        }
    }
    return false;
}

std::optional<std::int64_t> tokenCount(std::string_view label, std::string_view line)
{
    const std::string needle = std::string(label) + "=";
    const std::size_t at = line.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    const std::u32string rest = text::codePoints(line.substr(at + needle.size()));
    std::string digits;
    for (const char32_t codePoint : rest) {
        if (!text::isNumber(codePoint)) break;
        if (codePoint < U'0' || codePoint > U'9') return std::nullopt;
        digits.push_back(static_cast<char>(codePoint));
    }
    return locale::parseStrictDecimalInteger(digits);
}

std::optional<std::int64_t> logSummaryGroupNumber(std::string_view line)
{
    const std::size_t start = line.find(usageBackfillGroupStart);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = line.find(usageBackfillGroupEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::size_t numberStart = start + usageBackfillGroupStart.size();
    if (end < numberStart) return std::nullopt;
    return locale::parseStrictDecimalInteger(line.substr(numberStart, end - numberStart));
}

std::optional<CachedRunUsageLogSummary> cachedRunUsageLogSummary(std::string_view logText)
{
    // Only lines holding the summary marker can count, so the rest of the log
    // is skipped at memory speed.
    // Whether the log is UTF-8 matters only when it has counts to give.
    std::size_t hit = usageBackfillFind(logText, usageBackfillSummaryMarker, 0);
    CachedRunUsageLogSummary summary;
    while (hit != std::string_view::npos) {
        const std::size_t lineStart = usageBackfillLineStart(logText, hit);
        const std::size_t lineEnd = usageBackfillLineEnd(logText, hit);
        const std::string line = text::trimmed(logText.substr(lineStart, lineEnd - lineStart));
        if (line.starts_with(usageBackfillRunLinePrefix)) {
            if (const auto count = tokenCount("cache_write", line)) summary.totalCacheWriteInputTokens = *count;
            if (const auto count = tokenCount("cache_read", line)) summary.totalCacheReadInputTokens = *count;
        } else if (const auto group = logSummaryGroupNumber(line)) {
            if (const auto count = tokenCount("cache_write", line))
                summary.cacheWriteInputTokensByGroup[*group] = *count;
            if (const auto count = tokenCount("cache_read", line)) summary.cacheReadInputTokensByGroup[*group] = *count;
        }
        hit = usageBackfillFind(logText, usageBackfillSummaryMarker, lineEnd);
    }
    if (!summary.hasAnyCacheTokens() || !text::isValidUtf8(logText)) return std::nullopt;
    return summary;
}

std::optional<std::string> readRunLogText(const std::filesystem::path& logFilePath)
{
    try {
        const std::optional<Bytes> bytes = files::readFileIfExists(logFilePath);
        if (!bytes) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

RunUsageReport withCacheTokens(const RunUsageReport& report, const CachedRunUsageLogSummary& summary)
{
    RunUsageReport filled = report;
    filled.cacheWriteInputTokens = summary.totalCacheWriteInputTokens;
    filled.cacheReadInputTokens = summary.totalCacheReadInputTokens;
    std::vector<RunUsageItemSummary> items = filled.items.unpacked();
    for (RunUsageItemSummary& item : items) {
        const auto write = summary.cacheWriteInputTokensByGroup.find(item.itemNumber);
        item.cacheWriteInputTokens = write == summary.cacheWriteInputTokensByGroup.end() ? 0 : write->second;
        const auto read = summary.cacheReadInputTokensByGroup.find(item.itemNumber);
        item.cacheReadInputTokens = read == summary.cacheReadInputTokensByGroup.end() ? 0 : read->second;
    }
    filled.items = items;
    return filled;
}

bool backfillCacheTokens(std::vector<RunUsageReport>& reports,
                         const std::function<std::optional<std::string>(const RunUsageReport&)>& readRunLog)
{
    bool changed = false;
    for (RunUsageReport& report : reports) {
        if (!report.presetID) continue;
        if (report.cacheWriteInputTokens != 0 || report.cacheReadInputTokens != 0) continue;
        bool itemHasCounts = false;
        for (const RunUsageItemSummary& item : report.items) {
            if (item.cacheWriteInputTokens != 0 || item.cacheReadInputTokens != 0) itemHasCounts = true;
        }
        if (itemHasCounts) continue;
        const std::optional<std::string> log = readRunLog(report);
        if (!log) continue;
        const std::optional<CachedRunUsageLogSummary> summary = cachedRunUsageLogSummary(*log);
        if (!summary) continue;
        RunUsageReport filled = withCacheTokens(report, *summary);
        if (filled == report) continue;
        report = std::move(filled);
        changed = true;
    }
    return changed;
}

} // namespace quendral::RunUsageCacheBackfill
