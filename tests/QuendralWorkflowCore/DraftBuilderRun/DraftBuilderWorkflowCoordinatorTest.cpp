#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>

#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace DraftBuilderWorkflowCoordinator;
using Lines = std::vector<std::string>;

Lines fileLines(const std::filesystem::path& path)
{
    std::ifstream stream(path);
    Lines lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct WorkflowFixture {
    test_support::ScratchFolder folder;
    Request request;
    std::vector<std::string> traces;
    std::vector<DraftBuilderRowCoordinator::RowAttention> attentions;
    std::vector<std::string> failures;
    std::set<std::size_t> balanceFailures; ///< indexes of rows that failed on an exhausted balance
    int stopChecks = 0;
    int stopFromCheck = 0;
    bool saveFails = false;
    std::optional<DraftBuilderRunCoordinator::Request> loopRequestSeen;
    std::vector<const void*> categoryListsSeen;
    std::vector<const void*> categoryIndexesSeen;
    std::vector<const void*> catalogsSeen;

    WorkflowFixture()
    {
        request.executionRequest.runContext = {"general-item-identification", "Default", Url::fromFilePath("/c.md")};
        request.executionRequest.logger = std::make_shared<RunFileLogger>(folder / "a.log");
        request.executionRequest.llmConfiguration.provider = LLMProvider::anthropic;
    }

    /// A row as a run finishes it: its trace text and the findings the trace was written from.
    void addRow(std::string trace, bool failed = false, std::string raw = "")
    {
        request.rowSnapshot.push_back({Uuid::random(), {}, Date{}});
        attentions.push_back(storedRowAttention(trace));
        traces.push_back(std::move(trace));
        failures.push_back(failed ? std::move(raw) : std::string("\x01"));
    }

    RunWorkflowExecutionResult run()
    {
        Dependencies dependencies;
        dependencies.now = date::now;
        dependencies.runDependencies.runRow = [this](const DraftBuilderRowCoordinator::Request& rowRequest) {
            const std::size_t index = static_cast<std::size_t>(rowRequest.itemNumber - 1);
            categoryListsSeen.push_back(rowRequest.availableEbayCategories.get());
            categoryIndexesSeen.push_back(rowRequest.availableEbayCategoryIndex.get());
            catalogsSeen.push_back(rowRequest.categoryFieldCatalog.get());
            DraftBuilderRowCoordinator::Response response;
            response.rowResult.rowID = rowRequest.row.id;
            response.rowResult.ebayDecisionTrace = traces[index];
            response.attention = attentions[index];
            const bool failed = failures[index] != "\x01";
            response.rowResult.status = failed ? RowRunStatus::failed : RowRunStatus::success;
            response.rowResult.rawResponse = failed ? failures[index] : "";
            response.queueStatus = failed ? RowQueueStatus::failed : RowQueueStatus::completed;
            response.failedOnExhaustedBalance = balanceFailures.contains(index);
            response.updatedCategoryFieldCatalog = rowRequest.categoryFieldCatalog;
            if (!loopRequestSeen) {
                DraftBuilderRunCoordinator::Request seen;
                seen.marketplaceID = rowRequest.marketplaceID;
                seen.pricingConfiguration = rowRequest.pricingConfiguration;
                seen.availableEbayCategories = rowRequest.availableEbayCategories;
                loopRequestSeen = seen;
            }
            return response;
        };
        dependencies.saveState = [this] {
            if (saveFails) throw std::runtime_error("disk full");
        };
        dependencies.writeResultsCSV = [this](const DraftBuilderRunCoordinator::Response&) { return folder / "b.csv"; };
        dependencies.storeUsageReport = [](Date, const DraftBuilderRunCoordinator::Response&) {};
        dependencies.sanitizeMessage = [](const std::string& text) { return text; };
        return DraftBuilderWorkflowCoordinator::run(request, dependencies, {.shouldStopRequested = [this] {
                                                        return stopFromCheck > 0 && ++stopChecks >= stopFromCheck;
                                                    }});
    }

    Lines log() { return fileLines(folder / "a.log"); }
};

TEST(DraftBuilderWorkflowCoordinatorTest, AttentionRule)
{
    RowRunResult result;
    for (const auto& [trace, expected] :
         std::vector<std::pair<std::string, bool>>{{"a=1, FIELD_FILL=Photo_LLM_Failed", true},
                                                   {"required_fields_missing:Brand", true},
                                                   {"x=identity_review=recommended", true},
                                                   {"   ", false},
                                                   {"identity_review=none", false}}) {
        result.ebayDecisionTrace = trace;
        EXPECT_EQ(rowNeedsAttention(result), expected) << trace;
    }
}

TEST(DraftBuilderWorkflowCoordinatorTest, FinishedRunCountsAttentionRowsAndNamesItsFiles)
{
    WorkflowFixture fixture;
    fixture.addRow("identity_review=required");
    fixture.addRow("category_policy=general");
    fixture.addRow("identity_review=required", true, "HTTP 500");
    fixture.request.executionRequest.draftBuilderPreparation.marketplaceID = " ebay_au ";
    fixture.request.executionRequest.draftBuilderPreparation.availableEbayCategories =
        std::make_shared<const std::vector<EbayCategoryOption>>(std::vector<EbayCategoryOption>{{"1", "A \\ B"}});
    const RunWorkflowExecutionResult result = fixture.run();
    EXPECT_EQ(
        result.lastRunSummaryMessage,
        "Draft building complete: 2 completed, 1 needs attention, 1 failed (Default). Log: a.log. Results: b.csv");
    EXPECT_FALSE(result.stoppedEarly);
    EXPECT_FALSE(result.userFacingFailure.has_value());
    EXPECT_EQ(result.rowResultsByRowID.size(), 3u);
    const Lines log = fixture.log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Summary: 2 completed, 1 needs attention, 1 failed.");
    EXPECT_EQ(log.back(), "=== Identification Finished ===");
    ASSERT_TRUE(fixture.loopRequestSeen.has_value());
    EXPECT_EQ(fixture.loopRequestSeen->marketplaceID, "EBAY_AU");
    EXPECT_EQ(fixture.loopRequestSeen->pricingConfiguration.marketplaceID, "EBAY_AU");
    EXPECT_EQ(fixture.loopRequestSeen->availableEbayCategories->size(), 1u);
    // One category list, one scoring index and one field catalog per run, shared by every row.
    ASSERT_EQ(fixture.categoryListsSeen.size(), 3u);
    for (std::size_t row = 1; row < 3; ++row) {
        EXPECT_EQ(fixture.categoryListsSeen[row], fixture.categoryListsSeen[0]);
        EXPECT_EQ(fixture.categoryIndexesSeen[row], fixture.categoryIndexesSeen[0]);
        EXPECT_EQ(fixture.catalogsSeen[row], fixture.catalogsSeen[0]);
    }
    EXPECT_NE(fixture.categoryIndexesSeen[0], nullptr);
}

// A run counts what its rows found; a model's text that happens to echo a
// trace marker does not make a row need attention.
TEST(DraftBuilderWorkflowCoordinatorTest, ARunCountsAttentionFromWhatItsRowsFound)
{
    WorkflowFixture fixture;
    fixture.addRow("search_term=identity_review=required cable");
    fixture.attentions.back() = {};
    fixture.addRow("field_fill=photo_llm:2");
    fixture.attentions.back().requiredFieldsMissing = true;
    EXPECT_EQ(
        fixture.run().lastRunSummaryMessage,
        "Draft building complete: 2 completed, 1 needs attention, 0 failed (Default). Log: a.log. Results: b.csv");
}

TEST(DraftBuilderWorkflowCoordinatorTest, StopSaveFailureAndExhaustedBalance)
{
    WorkflowFixture fixture;
    fixture.addRow("", true, "Your credit balance is too low to access the Anthropic API.");
    for (int index = 0; index < 4; ++index) fixture.addRow("");
    fixture.stopFromCheck = 3;
    fixture.saveFails = true;
    const RunWorkflowExecutionResult result = fixture.run();
    EXPECT_TRUE(result.stoppedEarly);
    EXPECT_EQ(result.stateSaveErrorMessage, "Failed to save draft build results: disk full");
    EXPECT_TRUE(result.userFacingFailure.has_value());
    EXPECT_EQ(result.lastRunSummaryMessage.rfind("Draft building stopped safely: 1 completed, 1 failed, 3 queued", 0),
              0u);
    const Lines log = fixture.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "Identification stopped safely by user. Queued groups left: 3."),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "STOP: Requested by user. Halting before group 3."), log.end());
}

TEST(DraftBuilderWorkflowCoordinatorTest, EmptyRunWithoutLoggerKeepsASingleBlankBeforeResults)
{
    WorkflowFixture fixture;
    fixture.request.executionRequest.logger.reset();
    const RunWorkflowExecutionResult result = fixture.run();
    EXPECT_EQ(result.lastRunSummaryMessage, "Draft building complete: 0 completed, 0 failed (Default). Results: b.csv");
}

// OpenAI words an empty balance like a quota; only the row's failure knows it.
TEST(DraftBuilderWorkflowCoordinatorTest, ARowFailedOnAnExhaustedBalanceEndsTheRunWithTheBalanceMessage)
{
    WorkflowFixture quota;
    quota.request.executionRequest.llmConfiguration.provider = LLMProvider::openAI;
    quota.addRow(
        "", true,
        "API request failed (429): You exceeded your current quota, please check your plan and billing details.");
    quota.addRow("");
    quota.balanceFailures = {0};
    const RunWorkflowExecutionResult result = quota.run();
    ASSERT_TRUE(result.userFacingFailure.has_value());
    EXPECT_EQ(result.userFacingFailure->operationSummary, "OpenAI API balance is empty.");
    EXPECT_EQ(result.userFacingFailure->progressLabel, "Add credits or switch provider");

    WorkflowFixture rateLimited;
    rateLimited.addRow(
        "", true,
        "API request failed (429): You exceeded your current quota, please check your plan and billing details.");
    EXPECT_FALSE(rateLimited.run().userFacingFailure.has_value()) << "a passing quota is no empty balance";
}

} // namespace
} // namespace quendral
