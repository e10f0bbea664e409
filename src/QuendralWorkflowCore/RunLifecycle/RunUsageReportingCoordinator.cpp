#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/JournalRecords.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunUsageReportingCoordinator {

namespace {

namespace fs = std::filesystem;

struct UsageReportTokenTotals {
    std::int64_t billableInputTokens = 0;
    std::int64_t billableOutputTokens = 0;
    std::int64_t cacheWriteInputTokens = 0;
    std::int64_t cacheReadInputTokens = 0;
};

UsageReportTokenTotals usageReportTokenTotals(const LLMUsageTotalsByStage& totalsByStage)
{
    LLMTokenUsageAccumulator total;
    for (const LLMUsageStage stage : allLLMUsageStages) {
        const auto entry = totalsByStage.find(stage);
        if (entry != totalsByStage.end() && entry->second.requestCount > 0) total.merge(entry->second);
    }
    return {total.inputTokens, total.outputTokens, total.cacheCreationInputTokens, total.cacheReadInputTokens};
}

RunUsageItemSummary pricedUsageItemSummary(Uuid runID, Uuid itemID, int itemNumber, std::string itemName,
                                           int attachedImageCount, RowRunStatus status, Date startedAt, Date endedAt,
                                           const UsageReportTokenTotals& tokens, const PricingEstimate& pricing)
{
    return RunUsageItemSummary(runID, itemID, itemNumber, std::move(itemName), attachedImageCount, status, startedAt,
                               endedAt, tokens.billableInputTokens, tokens.billableOutputTokens, pricing.estimatedCost,
                               pricing.pricingVersion, tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

/// Deeper nesting than any report holds is a damaged file, not a reason to recurse.
constexpr int usageReportsMaximumNesting = 64;
/// How many reports are encoded before they go to the file together.
constexpr std::size_t usageReportsPerWrite = 256;

/// The file grows to tens of megabytes: it is written a few hundred reports
/// at a time, the same bytes as the whole list pretty-printed at once, and
/// never held whole in memory.
void writeUsageReportsFile(const fs::path& filePath, const std::vector<RunUsageReport>& reports)
{
    files::writeAtomicallyInParts(filePath, [&](const files::PiecesWriter& write) {
        if (reports.empty()) {
            const std::string_view empty = "[]";
            write({&empty, 1});
            return;
        }
        std::vector<std::string> texts;
        std::vector<std::string_view> pieces;
        for (std::size_t first = 0; first < reports.size(); first += usageReportsPerWrite) {
            const std::size_t end = std::min(reports.size(), first + usageReportsPerWrite);
            texts.clear();
            pieces.clear();
            for (std::size_t index = first; index < end; ++index) {
                texts.push_back(prettySortedArrayElement(Json(reports[index])));
            }
            for (std::size_t index = first; index < end; ++index) {
                pieces.emplace_back(index == 0 ? "[\n" : ",\n");
                pieces.emplace_back(texts[index - first]);
            }
            if (end == reports.size()) pieces.emplace_back("\n]");
            write(pieces);
        }
    });
}

/// How much of the file is read at once. The reader keeps its own copy of
/// what it has not handed out yet, so a part costs about three times its
/// size while it is read; a report is a few kilobytes. Start-up counts the
/// reports while the window makes its first frame, so the part is small.
constexpr std::size_t usageReportsReadPartBytes = 256u << 10;

/// Hands the text of each of the file's reports to `take`, read a part at a
/// time: a file of tens of megabytes never becomes one document in memory.
/// What `take` cannot read is told as that report's. False when there is no
/// file.
bool forEachUsageReportTextInFile(const fs::path& filePath, const std::function<void(std::string_view)>& take)
{
    JsonArrayReader reader(usageReportsMaximumNesting);
    std::size_t read = 0;
    const bool found = files::readInParts(filePath, usageReportsReadPartBytes, [&](std::string_view part) {
        for (const std::string_view element : reader.read(part)) {
            const std::size_t number = ++read;
            try {
                take(element);
            } catch (const JsonReadError& error) {
                throw JsonReadError("report " + std::to_string(number) + ": " + error.what());
            }
        }
    });
    if (!found) return false;
    reader.finish();
    return true;
}

/// Reads a report's text only as far as its own "id" and stops there. The
/// file's keys are sorted, so the id comes before the report's items, which
/// are most of its bytes.
class ReportIDReader final : public nlohmann::json_sax<Json> {
public:
    std::optional<Json> id;

    bool null() override { return value(nullptr); }
    bool boolean(bool given) override { return value(given); }
    bool number_integer(number_integer_t given) override { return value(given); }
    bool number_unsigned(number_unsigned_t given) override { return value(given); }
    bool number_float(number_float_t given, const string_t&) override { return value(given); }
    bool string(string_t& given) override { return value(std::move(given)); }
    bool binary(binary_t&) override { return value(nullptr); }
    bool start_object(std::size_t) override { return opened(); }
    bool start_array(std::size_t) override { return opened(); }
    bool end_object() override { return closed(); }
    bool end_array() override { return closed(); }
    bool key(string_t& given) override
    {
        idIsNext_ = depth_ == 1 && given == "id";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int depth_ = 0;
    bool idIsNext_ = false;

    bool value(Json given)
    {
        if (!idIsNext_) return true;
        id = std::move(given);
        return false;
    }
    bool opened()
    {
        // The id itself an object or an array: it is kept as one, which no id reads as.
        if (idIsNext_) return value(Json::object());
        ++depth_;
        return true;
    }
    bool closed()
    {
        --depth_;
        return true;
    }
};

/// The "id" of a report's text, read as the report's decoding reads it.
Uuid reportID(std::string_view text)
{
    ReportIDReader reader;
    Json::sax_parse(text, &reader);
    if (!reader.id) throw JsonReadError(JsonReadError::Kind::keyNotFound, "id", "id");
    return reader.id->get<Uuid>();
}

/// The file's reports in its order, each parsed on its own: nor is the file
/// whole in memory beside its reports. Nothing when there is no file. Ends with
/// CancellationError at the next report once `stop` is cancelled.
std::optional<std::vector<RunUsageReport>> readUsageReportsFile(const fs::path& filePath, const CancellationToken& stop)
{
    std::vector<RunUsageReport> reports;
    if (!forEachUsageReportTextInFile(filePath, [&](std::string_view text) {
            stop.throwIfCancelled();
            reports.push_back(parseJson(text).get<RunUsageReport>());
        })) {
        return std::nullopt;
    }
    return reports;
}

/// Every record's body is an array of reports.
constexpr journal_records::JournalKind usageReportsJournalKind = {"run-usage-reports-journal", "record", "["};
/// A journal of a small file still grows to this before it is folded into the file.
constexpr std::uintmax_t usageReportsJournalLeastFoldLength = 1u << 20;

/// The journal's reports in the order it holds them, and what its reader found.
struct UsageReportsJournal {
    std::vector<RunUsageReport> reports;
    journal_records::Reading reading;
};

UsageReportsJournal readUsageReportsJournal(const fs::path& filePath)
{
    UsageReportsJournal journal;
    journal.reading = journal_records::read(
        journalPathBeside(filePath), usageReportsJournalKind, [&journal](std::string_view body) {
            const std::optional<Json> parsed = tryParseJson(body, usageReportsMaximumNesting);
            if (!parsed || !parsed->is_array()) throw JsonReadError("not a record of usage reports");
            std::vector<RunUsageReport> reports = parsed->get<std::vector<RunUsageReport>>();
            for (RunUsageReport& report : reports) journal.reports.push_back(std::move(report));
        });
    return journal;
}

/// How many reports `filePath` and its journal hold together, with each of the
/// file's reports known by `idOf` (a journal's report replaces the file's
/// report of its id, or joins the list).
std::size_t countReportsByID(const fs::path& filePath, const std::function<Uuid(std::string_view)>& idOf,
                             const CancellationToken& stop)
{
    std::size_t count = 0;
    std::unordered_set<Uuid> ids;
    forEachUsageReportTextInFile(filePath, [&](std::string_view text) {
        stop.throwIfCancelled();
        ++count;
        ids.insert(idOf(text));
    });
    stop.throwIfCancelled();
    for (const RunUsageReport& report : readUsageReportsJournal(filePath).reports) {
        if (ids.insert(report.id).second) ++count;
    }
    return count;
}

/// `existing` with `added` stored one after the other: a later report
/// replaces an earlier one with its id; the others keep their order.
std::vector<RunUsageReport> withReportsAdded(std::vector<RunUsageReport> existing, std::vector<RunUsageReport> added)
{
    if (added.empty()) return existing;
    std::unordered_map<Uuid, std::size_t> lastByID;
    for (std::size_t index = 0; index < added.size(); ++index) lastByID.insert_or_assign(added[index].id, index);
    std::vector<RunUsageReport> reports;
    reports.reserve(existing.size() + lastByID.size());
    for (RunUsageReport& report : existing) {
        if (!lastByID.contains(report.id)) reports.push_back(std::move(report));
    }
    for (std::size_t index = 0; index < added.size(); ++index) {
        if (lastByID.at(added[index].id) == index) reports.push_back(std::move(added[index]));
    }
    return reports;
}

/// The file's reports with the journal's laid over them, in report order.
struct StoredUsageReports {
    std::vector<RunUsageReport> reports;
    journal_records::Reading journal;
};

StoredUsageReports readStoredUsageReports(const fs::path& filePath, const CancellationToken& stop = {})
{
    std::optional<std::vector<RunUsageReport>> inFile = readUsageReportsFile(filePath, stop);
    // The journal's reader takes a failure inside a record for damage: the
    // stop is looked at before it, never within.
    stop.throwIfCancelled();
    UsageReportsJournal journal = readUsageReportsJournal(filePath);
    StoredUsageReports stored{.reports = withReportsAdded(inFile ? std::move(*inFile) : std::vector<RunUsageReport>{},
                                                          std::move(journal.reports)),
                              .journal = std::move(journal.reading)};
    sortByReportOrder(stored.reports);
    // Read one by one, the list grew by doubling: thousands of reports' room held for none.
    stored.reports.shrink_to_fit();
    return stored;
}

bool existsAt(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// The list written whole, and the journal it takes in removed.
void writeUsageReportsFileAndFoldJournal(const fs::path& filePath, const std::vector<RunUsageReport>& reports)
{
    writeUsageReportsFile(filePath, reports);
    // One that cannot go still reads over the file as the same reports.
    try {
        files::removeDurably(journalPathBeside(filePath));
    } catch (const FileError&) {
    }
}

/// Appends the reports to the journal when the file lies in its place and
/// the journal stays short of its fold length; false when the list is to be
/// written whole instead.
bool appendedToUsageReportsJournal(const UsageReportsFile& file, const std::vector<RunUsageReport>& added)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(file.filePath, error))) return false;
    const std::uintmax_t fileLength = fs::file_size(file.filePath, error);
    if (error) return false;
    const fs::path journal = journalPathBeside(file.filePath);
    std::uintmax_t journalLength = 0;
    if (existsAt(journal)) {
        journalLength = fs::file_size(journal, error);
        if (error) return false;
    }
    const std::uintmax_t foldLength = file.journalFoldLength.value_or(
        std::max(usageReportsJournalLeastFoldLength, fileLength / 4));
    std::vector<std::string> texts;
    texts.reserve(added.size());
    for (const RunUsageReport& report : added) texts.push_back(prettySortedArrayElement(Json(report)));
    std::vector<std::string_view> pieces;
    std::uintmax_t recordLength = 0;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        pieces.emplace_back(index == 0 ? "[\n" : ",\n");
        pieces.emplace_back(texts[index]);
        recordLength += texts[index].size() + 2;
    }
    pieces.emplace_back(texts.empty() ? "[]" : "\n]");
    if (journalLength + recordLength >= foldLength) return false;
    journal_records::append(journal, usageReportsJournalKind, pieces);
    return true;
}

// A caller without reports either starts afresh or failed to load the file
// (the store's list stays empty then). A file it could not read, or whose
// reports it does not hold, is history the new list lacks: it is kept beside
// the new file instead of being replaced. A caller with reports read the file
// or wrote it itself, so the check costs nothing on the usual path.
void setAsideUnloadedUsageReportsFile(const UsageReportsFile& file, const std::vector<RunUsageReport>& existingReports)
{
    if (!existingReports.empty()) return;
    std::string problem;
    try {
        const StoredUsageReports stored = readStoredUsageReports(file.filePath);
        if (stored.reports.empty() && !stored.journal.damage) return;
        problem = "holds reports that were never loaded";
    } catch (const std::exception&) {
        rethrowIfCancelled();
        // The reason alone: the notice names the files it kept itself.
        problem = "could not be read (" + errorReason(std::current_exception()) + ")";
    }
    std::string kept;
    for (const fs::path& path : {file.filePath, journalPathBeside(file.filePath)}) {
        if (!existsAt(path)) continue;
        const fs::path moved = file.now ? files::setAsideDamagedFile(path, file.now())
                                        : files::setAsideDamagedFile(path);
        kept += (kept.empty() ? "" : " and ") + moved.filename().string();
    }
    if (file.logFailure && !kept.empty()) {
        file.logFailure("AI Usage Reports File: " + problem + "; kept as " + kept + " and replaced.");
    }
}

} // namespace

RunUsageItemSummary makeRunUsageItemSummary(const ItemSummaryRequest& request, const PricingEstimator& estimatePricing)
{
    std::string itemName = text::trimmed(request.result.identifiedItem);
    if (itemName.empty()) itemName = "Unknown item";
    return pricedUsageItemSummary(request.runID, request.row.id, request.itemNumber, std::move(itemName),
                                  static_cast<int>(request.row.images.size()), request.result.status, request.startedAt,
                                  request.endedAt, usageReportTokenTotals(request.totalsByStage),
                                  estimatePricing(request.provider, request.modelName, request.billableUsageRecords));
}

RunUsageReport makeRunUsageReport(const ReportRequest& request, const PricingEstimator& estimatePricing)
{
    const bool isFastID = request.presetDefinition.id == RunPresetID::fastItemIdentification;
    std::vector<RunUsageItemSummary> items = request.itemSummaries;
    std::stable_sort(items.begin(), items.end(), [](const RunUsageItemSummary& a, const RunUsageItemSummary& b) {
        return a.itemNumber < b.itemNumber;
    });
    const auto succeeded = std::count_if(items.begin(), items.end(), [](const RunUsageItemSummary& item) {
        return item.status == RowRunStatus::success;
    });
    const auto failed = std::count_if(items.begin(), items.end(), [](const RunUsageItemSummary& item) {
        return item.status == RowRunStatus::failed;
    });
    const UsageReportTokenTotals tokens = usageReportTokenTotals(request.totalsByStage);
    const PricingEstimate pricing = estimatePricing(
        request.llmConfiguration.provider, request.llmConfiguration.apiModelName, request.billableUsageRecords);
    const int itemCount = static_cast<int>(items.size());
    return RunUsageReport(request.runID, request.presetDefinition.id,
                          isFastID ? AIUsageArea::fastID : AIUsageArea::draftBuilder,
                          request.presetDefinition.workflowName, isFastID ? "identify-items" : "build-drafts",
                          isFastID ? "Identify Items" : "Build Drafts", std::nullopt, request.llmConfiguration.provider,
                          request.llmConfiguration.apiModelName, request.startedAt, request.endedAt, itemCount,
                          static_cast<int>(succeeded), static_cast<int>(failed), tokens.billableInputTokens,
                          tokens.billableOutputTokens, pricing.estimatedCost, pricing.pricingVersion, std::move(items),
                          tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

RunUsageReport makeStandaloneAIUsageReport(const StandaloneReportRequest& request,
                                           const PricingEstimator& estimatePricing)
{
    const Uuid reportID = Uuid::random();
    RunUsageItemSummary item = makeStandaloneRunUsageItemSummary({.runID = reportID,
                                                                  .itemID = Uuid::random(),
                                                                  .itemName = request.itemName,
                                                                  .attachedImageCount = request.attachedImageCount,
                                                                  .status = request.status,
                                                                  .startedAt = request.startedAt,
                                                                  .endedAt = request.endedAt,
                                                                  .provider = request.provider,
                                                                  .modelName = request.modelName,
                                                                  .totalsByStage = request.totalsByStage,
                                                                  .billableUsageRecords = request.billableUsageRecords},
                                                                 estimatePricing);
    const UsageReportTokenTotals tokens = usageReportTokenTotals(request.totalsByStage);
    const PricingEstimate pricing = estimatePricing(request.provider, request.modelName, request.billableUsageRecords);
    return RunUsageReport(reportID, std::nullopt, request.usageArea, std::string(title(request.usageArea)),
                          request.actionID, request.actionName, std::nullopt, request.provider, request.modelName,
                          request.startedAt, request.endedAt, 1, request.status == RowRunStatus::success ? 1 : 0,
                          request.status == RowRunStatus::failed ? 1 : 0, tokens.billableInputTokens,
                          tokens.billableOutputTokens, pricing.estimatedCost, pricing.pricingVersion, {std::move(item)},
                          tokens.cacheWriteInputTokens, tokens.cacheReadInputTokens);
}

RunUsageItemSummary makeStandaloneRunUsageItemSummary(const StandaloneItemSummaryRequest& request,
                                                      const PricingEstimator& estimatePricing)
{
    std::string itemName = text::trimmed(request.itemName);
    if (itemName.empty()) itemName = "Untitled item";
    return pricedUsageItemSummary(request.runID, request.itemID, 1, std::move(itemName), request.attachedImageCount,
                                  request.status, request.startedAt, request.endedAt,
                                  usageReportTokenTotals(request.totalsByStage),
                                  estimatePricing(request.provider, request.modelName, request.billableUsageRecords));
}

std::string resolvedAIUsageItemName(std::string_view primary, std::string_view fallback)
{
    if (std::string name = text::trimmed(primary); !name.empty()) return name;
    if (std::string name = text::trimmed(fallback); !name.empty()) return name;
    return "Untitled item";
}

void sortByReportOrder(std::vector<RunUsageReport>& reports)
{
    std::stable_sort(reports.begin(), reports.end(), [](const RunUsageReport& a, const RunUsageReport& b) {
        if (a.endedAt != b.endedAt) return a.endedAt > b.endedAt;
        return a.startedAt > b.startedAt;
    });
}

std::vector<RunUsageReport> storeRunUsageReport(const RunUsageReport& report,
                                                const std::vector<RunUsageReport>& existingReports,
                                                const UsageReportsFile& file)
{
    return storeRunUsageReports({report}, existingReports, file);
}

std::vector<RunUsageReport> storeRunUsageReports(const std::vector<RunUsageReport>& added,
                                                 const std::vector<RunUsageReport>& existingReports,
                                                 const UsageReportsFile& file)
{
    std::vector<RunUsageReport> reports = withReportsAdded(existingReports, added);
    sortByReportOrder(reports);
    // A caller without reports has not read the file: it is checked, and written whole.
    if (!existingReports.empty() && appendedToUsageReportsJournal(file, added)) return reports;
    setAsideUnloadedUsageReportsFile(file, existingReports);
    writeUsageReportsFileAndFoldJournal(file.filePath, reports);
    return reports;
}

void writeRunUsageReports(const std::vector<RunUsageReport>& reports, const std::filesystem::path& filePath)
{
    writeUsageReportsFileAndFoldJournal(filePath, reports);
}

std::filesystem::path journalPathBeside(const std::filesystem::path& filePath)
{
    return filePath.parent_path() / (filePath.stem().string() + ".journal");
}

std::vector<RunUsageReport> loadRunUsageReports(const std::filesystem::path& filePath)
{
    return readStoredUsageReports(filePath).reports;
}

SettledUsageReports settleRunUsageReports(const UsageReportsFile& file, const CancellationToken& stop)
{
    StoredUsageReports stored = readStoredUsageReports(file.filePath, stop);
    SettledUsageReports settled{.reports = std::move(stored.reports), .notice = std::nullopt};
    const journal_records::Reading& journal = stored.journal;
    const fs::path journalPath = journalPathBeside(file.filePath);
    if (!journal.damage) {
        // A record a crash cut short was never reported stored: cut it away.
        // Best effort: what is left unsettled reads the same way next time.
        if (journal.tornTailAt) {
            try {
                if (journal.readableRecords.empty()) {
                    files::removeDurably(journalPath);
                } else {
                    files::writeAtomically(journalPath, journal.readableRecords);
                }
            } catch (const FileError&) {
            }
        }
        return settled;
    }
    // The reports that read are in the file, on disk, before the journal that
    // holds some of them goes aside: a crash between the two leaves the
    // journal in its place, and the next settle does both again.
    try {
        writeUsageReportsFile(file.filePath, settled.reports);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        settled.notice = "Could not read " + journalPath.filename().string() + " (" + *journal.damage +
                         "). The reports that did read could not be written into " + file.filePath.filename().string() +
                         " (" + errorReason(std::current_exception()) + "), so it was left in place.";
        return settled;
    }
    std::optional<fs::path> keptAs;
    try {
        keptAs = file.now ? files::setAsideDamagedFile(journalPath, file.now())
                          : files::setAsideDamagedFile(journalPath);
    } catch (const std::exception&) {
        rethrowIfCancelled();
    }
    settled.notice = files::unreadableFileNotice(journalPath, keptAs, *journal.damage);
    return settled;
}

std::size_t countRunUsageReports(const std::filesystem::path& filePath, const CancellationToken& stop)
{
    return countReportsByID(
        filePath, [](std::string_view text) { return parseJson(text).get<RunUsageReport>().id; }, stop);
}

std::size_t countRunUsageReportsByTheirIDs(const std::filesystem::path& filePath, const CancellationToken& stop)
{
    return countReportsByID(filePath, reportID, stop);
}

} // namespace quendral::RunUsageReportingCoordinator
