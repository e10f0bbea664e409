#include "QuendralWorkflowCore/FastIdentification/FastIdentificationWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>

#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace FastIdentificationWorkflowCoordinator;
using Lines = std::vector<std::string>;

const Date fastIDWorkflowEnd = date::fromUnixSeconds(1'773'494'102);

Lines fastIDLogLines(const std::filesystem::path& file)
{
    Lines lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct FastIDWorkflowFixture {
    test_support::ScratchFolder folder;
    std::vector<ImageRow> rows;
    std::map<Uuid, std::string> failures; ///< row id to the failed row's message
    std::set<Uuid> balanceFailures;       ///< rows that failed on an exhausted balance
    int stopBeforeRow = -1;
    int stopChecks = 0;
    bool stopAfterLoop = false;
    std::function<void()> saveOutcome = [] {};
    std::function<void()> csvOutcome = [] {};
    std::function<void()> reportOutcome = [] {};
    std::optional<Date> reportEndedAt;
    std::size_t csvRowCount = 0;

    explicit FastIDWorkflowFixture(int rowCount)
    {
        for (int index = 0; index < rowCount; ++index) rows.push_back({.id = Uuid::random()});
    }

    Dependencies dependencies()
    {
        FastIdentificationRunCoordinator::Dependencies run{
            .rowNote = [](const Uuid&) { return std::string(); },
            .runRow =
                [this](const FastIdentificationRunCoordinator::RowRequest& request) {
                    FastIdentificationRowCoordinator::Response response;
                    response.rowResult.rowID = request.row.id;
                    if (auto failure = failures.find(request.row.id); failure != failures.end()) {
                        response.rowResult.status = RowRunStatus::failed;
                        response.rowResult.rawResponse = failure->second;
                        response.queueStatus = RowQueueStatus::failed;
                        response.failedOnExhaustedBalance = balanceFailures.contains(request.row.id);
                    }
                    response.llmUsageTotalsByStage[LLMUsageStage::itemIdentification].record(LLMTokenUsage(100, 10));
                    return response;
                },
            .makeUsageItemSummary =
                [](const FastIdentificationRunCoordinator::UsageItemSummaryRequest&) { return RunUsageItemSummary(); }};
        return {.runDependencies = run,
                .saveState = [this] { saveOutcome(); },
                .writeResultsCSV =
                    [this](const std::map<Uuid, RowRunResult>& results, const std::map<Uuid, RowQueueStatus>&,
                           const std::map<Uuid, Date>&, const std::map<Uuid, Date>&) {
                        csvOutcome();
                        csvRowCount = results.size();
                        return std::filesystem::path("/data/results/run-20260314-091502.csv");
                    },
                .storeUsageReport =
                    [this](Date endedAt, const FastIdentificationRunCoordinator::Response&) {
                        reportEndedAt = endedAt;
                        reportOutcome();
                    },
                .sanitizeMessage = [](const std::string& text) { return "[masked] " + text; },
                .now = [] { return fastIDWorkflowEnd; }};
    }

    FastIdentificationRunCoordinator::ProgressCallbacks callbacks()
    {
        return {.shouldStopRequested = [this] {
            const int check = stopChecks++;
            return check == stopBeforeRow || (check >= static_cast<int>(rows.size()) && stopAfterLoop) ||
                   (stopBeforeRow >= 0 && check > stopBeforeRow);
        }};
    }

    std::filesystem::path logFile() const { return folder / "fast-id.log"; }

    RunWorkflowExecutionResult run(bool withLogger = true)
    {
        FastIdentificationWorkflowExecutionRequest execution{
            .presetDefinition = RunPresetDefinition::fastItemIdentification(),
            .llmConfiguration = {.provider = LLMProvider::anthropic},
            .runContext = {.id = "general-item-identification", .displayName = "Default"}};
        if (withLogger) execution.logger = std::make_shared<RunFileLogger>(logFile());
        return FastIdentificationWorkflowCoordinator::run({.executionRequest = execution, .rowSnapshot = rows},
                                                          dependencies(), callbacks());
    }
};

TEST(FastIdentificationWorkflowCoordinatorTest, FinalisesWithFastIDTexts)
{
    FastIDWorkflowFixture fixture(2);
    fixture.failures[fixture.rows[1].id] = "Request timed out.";
    const auto result = fixture.run();

    EXPECT_EQ(result.rowResultsByRowID.size(), 2u);
    EXPECT_EQ(fixture.csvRowCount, 2u);
    EXPECT_EQ(fixture.reportEndedAt, fastIDWorkflowEnd);
    EXPECT_EQ(result.lastRunResultsFilePath, "/data/results/run-20260314-091502.csv");
    EXPECT_FALSE(result.stoppedEarly);
    EXPECT_FALSE(result.stateSaveErrorMessage);
    EXPECT_FALSE(result.userFacingFailure) << "a time-out is no exhausted balance";
    EXPECT_EQ(result.lastRunSummaryMessage,
              "Fast ID complete: 1 succeeded, 1 failed (Default). Log: fast-id.log. Results: run-20260314-091502.csv");

    const auto lines = fastIDLogLines(fixture.logFile());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "State Save: SUCCESS");
    EXPECT_EQ(lines[1], "Fast ID Results CSV: run-20260314-091502.csv");
    EXPECT_EQ(lines[2], "AI Usage Report: SUCCESS");
    EXPECT_TRUE(lines[3].starts_with("Identification Ended At: "));
    EXPECT_EQ(lines[lines.size() - 2], "Summary: 1 succeeded, 1 failed.");
    EXPECT_EQ(lines.back(), "=== Fast ID Finished ===");
}

TEST(FastIdentificationWorkflowCoordinatorTest, StopBeforeThirdRowIsStoppedEarly)
{
    FastIDWorkflowFixture fixture(5);
    fixture.stopBeforeRow = 2;
    const auto result = fixture.run();
    EXPECT_TRUE(result.stoppedEarly);
    EXPECT_EQ(
        result.lastRunSummaryMessage.rfind("Fast ID stopped safely: 2 succeeded, 0 failed, 3 queued (Default).", 0), 0u)
        << result.lastRunSummaryMessage;
    const auto lines = fastIDLogLines(fixture.logFile());
    EXPECT_EQ(lines.at(0), "STOP: Requested by user. Halting before group 3.");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Fast ID stopped safely by user. Queued groups left: 3."),
              lines.end());
}

TEST(FastIdentificationWorkflowCoordinatorTest, StopDuringLastRowCompletesNormally)
{
    FastIDWorkflowFixture fixture(2);
    fixture.stopAfterLoop = true;
    const auto result = fixture.run(false);
    EXPECT_FALSE(result.stoppedEarly);
    EXPECT_EQ(result.lastRunSummaryMessage,
              "Fast ID complete: 2 succeeded, 0 failed (Default). Results: run-20260314-091502.csv");
}

TEST(FastIdentificationWorkflowCoordinatorTest, FailingClosuresAreReportedAndLaterStepsRun)
{
    FastIDWorkflowFixture fixture(0);
    fixture.saveOutcome = [] { throw std::runtime_error("disk full"); };
    fixture.csvOutcome = [] { throw std::runtime_error("no folder"); };
    fixture.reportOutcome = [] { throw std::runtime_error("bad report"); };
    const auto result = fixture.run();
    EXPECT_EQ(result.stateSaveErrorMessage, "Failed to save Fast ID results: disk full");
    EXPECT_FALSE(result.lastRunResultsFilePath);
    EXPECT_EQ(result.lastRunSummaryMessage, "Fast ID complete: 0 succeeded, 0 failed (Default). Log: fast-id.log");
    const auto lines = fastIDLogLines(fixture.logFile());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
              (Lines{"State Save: FAILED", "State Save Error: [masked] disk full", "Fast ID Results CSV: FAILED",
                     "Run Results CSV Error: [masked] no folder", "AI Usage Report: FAILED",
                     "AI Usage Report Error: [masked] bad report", lines[6]}));
    EXPECT_TRUE(lines[6].starts_with("Identification Ended At: "));
    EXPECT_EQ(lines.at(lines.size() - 2), "Summary: 0 succeeded, 0 failed.");
}

TEST(FastIdentificationWorkflowCoordinatorTest, ExhaustedBalanceInFailedRowsBecomesUserFacingFailure)
{
    FastIDWorkflowFixture fixture(2);
    fixture.failures[fixture.rows[0].id] = "Your credit balance is too low to access the Anthropic API.";
    const auto result = fixture.run(false);
    ASSERT_TRUE(result.userFacingFailure);
    EXPECT_EQ(result.userFacingFailure->operationSummary, "Anthropic API balance is empty.");
}

// OpenAI words an empty balance like a quota; only the row's failure knows it.
TEST(FastIdentificationWorkflowCoordinatorTest, ARowFailedOnAnExhaustedBalanceEndsTheRunWithTheBalanceMessage)
{
    FastIDWorkflowFixture quota(2);
    quota.failures[quota.rows[1].id] =
        "API request failed (429): You exceeded your current quota, please check your plan and billing details.";
    quota.balanceFailures = {quota.rows[1].id};
    const auto result = quota.run(false);
    ASSERT_TRUE(result.userFacingFailure);
    EXPECT_EQ(result.userFacingFailure->operationSummary, "Anthropic API balance is empty.");

    FastIDWorkflowFixture rateLimited(2);
    rateLimited.failures[rateLimited.rows[1].id] =
        "API request failed (429): You exceeded your current quota, please check your plan and billing details.";
    EXPECT_FALSE(rateLimited.run(false).userFacingFailure) << "a passing quota is no empty balance";
}

} // namespace
} // namespace quendral
