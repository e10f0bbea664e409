#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRunCoordinator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace quendral {
namespace {

using namespace DraftBuilderRunCoordinator;
using Lines = std::vector<std::string>;
using SharedCatalog = DraftBuilderRowCoordinator::SharedCategoryFieldCatalog;

SharedCatalog catalogNamed(const std::string& treeID)
{
    auto catalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>();
    catalog->categoryTreeID = treeID;
    return catalog;
}

struct LoopFixture {
    Request request;
    Lines log;
    Lines events;
    std::vector<DraftBuilderRowCoordinator::Request> rowRequests;
    int stopChecks = 0;
    /// The stop check answers true from this call on (1-based); 0 never.
    int stopFromCheck = 0;
    std::set<int> failingItems;

    explicit LoopFixture(int rowCount)
    {
        for (int index = 0; index < rowCount; ++index) request.rows.push_back({Uuid::random(), {}, Date{}});
        request.initialCategoryFieldCatalog = catalogNamed("initial");
    }

    Response run()
    {
        const Dependencies dependencies{
            .rowNote =
                [this](const Uuid&) {
                    events.push_back("note");
                    return std::string("note");
                },
            .runRow =
                [this](const DraftBuilderRowCoordinator::Request& rowRequest) {
                    rowRequests.push_back(rowRequest);
                    DraftBuilderRowCoordinator::Response response;
                    const bool fails = failingItems.count(rowRequest.itemNumber) > 0;
                    response.rowResult.rowID = rowRequest.row.id;
                    response.rowResult.status = fails ? RowRunStatus::failed : RowRunStatus::success;
                    response.queueStatus = fails ? RowQueueStatus::failed : RowQueueStatus::completed;
                    response.updatedCategoryFieldCatalog = catalogNamed("after-" +
                                                                        std::to_string(rowRequest.itemNumber));
                    LLMTokenUsageAccumulator accumulator;
                    accumulator.record(LLMTokenUsage(100, 10));
                    response.llmUsageTotalsByStage[LLMUsageStage::itemIdentification] = accumulator;
                    response.billableUsageRecords.push_back(LLMBillableUsageRecord(Date{}, 100, 10, 0, 0));
                    return response;
                },
            .makeUsageItemSummary =
                [](const UsageItemSummaryRequest& summaryRequest) {
                    RunUsageItemSummary summary;
                    summary.itemNumber = summaryRequest.itemNumber;
                    summary.status = summaryRequest.result.status;
                    return summary;
                }};
        const Callbacks callbacks{
            .shouldStopRequested = [this] { return stopFromCheck > 0 && ++stopChecks >= stopFromCheck; },
            .appendLog = [this](const std::string& line) { log.push_back(line); },
            .onStopBeforeNextRow =
                [this](int finished, int count) {
                    events.push_back("stop " + std::to_string(finished) + "/" + std::to_string(count));
                },
            .onWillStartRow =
                [this](int item, int count, const Uuid&) {
                    events.push_back("start " + std::to_string(item) + "/" + std::to_string(count));
                },
            .onDidFinishRow = [this](const Uuid&,
                                     const DraftBuilderRowCoordinator::Response&) { events.push_back("finish"); }};
        return DraftBuilderRunCoordinator::run(Request::make(request), dependencies, callbacks);
    }
};

TEST(DraftBuilderRunCoordinatorTest, EmptyRowListCallsNothing)
{
    LoopFixture fixture(0);
    fixture.stopFromCheck = 1;
    const Response response = fixture.run();
    EXPECT_TRUE(response.queueStatusByRowID.empty());
    EXPECT_EQ(response.successCount + response.failureCount, 0);
    EXPECT_EQ(response.updatedCategoryFieldCatalog->categoryTreeID, "initial");
    EXPECT_EQ(fixture.stopChecks, 0);
    EXPECT_TRUE(fixture.events.empty());
}

TEST(DraftBuilderRunCoordinatorTest, StopBeforeTheFirstRowLeavesEveryRowQueued)
{
    LoopFixture fixture(2);
    fixture.stopFromCheck = 1;
    const Response response = fixture.run();
    EXPECT_EQ(fixture.log, (Lines{"STOP: Requested by user. Halting before group 1."}));
    EXPECT_EQ(fixture.events, (Lines{"stop 0/2"}));
    for (const auto& [id, status] : response.queueStatusByRowID) EXPECT_EQ(status, RowQueueStatus::queued);
    EXPECT_EQ(response.updatedCategoryFieldCatalog->categoryTreeID, "initial");
}

TEST(DraftBuilderRunCoordinatorTest, StopBeforeTheFourthRowKeepsThreeResultsAndTheThirdCatalog)
{
    LoopFixture fixture(5);
    fixture.stopFromCheck = 4;
    const Response response = fixture.run();
    EXPECT_EQ(fixture.log, (Lines{"STOP: Requested by user. Halting before group 4."}));
    EXPECT_EQ(fixture.events.back(), "stop 3/5");
    EXPECT_EQ(response.rowResultsByRowID.size(), 3u);
    EXPECT_EQ(response.usageItemSummaries.size(), 3u);
    EXPECT_EQ(response.successCount, 3);
    EXPECT_EQ(response.queueStatusByRowID.at(fixture.request.rows[3].id), RowQueueStatus::queued);
    EXPECT_EQ(response.queueStatusByRowID.at(fixture.request.rows[4].id), RowQueueStatus::queued);
    EXPECT_EQ(response.updatedCategoryFieldCatalog->categoryTreeID, "after-3");
}

TEST(DraftBuilderRunCoordinatorTest, StopFlagIsReadOnceSoAStartedRowIsNeverAStoppedRow)
{
    // A stop that arrives just after the check must not reach a row that is
    // started anyway: that row would skip its stages and still count as done.
    LoopFixture fixture(3);
    fixture.stopFromCheck = 2;
    const Response response = fixture.run();
    EXPECT_EQ(fixture.stopChecks, 2);
    ASSERT_EQ(fixture.rowRequests.size(), 1u);
    EXPECT_FALSE(fixture.rowRequests[0].stopRequested);
    EXPECT_EQ(response.successCount, 1);
    EXPECT_EQ(fixture.log, (Lines{"STOP: Requested by user. Halting before group 2."}));
}

TEST(DraftBuilderRunCoordinatorTest, RowsReceiveThePreviousCatalogAndUsageIsSummed)
{
    LoopFixture fixture(3);
    fixture.failingItems = {2};
    fixture.request.marketplaceID = " ebay_gb ";
    const Response response = fixture.run();
    ASSERT_EQ(fixture.rowRequests.size(), 3u);
    EXPECT_EQ(fixture.rowRequests[0].categoryFieldCatalog->categoryTreeID, "initial");
    EXPECT_EQ(fixture.rowRequests[1].categoryFieldCatalog->categoryTreeID, "after-1");
    EXPECT_EQ(fixture.rowRequests[2].categoryFieldCatalog->categoryTreeID, "after-2");
    EXPECT_EQ(fixture.rowRequests[1].itemNumber, 2);
    EXPECT_EQ(fixture.rowRequests[1].note, "note");
    EXPECT_EQ(fixture.rowRequests[0].marketplaceID, "EBAY_GB");
    EXPECT_EQ(response.successCount, 2);
    EXPECT_EQ(response.failureCount, 1);
    EXPECT_EQ(response.queueStatusByRowID.at(fixture.request.rows[1].id), RowQueueStatus::failed);
    EXPECT_EQ(response.usageItemSummaries.size(), 3u);
    EXPECT_EQ(response.usageItemSummaries[1].status, RowRunStatus::failed);
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::itemIdentification).inputTokens, 300);
    EXPECT_EQ(response.billableUsageRecords.size(), 3u);
    EXPECT_EQ(fixture.events,
              (Lines{"note", "start 1/3", "finish", "note", "start 2/3", "finish", "note", "start 3/3", "finish"}));
    EXPECT_TRUE(fixture.log.empty());

    LoopFixture unknown(1);
    unknown.request.marketplaceID = "EBAY_XX";
    unknown.run();
    EXPECT_EQ(unknown.rowRequests[0].marketplaceID, "EBAY_US");
}

} // namespace
} // namespace quendral
