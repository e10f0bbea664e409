#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace RunUsageReportingCoordinator;
namespace fs = std::filesystem;

Date at(double unixSeconds) { return date::fromUnixSeconds(unixSeconds); }

LLMTokenUsageAccumulator accumulated(std::int64_t input, std::int64_t output, std::int64_t cacheWrite = 0,
                                     std::int64_t cacheRead = 0)
{
    LLMTokenUsageAccumulator accumulator;
    accumulator.record(LLMTokenUsage(input, output, std::nullopt, cacheWrite, cacheRead));
    return accumulator;
}

// Records what it was asked and prices every call at a fixed version.
struct FakePricing {
    std::vector<std::pair<LLMProvider, std::string>> calls;
    PricingEstimator estimator()
    {
        return
            [this](LLMProvider provider, const std::string& model, const std::vector<LLMBillableUsageRecord>& records) {
                calls.emplace_back(provider, model);
                return PricingEstimate{Decimal::parse("0." + std::to_string(records.size())).value(), "2026-03"};
            };
    }
};

RunUsageItemSummary item(int number, RowRunStatus status)
{
    return RunUsageItemSummary(Uuid::random(), Uuid::random(), number, "Item " + std::to_string(number), 2, status,
                               at(1'773'490'000), at(1'773'490'060), 10, 5);
}

RunUsageReport report(double endedAt, double startedAt)
{
    RunUsageReport value;
    value.id = Uuid::random();
    value.workflowName = "Fast ID";
    value.runTypeID = "identify-items";
    value.runTypeName = "Identify Items";
    value.modelName = "gpt-5.6";
    value.startedAt = at(startedAt);
    value.endedAt = at(endedAt);
    return value;
}

TEST(RunUsageReportingCoordinatorTest, RowSummaryTakesItsTotalsFromTheStages)
{
    ImageRow row;
    row.id = Uuid::random();
    row.images.resize(3);
    RowRunResult result;
    result.status = RowRunStatus::failed;
    result.identifiedItem = " \n";
    LLMUsageTotalsByStage totals = {{LLMUsageStage::itemIdentification, accumulated(100, 20, 5, 40)},
                                    {LLMUsageStage::categorySelection, accumulated(30, 4)},
                                    {LLMUsageStage::photoFieldFill, {}}};
    FakePricing pricing;
    const Uuid runID = Uuid::random();
    const RunUsageItemSummary summary = makeRunUsageItemSummary(
        {.runID = runID,
         .row = row,
         .itemNumber = 4,
         .result = result,
         .startedAt = at(1'773'490'000),
         .endedAt = at(1'773'490'090),
         .provider = LLMProvider::moonshot,
         .modelName = "kimi-k3",
         .totalsByStage = totals,
         .billableUsageRecords = {LLMBillableUsageRecord(at(1), 1, 1, 0, 0)}},
        pricing.estimator());
    EXPECT_EQ(summary.runID, runID);
    EXPECT_EQ(summary.itemID, row.id);
    EXPECT_EQ(summary.itemNumber, 4);
    EXPECT_EQ(summary.itemName, "Unknown item");
    EXPECT_EQ(summary.attachedImageCount, 3);
    EXPECT_EQ(summary.status, RowRunStatus::failed);
    EXPECT_EQ(summary.billableInputTokens, 130);
    EXPECT_EQ(summary.billableOutputTokens, 24);
    EXPECT_EQ(summary.cacheWriteInputTokens, 5);
    EXPECT_EQ(summary.cacheReadInputTokens, 40);
    EXPECT_EQ(summary.estimatedCost, Decimal::parse("0.1"));
    EXPECT_EQ(summary.pricingVersion, "2026-03");
    EXPECT_EQ(pricing.calls, (std::vector<std::pair<LLMProvider, std::string>>{{LLMProvider::moonshot, "kimi-k3"}}));
}

TEST(RunUsageReportingCoordinatorTest, RunReportCountsAndOrdersItsItems)
{
    ResolvedLLMConfiguration llm;
    llm.provider = LLMProvider::anthropic;
    llm.apiModelName = "claude-sonnet-5";
    llm.modelDisplayName = "Claude Sonnet 5";
    const std::vector<RunUsageItemSummary> items = {item(3, RowRunStatus::success), item(1, RowRunStatus::failed),
                                                    item(2, RowRunStatus::success), item(1, RowRunStatus::success)};
    FakePricing pricing;
    const RunUsageReport draftBuilder = makeRunUsageReport(
        {.runID = items[0].runID,
         .presetDefinition = runPresetDefinition(RunPresetID::generalItemIdentification),
         .llmConfiguration = llm,
         .startedAt = at(1'773'490'000),
         .endedAt = at(1'773'490'500),
         .itemSummaries = items,
         .totalsByStage = {{LLMUsageStage::itemIdentification, {}}}},
        pricing.estimator());
    EXPECT_EQ(draftBuilder.presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(draftBuilder.usageArea, AIUsageArea::draftBuilder);
    EXPECT_EQ(draftBuilder.workflowName, "Draft Builder");
    EXPECT_EQ(draftBuilder.runTypeID, "build-drafts");
    EXPECT_EQ(draftBuilder.runTypeName, "Build Drafts");
    EXPECT_FALSE(draftBuilder.contextName);
    EXPECT_EQ(draftBuilder.modelName, "claude-sonnet-5");
    EXPECT_EQ(draftBuilder.itemCount, 4);
    EXPECT_EQ(draftBuilder.succeededItemCount, 3);
    EXPECT_EQ(draftBuilder.failedItemCount, 1);
    // Stages without calls count nothing; the cost is still the estimate's.
    EXPECT_EQ(draftBuilder.billableInputTokens, 0);
    EXPECT_EQ(draftBuilder.cacheReadInputTokens, 0);
    EXPECT_EQ(draftBuilder.estimatedCost, Decimal::parse("0.0"));
    ASSERT_EQ(draftBuilder.items.size(), 4u);
    EXPECT_EQ(draftBuilder.items[0], items[1]); // equal numbers keep their order
    EXPECT_EQ(draftBuilder.items[1], items[3]);
    EXPECT_EQ(draftBuilder.items[2], items[2]);
    EXPECT_EQ(draftBuilder.items[3], items[0]);

    const RunUsageReport fastID = makeRunUsageReport(
        {.runID = Uuid::random(),
         .presetDefinition = runPresetDefinition(RunPresetID::fastItemIdentification),
         .llmConfiguration = llm},
        pricing.estimator());
    EXPECT_EQ(fastID.usageArea, AIUsageArea::fastID);
    EXPECT_EQ(fastID.runTypeID, "identify-items");
    EXPECT_EQ(fastID.runTypeName, "Identify Items");
    EXPECT_EQ(fastID.itemCount, 0);
    EXPECT_TRUE(fastID.items.empty());
}

TEST(RunUsageReportingCoordinatorTest, StandaloneReportHasOneItem)
{
    FakePricing pricing;
    const RunUsageReport standalone = makeStandaloneAIUsageReport(
        {.usageArea = AIUsageArea::profile,
         .actionID = "test-api-key",
         .actionName = "Test API Key",
         .provider = LLMProvider::moonshot,
         .modelName = "kimi-k3",
         .startedAt = at(1'773'490'000),
         .endedAt = at(1'773'490'002),
         .itemName = "  ",
         .status = RowRunStatus::failed,
         .totalsByStage = {{LLMUsageStage::apiKeyValidation, accumulated(9, 1)}}},
        pricing.estimator());
    EXPECT_FALSE(standalone.presetID);
    EXPECT_EQ(standalone.usageArea, AIUsageArea::profile);
    EXPECT_EQ(standalone.workflowName, "Profile");
    EXPECT_EQ(standalone.runTypeID, "test-api-key");
    EXPECT_EQ(standalone.runTypeName, "Test API Key");
    EXPECT_EQ(standalone.itemCount, 1);
    EXPECT_EQ(standalone.succeededItemCount, 0);
    EXPECT_EQ(standalone.failedItemCount, 1);
    EXPECT_EQ(standalone.billableInputTokens, 9);
    ASSERT_EQ(standalone.items.size(), 1u);
    EXPECT_EQ(standalone.items[0].runID, standalone.id);
    EXPECT_NE(standalone.items[0].itemID, standalone.id);
    EXPECT_EQ(standalone.items[0].itemNumber, 1);
    EXPECT_EQ(standalone.items[0].itemName, "Untitled item");
    EXPECT_EQ(standalone.items[0].billableOutputTokens, 1);
    EXPECT_EQ(pricing.calls.size(), 2u); // once for the item, once for the report

    EXPECT_EQ(resolvedAIUsageItemName(" Lamp ", "Other"), "Lamp");
    EXPECT_EQ(resolvedAIUsageItemName("\n", "  Brass lamp "), "Brass lamp");
    EXPECT_EQ(resolvedAIUsageItemName("", " "), "Untitled item");
}

TEST(RunUsageReportingCoordinatorTest, StoreReplacesSortsAndWritesTheWholeList)
{
    test_support::ScratchFolder folder;
    const fs::path file = folder / "run-usage-reports.json";
    RunUsageReport older = report(1'773'400'000, 1'773'300'000);
    RunUsageReport sameEndLaterStart = report(1'773'400'000, 1'773'350'000);
    RunUsageReport newest = report(1'773'500'000, 1'773'499'000);
    older.pricingVersion = "2026-01";
    older.estimatedCost = Decimal::parse("0.125");

    // Each store folds its report into the file at once.
    const UsageReportsFile whole{.filePath = file, .journalFoldLength = 0};
    std::vector<RunUsageReport> stored = storeRunUsageReport(older, {}, whole);
    stored = storeRunUsageReport(newest, stored, whole);
    stored = storeRunUsageReport(sameEndLaterStart, stored, whole);
    EXPECT_EQ(stored, (std::vector<RunUsageReport>{newest, sameEndLaterStart, older}));

    // Storing a report under a known id replaces it.
    RunUsageReport revised = older;
    revised.endedAt = at(1'773'600'000);
    stored = storeRunUsageReport(revised, stored, whole);
    EXPECT_EQ(stored, (std::vector<RunUsageReport>{revised, newest, sameEndLaterStart}));
    EXPECT_EQ(loadRunUsageReports(file), stored);

    const Json json = parseJson(files::readTextFile(file));
    ASSERT_TRUE(json.is_array());
    const Json& first = json[0];
    EXPECT_TRUE(first["endedAt"].is_number());
    EXPECT_DOUBLE_EQ(first["endedAt"].get<double>(), 1'773'600'000 - date::referenceDateOffsetSeconds);
    EXPECT_TRUE(first["estimatedCost"].is_number());
    EXPECT_EQ(first["id"], revised.id.uuidString());
    EXPECT_FALSE(json[1].contains("presetID"));
    EXPECT_FALSE(json[1].contains("usageArea"));
    EXPECT_FALSE(json[1].contains("contextName"));
    EXPECT_FALSE(json[1].contains("estimatedCost"));
    EXPECT_FALSE(json[1].contains("pricingVersion"));
    EXPECT_TRUE(files::readTextFile(file).starts_with("[\n  {\n    \"billableInputTokens\""));
}

/// A file of two reports and a journal of three records stored over it: the
/// older report revised, then two new ones, each appended on its own.
struct UsageReportsJournalFolder {
    test_support::ScratchFolder folder;
    fs::path file = folder / "run-usage-reports.json";
    fs::path journal = journalPathBeside(file);
    RunUsageReport older = report(1'773'400'000, 1'773'300'000);
    RunUsageReport newer = report(1'773'500'000, 1'773'499'000);
    RunUsageReport revised = older;
    RunUsageReport second = report(1'773'600'000, 1'773'599'000);
    RunUsageReport third = report(1'773'700'000, 1'773'699'000);
    std::string fileText;
    std::vector<RunUsageReport> stored;

    UsageReportsJournalFolder()
    {
        stored = storeRunUsageReports({older, newer}, {}, {.filePath = file});
        fileText = files::readTextFile(file);
        revised.modelName = "revised";
        revised.items.push_back(item(1, RowRunStatus::success));
        for (const RunUsageReport& next : {revised, second, third}) {
            stored = storeRunUsageReport(next, stored, {.filePath = file});
        }
    }
    /// Where record `number` (from 1) of the journal begins.
    std::size_t recordStart(const std::string& text, int number) const
    {
        std::size_t at = 0;
        for (int index = 1; index < number; ++index) at = text.find("\nrun-usage-reports-journal ", at) + 1;
        return at;
    }
    std::vector<std::string> damagedCopies() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
};

// A report stored over a loaded list costs its own worth on disk; the file
// stays as it was, and every reader sees the list with the journal's reports.
TEST(RunUsageReportingCoordinatorTest, AStoredReportIsAppendedToTheJournalAndReadBack)
{
    UsageReportsJournalFolder stored;
    EXPECT_EQ(stored.stored, (std::vector<RunUsageReport>{stored.third, stored.second, stored.newer, stored.revised}));
    EXPECT_EQ(files::readTextFile(stored.file), stored.fileText);
    const std::string journal = files::readTextFile(stored.journal);
    const std::size_t ownWorth = prettySortedArrayElement(Json(stored.revised)).size() +
                                 prettySortedArrayElement(Json(stored.second)).size() +
                                 prettySortedArrayElement(Json(stored.third)).size();
    EXPECT_LT(journal.size(), ownWorth + 3 * 150) << "three records of one report each";
    EXPECT_EQ(loadRunUsageReports(stored.file), stored.stored);
    EXPECT_EQ(countRunUsageReports(stored.file), 4u);
    const SettledUsageReports settled = settleRunUsageReports({.filePath = stored.file});
    EXPECT_EQ(settled.reports, stored.stored);
    EXPECT_FALSE(settled.notice);
    EXPECT_EQ(files::readTextFile(stored.journal), journal);
}

// Start-up's first count reads each report only as far as its id: the same
// count as a full decode, the journal's revisions matched by id; a report
// whose id does not read fails it as it fails a full read, with its number.
// Only a report whose other fields do not decode passes it, which the full
// count and every read refuse.
TEST(RunUsageReportingCoordinatorTest, CountingByTheReportsIDsCountsWhatTheirDecodingCounts)
{
    UsageReportsJournalFolder stored;
    EXPECT_EQ(countRunUsageReportsByTheirIDs(stored.file), 4u);
    EXPECT_EQ(countRunUsageReportsByTheirIDs(stored.folder / "none.json"), 0u);

    const Json real = Json(report(1'773'400'000, 1'773'300'000));
    const auto with = [&](const char* key, Json value) {
        Json changed = real;
        changed[key] = std::move(value);
        return changed.dump();
    };
    Json withoutID = real;
    withoutID.erase("id");
    const std::string id = Uuid::random().uuidString();
    struct Case {
        std::string text;
        std::optional<std::size_t> count;
        std::string failure;
    };
    const std::vector<Case> cases = {
        // An "id" inside a member that sorts before it is not the report's.
        {"[" + with("aa", {{"id", 7}, {"x", Json::array({{{"id", "no"}}})}}) + ", " + real.dump() + "]", 2, ""},
        {"[" + real.dump() + ", " + withoutID.dump() + "]", std::nullopt, "report 2: "},
        {"[" + real.dump() + ", " + with("id", "not a uuid") + "]", std::nullopt, "report 2: "},
        {"[" + with("id", {{"id", id}}) + "]", std::nullopt, "report 1: "},
        {"[" + with("id", Json::array({id})) + "]", std::nullopt, "report 1: "},
        {"[{\"id\" \"" + id + "\"}]", std::nullopt, "report 1: "},
        {"[" + real.dump() + ", {\"id\": \"" + id + "\"", std::nullopt, ""},
    };
    const fs::path file = stored.folder / "cases.json";
    for (const Case& given : cases) {
        files::writeAtomically(file, given.text);
        if (given.count) {
            EXPECT_EQ(countRunUsageReportsByTheirIDs(file), *given.count) << given.text;
            EXPECT_EQ(countRunUsageReports(file), *given.count) << given.text;
            continue;
        }
        try {
            countRunUsageReportsByTheirIDs(file);
            ADD_FAILURE() << "counted " << given.text;
        } catch (const JsonReadError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(given.failure)) << error.what();
        }
    }

    files::writeAtomically(file, "[" + with("items", 5) + "]");
    EXPECT_EQ(countRunUsageReportsByTheirIDs(file), 1u);
    EXPECT_THROW(countRunUsageReports(file), JsonReadError);
}

// Start-up counts the reports on a worker, seconds of it in a large file: a
// quit meanwhile stops either count at its next report, where it would have
// held the quit to the count's end.
TEST(RunUsageReportingCoordinatorTest, AStoppedCountEndsAtItsNextReport)
{
    UsageReportsJournalFolder stored;
    const CancellationToken stop;
    stop.cancel();
    EXPECT_THROW(countRunUsageReportsByTheirIDs(stored.file, stop), CancellationError);
    EXPECT_THROW(countRunUsageReports(stored.file, stop), CancellationError);
    EXPECT_EQ(countRunUsageReports(stored.file, CancellationToken()), 4u);
}

// The full read that AI Usage's first show starts stops the same way, before
// it settles anything: a journal damaged in the middle, which the read would
// have written into the file and set aside, is left as it is, and so is the
// file, for the next launch to read and tell.
TEST(RunUsageReportingCoordinatorTest, AStoppedFullReadEndsAtItsNextReportAndSettlesNothing)
{
    UsageReportsJournalFolder stored;
    std::string journal = files::readTextFile(stored.journal);
    journal[journal.find("\"modelName\"", stored.recordStart(journal, 2)) + 2] = 'M';
    files::writeAtomically(stored.journal, journal);
    const CancellationToken stop;
    stop.cancel();
    EXPECT_THROW(settleRunUsageReports({.filePath = stored.file}, stop), CancellationError);
    EXPECT_EQ(files::readTextFile(stored.file), stored.fileText);
    EXPECT_EQ(files::readTextFile(stored.journal), journal);
    EXPECT_TRUE(stored.damagedCopies().empty());
    EXPECT_TRUE(settleRunUsageReports({.filePath = stored.file}, CancellationToken()).notice);
}

// Once the journal reaches its fold length the whole list is written: the
// same bytes as the list written whole at once, and no journal left.
TEST(RunUsageReportingCoordinatorTest, AFoldWritesTheFileAsAWholeWriteWould)
{
    UsageReportsJournalFolder stored;
    const RunUsageReport fourth = report(1'773'800'000, 1'773'799'000);
    const std::uintmax_t journalLength = fs::file_size(stored.journal);
    const std::vector<RunUsageReport> folded = storeRunUsageReport(
        fourth, stored.stored, {.filePath = stored.file, .journalFoldLength = journalLength + 1});
    EXPECT_FALSE(fs::exists(stored.journal));
    const fs::path whole = stored.folder / "whole.json";
    writeRunUsageReports({fourth, stored.third, stored.second, stored.newer, stored.revised}, whole);
    EXPECT_EQ(files::readTextFile(stored.file), files::readTextFile(whole));
    EXPECT_EQ(loadRunUsageReports(stored.file), folded);
}

// A kill in the middle of an append leaves its record cut short: it is
// trimmed without a word, and the next report is appended after the others.
TEST(RunUsageReportingCoordinatorTest, AJournalRecordCutShortIsTrimmedSilently)
{
    for (const std::size_t kept : {std::size_t{20}, std::size_t{200}}) {
        SCOPED_TRACE(kept);
        UsageReportsJournalFolder stored;
        const std::string whole = files::readTextFile(stored.journal);
        const std::size_t third = stored.recordStart(whole, 3);
        files::writeAtomically(stored.journal, std::string_view(whole).substr(0, third + kept));

        const SettledUsageReports settled = settleRunUsageReports({.filePath = stored.file});
        EXPECT_EQ(settled.reports, (std::vector<RunUsageReport>{stored.second, stored.newer, stored.revised}));
        EXPECT_FALSE(settled.notice);
        EXPECT_EQ(files::readTextFile(stored.journal), whole.substr(0, third));
        EXPECT_TRUE(stored.damagedCopies().empty());

        const RunUsageReport next = report(1'773'900'000, 1'773'899'000);
        const auto after = storeRunUsageReport(next, settled.reports, {.filePath = stored.file});
        EXPECT_EQ(loadRunUsageReports(stored.file), after);
        EXPECT_EQ(after.front(), next);
    }
}

// A record damaged before the journal's end is the seller's history gone
// wrong: the journal is kept aside, the reports that did read go into the
// file, and the seller is told.
TEST(RunUsageReportingCoordinatorTest, AJournalDamagedInTheMiddleIsReportedAndKeptAside)
{
    UsageReportsJournalFolder stored;
    std::string journal = files::readTextFile(stored.journal);
    const std::size_t second = stored.recordStart(journal, 2);
    const std::size_t body = journal.find('\n', second) + 1;
    journal[journal.find("\"modelName\"", body) + 2] = 'M';
    files::writeAtomically(stored.journal, journal);

    const SettledUsageReports settled = settleRunUsageReports(
        {.filePath = stored.file, .now = [] { return *date::parseIso8601("2026-03-14T10:53:20Z"); }});
    const std::vector<RunUsageReport> readable{stored.third, stored.newer, stored.revised};
    EXPECT_EQ(settled.reports, readable);
    ASSERT_TRUE(settled.notice);
    EXPECT_NE(settled.notice->find("record 2 did not match its checksum"), std::string::npos) << *settled.notice;
    EXPECT_NE(settled.notice->find("It was kept as run-usage-reports.journal.damaged-"), std::string::npos)
        << *settled.notice;
    EXPECT_FALSE(fs::exists(stored.journal));
    ASSERT_EQ(stored.damagedCopies().size(), 1u);
    EXPECT_EQ(files::readTextFile(stored.folder / stored.damagedCopies().front()), journal);
    EXPECT_EQ(loadRunUsageReports(stored.file), readable);
}

TEST(RunUsageReportingCoordinatorTest, LoadReadsOlderAndEmptyFiles)
{
    test_support::ScratchFolder folder;
    const fs::path file = folder / "run-usage-reports.json";
    EXPECT_TRUE(loadRunUsageReports(file).empty());
    files::writeAtomically(file, std::string_view("[]"));
    EXPECT_TRUE(loadRunUsageReports(file).empty());

    const RunUsageReport stored = report(1'773'400'000, 1'773'300'000);
    Json json = Json::array({stored});
    json[0].erase("cacheWriteInputTokens");
    json[0].erase("cacheReadInputTokens");
    files::writeAtomically(file, prettySorted(json));
    EXPECT_EQ(loadRunUsageReports(file), std::vector<RunUsageReport>{stored});

    json[0].erase("modelName");
    files::writeAtomically(file, prettySorted(json));
    EXPECT_THROW(loadRunUsageReports(file), std::exception);
}

// The file of thousands of reports is written and read a part at a time; it
// keeps the bytes of the whole list pretty-printed at once, for every reader.
TEST(RunUsageReportingCoordinatorTest, ALongListKeepsTheFilesFormat)
{
    test_support::ScratchFolder folder;
    const fs::path file = folder / "run-usage-reports.json";
    std::vector<RunUsageReport> reports;
    for (int index = 0; index < 700; ++index) {
        RunUsageReport stored = report(1'773'400'000 - index, 1'773'300'000);
        stored.contextName = "Context \"" + std::to_string(index) + "\"\\";
        for (int number = 1; number <= index % 4; ++number) stored.items.push_back(item(number, RowRunStatus::success));
        reports.push_back(std::move(stored));
    }
    writeRunUsageReports(reports, file);
    EXPECT_EQ(files::readTextFile(file), prettySorted(Json(reports)));
    EXPECT_EQ(loadRunUsageReports(file), reports);
}

TEST(RunUsageReportingCoordinatorTest, AnUnreadableReportsFileIsKeptAsideNotOverwritten)
{
    const std::vector<std::string> damagedContents = {"[{\"id\": \"truncated", "{\"not\": \"a list\"}",
                                                      "[{\"id\": \"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"}]"};
    for (const std::string& damaged : damagedContents) {
        test_support::ScratchFolder folder;
        const fs::path file = folder / "run-usage-reports.json";
        files::writeAtomically(file, damaged);
        ASSERT_THROW(loadRunUsageReports(file), std::exception);

        // The store could not read the file, so it holds no reports; the next write keeps the history.
        std::vector<std::string> logged;
        const RunUsageReport fresh = report(1'773'500'000, 1'773'499'000);
        const auto stored = storeRunUsageReport(
            fresh, {}, {.filePath = file, .logFailure = [&](const std::string& line) { logged.push_back(line); }});
        EXPECT_EQ(stored, std::vector<RunUsageReport>{fresh});
        EXPECT_EQ(loadRunUsageReports(file), std::vector<RunUsageReport>{fresh});

        std::vector<fs::path> asides;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("run-usage-reports.json.damaged-")) {
                asides.push_back(entry.path());
            }
        }
        ASSERT_EQ(asides.size(), 1u) << damaged;
        EXPECT_EQ(asides[0].filename().string().size(),
                  std::string("run-usage-reports.json.damaged-yyyyMMdd-HHmmss").size());
        EXPECT_EQ(files::readTextFile(asides[0]), damaged);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_TRUE(logged[0].starts_with("AI Usage Reports File: could not be read (")) << logged[0];
        EXPECT_TRUE(logged[0].ends_with("kept as " + asides[0].filename().string() + " and replaced.")) << logged[0];

        // A readable file is simply replaced, and a second damaged copy never overwrites the first.
        storeRunUsageReport(report(1'773'600'000, 1'773'599'000), stored, {.filePath = file});
        files::writeAtomically(file, damaged);
        storeRunUsageReport(fresh, {}, {.filePath = file});
        int copies = 0;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            copies += entry.path().filename().string().starts_with("run-usage-reports.json.damaged-") ? 1 : 0;
        }
        EXPECT_EQ(copies, 2);
        EXPECT_EQ(files::readTextFile(asides[0]), damaged);
    }
}

TEST(RunUsageReportingCoordinatorTest, ReportsThatWereNeverLoadedAreKeptAside)
{
    test_support::ScratchFolder folder;
    const fs::path file = folder / "run-usage-reports.json";
    const RunUsageReport history = report(1'773'400'000, 1'773'300'000);
    storeRunUsageReport(history, {}, {.filePath = file});
    const std::string before = files::readTextFile(file);

    // A caller whose load failed (say, the disk was busy at launch) holds no reports.
    std::vector<std::string> logged;
    const RunUsageReport fresh = report(1'773'500'000, 1'773'499'000);
    storeRunUsageReport(fresh, {},
                        {.filePath = file, .logFailure = [&](const std::string& line) { logged.push_back(line); }});
    EXPECT_EQ(loadRunUsageReports(file), std::vector<RunUsageReport>{fresh});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].starts_with("AI Usage Reports File: holds reports that were never loaded; kept as "
                                      "run-usage-reports.json.damaged-"))
        << logged[0];
    int keptCopies = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().filename() != "run-usage-reports.json") {
            ++keptCopies;
            EXPECT_EQ(files::readTextFile(entry.path()), before);
        }
    }
    EXPECT_EQ(keptCopies, 1);

    // An empty list on disk holds nothing to keep.
    files::writeAtomically(file, std::string_view("[]"));
    logged.clear();
    storeRunUsageReport(fresh, {},
                        {.filePath = file, .logFailure = [&](const std::string& line) { logged.push_back(line); }});
    EXPECT_TRUE(logged.empty());

    // The kept copy's name carries the caller's clock (local time).
    storeRunUsageReport(history, {}, {.filePath = file, .now = [] { return date::fromUnixSeconds(1'773'500'000); }});
    EXPECT_TRUE(fs::exists(folder / "run-usage-reports.json.damaged-20260314-105320"));
}

TEST(RunUsageReportingCoordinatorTest, AFailedWriteLeavesTheFileAndReportsTheError)
{
    test_support::ScratchFolder folder;
    const fs::path file = folder / "missing-folder" / "run-usage-reports.json";
    EXPECT_THROW(storeRunUsageReport(report(1'773'500'000, 1'773'499'000), {}, {.filePath = file}), std::exception);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace quendral
