#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRunCoordinator.h"

#include <gtest/gtest.h>

#include <set>

namespace quendral {
namespace {

using namespace FastIdentificationRunCoordinator;
using Lines = std::vector<std::string>;

const Date fastIDRunTime = date::fromUnixSeconds(1'773'494'102);

struct FastIDRunFixture {
    std::vector<ImageRow> rows;
    Lines log;
    Lines events;
    std::vector<RowRequest> rowRequests;
    std::vector<UsageItemSummaryRequest> summaryRequests;
    int stopBeforeRow = -1; ///< 0-based index of the row before which a stop is seen
    std::set<int> failingItemNumbers;
    int stopChecks = 0;

    explicit FastIDRunFixture(int rowCount)
    {
        for (int index = 0; index < rowCount; ++index) rows.push_back({.id = Uuid::random()});
    }

    Dependencies dependencies()
    {
        return {.rowNote =
                    [this](const Uuid& rowID) {
                        events.push_back("note");
                        return rowID == rows.front().id ? std::string("first note") : std::string();
                    },
                .runRow =
                    [this](const RowRequest& request) {
                        events.push_back("row " + std::to_string(request.itemNumber));
                        rowRequests.push_back(request);
                        const bool failed = failingItemNumbers.contains(request.itemNumber);
                        FastIdentificationRowCoordinator::Response response;
                        response.rowResult.rowID = request.row.id;
                        response.rowResult.status = failed ? RowRunStatus::failed : RowRunStatus::success;
                        response.queueStatus = failed ? RowQueueStatus::failed : RowQueueStatus::completed;
                        response.startedAt = fastIDRunTime + std::chrono::seconds(request.itemNumber);
                        response.endedAt = response.startedAt + std::chrono::seconds(1);
                        response.llmUsageTotalsByStage[LLMUsageStage::itemIdentification].record(
                            LLMTokenUsage(100 * request.itemNumber, 10));
                        if (request.itemNumber == 2) {
                            response.llmUsageTotalsByStage[LLMUsageStage::categorySelection].record(
                                LLMTokenUsage(7, 1));
                        }
                        response.billableUsageRecords.push_back(
                            *LLMBillableUsageRecord::fromUsage(LLMTokenUsage(request.itemNumber, 1), fastIDRunTime));
                        return response;
                    },
                .makeUsageItemSummary =
                    [this](const UsageItemSummaryRequest& request) {
                        summaryRequests.push_back(request);
                        RunUsageItemSummary summary;
                        summary.itemID = request.row.id;
                        summary.itemNumber = request.itemNumber;
                        return summary;
                    }};
    }

    ProgressCallbacks callbacks()
    {
        return {.shouldStopRequested =
                    [this] {
                        const bool stop = stopChecks == stopBeforeRow;
                        ++stopChecks;
                        return stop;
                    },
                .onStopBeforeNextRow =
                    [this](int finished, int count) {
                        events.push_back("stop " + std::to_string(finished) + "/" + std::to_string(count));
                    },
                .onWillStartRow =
                    [this](int itemNumber, int count, const Uuid& rowID) {
                        EXPECT_EQ(rowID, rows.at(static_cast<std::size_t>(itemNumber - 1)).id);
                        events.push_back("will " + std::to_string(itemNumber) + "/" + std::to_string(count));
                    },
                .onDidFinishRow =
                    [this](const Uuid&, const FastIdentificationRowCoordinator::Response& response) {
                        events.push_back("did " + std::string(rawValue(response.rowResult.status)));
                    }};
    }

    Response run(bool withLog = true)
    {
        RunLogLineWriter appendLog;
        if (withLog) appendLog = [this](const std::string& line) { log.push_back(line); };
        return FastIdentificationRunCoordinator::run({.rows = rows,
                                                      .runContext = {.id = "ctx", .displayName = "Default"},
                                                      .contextMarkdown = "md",
                                                      .additionalContextInstructions = "extra",
                                                      .knownFieldValuesByFieldName = {{"Brand", "Acme"}},
                                                      .categorySuggestionsEnabled = true},
                                                     dependencies(), callbacks(), appendLog);
    }
};

TEST(FastIdentificationRunCoordinatorTest, RunsEveryRowInOrderWithBookkeeping)
{
    FastIDRunFixture fixture(3);
    fixture.failingItemNumbers = {2};
    const auto response = fixture.run();

    EXPECT_EQ(fixture.events, (Lines{"note", "will 1/3", "row 1", "did success", "note", "will 2/3", "row 2",
                                     "did failed", "note", "will 3/3", "row 3", "did success"}));
    EXPECT_TRUE(fixture.log.empty());
    EXPECT_EQ(response.successCount, 2);
    EXPECT_EQ(response.failureCount, 1);
    EXPECT_EQ(response.rowResultsByRowID.size(), 3u);
    EXPECT_EQ(response.queueStatusByRowID.at(fixture.rows[1].id), RowQueueStatus::failed);
    EXPECT_EQ(response.rowRunStartedAtByRowID.at(fixture.rows[2].id), fastIDRunTime + std::chrono::seconds(3));

    const auto& first = fixture.rowRequests.at(0);
    EXPECT_EQ(first.note, "first note");
    EXPECT_EQ(first.additionalContextInstructions, "extra");
    EXPECT_EQ(first.knownFieldValuesByFieldName.at("Brand"), "Acme");
    EXPECT_TRUE(first.categorySuggestionsEnabled);
    EXPECT_EQ(fixture.rowRequests.at(1).note, "");

    // Run totals merge stage by stage; each item summary sees its own row only.
    const auto& identification = response.llmUsageTotalsByStage.at(LLMUsageStage::itemIdentification);
    EXPECT_EQ(identification.requestCount, 3);
    EXPECT_EQ(identification.inputTokens, 600);
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::categorySelection).requestCount, 1);
    ASSERT_EQ(fixture.summaryRequests.size(), 3u);
    EXPECT_EQ(fixture.summaryRequests[1].itemNumber, 2);
    EXPECT_EQ(fixture.summaryRequests[1].totalsByStage.at(LLMUsageStage::itemIdentification).inputTokens, 200);
    EXPECT_EQ(response.usageItemSummaries.size(), 3u);
    ASSERT_EQ(response.billableUsageRecords.size(), 3u);
}

TEST(FastIdentificationRunCoordinatorTest, StopTakesEffectOnlyBetweenRows)
{
    FastIDRunFixture beforeFourth(5);
    beforeFourth.stopBeforeRow = 3;
    const auto stopped = beforeFourth.run();
    EXPECT_EQ(beforeFourth.log, Lines{"STOP: Requested by user. Halting before group 4."});
    EXPECT_EQ(beforeFourth.events.back(), "stop 3/5");
    EXPECT_EQ(stopped.rowResultsByRowID.size(), 3u);
    EXPECT_EQ(stopped.usageItemSummaries.size(), 3u);
    EXPECT_EQ(stopped.queueStatusByRowID.at(beforeFourth.rows[3].id), RowQueueStatus::queued);
    EXPECT_EQ(stopped.queueStatusByRowID.at(beforeFourth.rows[4].id), RowQueueStatus::queued);

    FastIDRunFixture beforeFirst(2);
    beforeFirst.stopBeforeRow = 0;
    const auto nothing = beforeFirst.run(false);
    EXPECT_EQ(beforeFirst.events, Lines{"stop 0/2"});
    EXPECT_TRUE(beforeFirst.log.empty());
    EXPECT_TRUE(nothing.rowResultsByRowID.empty());
    EXPECT_EQ(nothing.queueStatusByRowID.size(), 2u);

    FastIDRunFixture afterLast(2);
    afterLast.stopBeforeRow = 2; // would be seen only after the last row: no check happens
    const auto complete = afterLast.run();
    EXPECT_EQ(afterLast.stopChecks, 2);
    EXPECT_TRUE(afterLast.log.empty());
    EXPECT_EQ(complete.successCount, 2);
}

TEST(FastIdentificationRunCoordinatorTest, EmptyRunCallsNothing)
{
    FastIDRunFixture fixture(0);
    const auto response = fixture.run();
    EXPECT_TRUE(fixture.events.empty());
    EXPECT_EQ(fixture.stopChecks, 0);
    EXPECT_TRUE(response.queueStatusByRowID.empty());
    EXPECT_EQ(response.successCount + response.failureCount, 0);
}

} // namespace
} // namespace quendral
