/*
 * Runs finalize against a fixture that records each side effect, then checks the order of the
 * steps, the log lines and the response. A test changes the fixture's outcomes, queue or request
 * first, calls finalize, and reads the fixture's log and calls afterwards. Together the tests
 * cover a completed run, a stopped run, failing steps, and runs without a log file or results
 * file.
 */
#include "QuendralWorkflowCore/RunLifecycle/RunWorkflowFinalizationCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "QuendralFoundation/Files.h"

namespace quendral {
namespace {

using namespace RunWorkflowFinalizationCoordinator;
using Lines = std::vector<std::string>;

// This is 13:15:02 UTC. The fixture's clock returns it, so the expected log lines and the response
// can name an exact time.
const Date endedAt = date::fromUnixSeconds(1'773'494'102); // 09:15:02 in New York

// The texts are filled in by position, so their order must follow the fields of
// WorkflowDescriptor. No two are the same, which lets a swapped pair show up in the expected
// lines.
WorkflowDescriptor draftBuilderTexts()
{
    return {"Draft Builder Results CSV",
            "Draft Builder Results CSV Error",
            "Failed to save draft build results",
            "Identification stopped safely by user. Queued groups left:",
            "=== Identification Finished ===",
            "Draft building stopped safely",
            "Draft building complete"};
}

// Holds what finalize did and decides how each step ends. The callbacks it hands out capture this,
// so the fixture must outlive the request and the dependencies made from it, and must not be moved
// in between.
struct FinalizationFixture {
    Lines log;
    Lines calls;
    std::optional<Date> reportEndedAt;
    // By default each outcome does nothing, which counts as success. A test replaces one with a
    // function that throws to make that step fail.
    std::function<void()> saveOutcome = [] {};
    std::function<void()> resultsOutcome = [] {};
    std::function<void()> reportOutcome = [] {};
    // No row is queued at first. The statuses need not agree with the counts in the request: one
    // row is completed here while successCount is 3, and the expected summaries say 3.
    std::map<Uuid, RowQueueStatus> queue = {{Uuid::random(), RowQueueStatus::completed},
                                            {Uuid::random(), RowQueueStatus::failed},
                                            {Uuid::random(), RowQueueStatus::running}};

    Dependencies dependencies()
    {
        // Each callback records its name before it runs its outcome, so a step that throws still
        // appears in calls.
        return {.saveState =
                    [this] {
                        calls.push_back("save");
                        saveOutcome();
                    },
                .writeResultsCSV =
                    [this] {
                        calls.push_back("results");
                        resultsOutcome();
                        return std::filesystem::path("/data/results/draft-builder-20260314-091502.csv");
                    },
                .storeUsageReport =
                    [this](Date runEndedAt) {
                        calls.push_back("report");
                        reportEndedAt = runEndedAt;
                        reportOutcome();
                    },
                .now = [] { return endedAt; }};
    }

    // Add queue rows before calling this, so that the request carries them. Without a log,
    // appendLog is an empty function object and not a writer that drops lines, so finalize has to
    // check it before use.
    Request request(bool withLog = true)
    {
        LLMTokenUsageAccumulator identification;
        // One call with 400 input and 90 output tokens gives total=490. As the only stage, it
        // yields the same figures on the Run Total line and on its own stage line.
        identification.record(LLMTokenUsage(400, 90));
        return {.workflow = draftBuilderTexts(),
                .queueStatusByRowID = queue,
                .stopRequested = false,
                .successCount = 3,
                .failureCount = 0,
                .attentionCount = 1,
                .successSummaryLabel = "complete",
                .runContextDisplayName = "Sneakers",
                .totalsByStage = {{LLMUsageStage::itemIdentification, identification}},
                .appendLog = withLog ? RunLogLineWriter([this](const std::string& line) { log.push_back(line); })
                                     : RunLogLineWriter(),
                .sanitizeMessage = [](const std::string& text) { return "masked(" + text + ")"; },
                .logFilename = "run-20260314-091502.log",
                .closeLogger = [this] { calls.push_back("close"); }};
    }
};

TEST(RunWorkflowFinalizationCoordinatorTest, CompletedRun)
{
    FinalizationFixture fixture;
    const Response response = finalize(fixture.request(), fixture.dependencies());
    // The logger is closed last, after all three steps that can still have a result to log.
    EXPECT_EQ(fixture.calls, (Lines{"save", "results", "report", "close"}));
    EXPECT_EQ(fixture.reportEndedAt, endedAt);
    // The log names the results file without its folder, while the response below keeps the full
    // path.
    EXPECT_EQ(fixture.log,
              (Lines{"State Save: SUCCESS", "Draft Builder Results CSV: draft-builder-20260314-091502.csv",
                     "AI Usage Report: SUCCESS", "Identification Ended At: 2026-03-14 09:15:02 GMT-04:00",
                     "LLM Token Summary [Run | Total]: calls=1, input=400, output=90, total=490",
                     "LLM Token Summary [Run | Item Identification]: calls=1, input=400, output=90, total=490",
                     "Summary: 3 complete, 1 needs attention, 0 failed.", "=== Identification Finished ==="}));
    EXPECT_EQ(response, (Response{.stateSaveErrorMessage = std::nullopt,
                                  .lastRunResultsFilePath = "/data/results/draft-builder-20260314-091502.csv",
                                  .lastRunSummaryMessage =
                                      "Draft building complete: 3 complete, 1 needs attention, 0 failed (Sneakers). "
                                      "Log: run-20260314-091502.log. Results: draft-builder-20260314-091502.csv",
                                  .stoppedEarly = false,
                                  .queuedCount = 0,
                                  .runEndedAt = endedAt}));
}

TEST(RunWorkflowFinalizationCoordinatorTest, StoppedWithQueuedRows)
{
    FinalizationFixture fixture;
    // Two queued rows join the three of the fixture, and only these two count towards queuedCount.
    fixture.queue[Uuid::random()] = RowQueueStatus::queued;
    fixture.queue[Uuid::random()] = RowQueueStatus::queued;
    Request request = fixture.request();
    request.stopRequested = true;
    // Two rows instead of one turn "needs attention" into "need attention" in the summary.
    request.attentionCount = 2;
    request.failureCount = 1;
    const Response response = finalize(request, fixture.dependencies());
    EXPECT_TRUE(response.stoppedEarly);
    EXPECT_EQ(response.queuedCount, 2);
    // The line about the remaining groups comes straight after the state save line, ahead of the
    // results.
    EXPECT_EQ(fixture.log[1], "Identification stopped safely by user. Queued groups left: 2.");
    EXPECT_EQ(fixture.log[fixture.log.size() - 2], "Summary: 3 complete, 2 need attention, 1 failed, 2 queued.");
    EXPECT_TRUE(response.lastRunSummaryMessage.starts_with(
        "Draft building stopped safely: 3 complete, 2 need attention, 1 failed, 2 queued (Sneakers)."));

    // A stop with nothing left queued is a completion.
    FinalizationFixture nothingQueued;
    Request stopOnly = nothingQueued.request();
    stopOnly.stopRequested = true;
    stopOnly.attentionCount = 0;
    const Response completed = finalize(stopOnly, nothingQueued.dependencies());
    EXPECT_FALSE(completed.stoppedEarly);
    // Eight lines, as many as a completed run writes, so no line about remaining groups was added.
    EXPECT_EQ(nothingQueued.log.size(), 8u);
    // With a count of zero the attention part is left out, whereas "0 failed" stays.
    EXPECT_TRUE(
        completed.lastRunSummaryMessage.starts_with("Draft building complete: 3 complete, 0 failed (Sneakers)."));
}

TEST(RunWorkflowFinalizationCoordinatorTest, EachFailureIsLoggedMaskedAndTheRestStillRuns)
{
    FinalizationFixture fixture;
    // All three steps throw in the same run, which shows that no failure keeps a later step or the
    // closing of the logger from happening.
    fixture.saveOutcome = [] { throw std::runtime_error("disk full"); };
    fixture.resultsOutcome = [] { throw std::runtime_error("permission denied"); };
    fixture.reportOutcome = [] { throw std::runtime_error("report write failed"); };
    const Response response = finalize(fixture.request(), fixture.dependencies());
    EXPECT_EQ(fixture.calls, (Lines{"save", "results", "report", "close"}));
    // The response carries the plain reason behind the workflow's own text; only the logged reason
    // passes through sanitizeMessage, seen here as masked(...).
    EXPECT_EQ(response.stateSaveErrorMessage, "Failed to save draft build results: disk full");
    EXPECT_FALSE(response.lastRunResultsFilePath);
    // Each failed step writes two lines, a status and an error, so three failures fill six lines
    // and the end time is the seventh.
    EXPECT_EQ(Lines(fixture.log.begin(), fixture.log.begin() + 7),
              (Lines{"State Save: FAILED", "State Save Error: masked(disk full)", "Draft Builder Results CSV: FAILED",
                     "Draft Builder Results CSV Error: masked(permission denied)", "AI Usage Report: FAILED",
                     "AI Usage Report Error: masked(report write failed)",
                     "Identification Ended At: 2026-03-14 09:15:02 GMT-04:00"}));
    // Without a results file the message ends at the log name, with no Results part.
    EXPECT_TRUE(response.lastRunSummaryMessage.ends_with("(Sneakers). Log: run-20260314-091502.log"));
}

// A state or a report that the disk refuses: the seller reads what failed and
// the system's reason, not the path of a file they never open.
TEST(RunWorkflowFinalizationCoordinatorTest, AFullDiskIsToldByItsReasonWithoutTheFilesPath)
{
    FinalizationFixture fixture;
    const auto refused = [](const char* file) {
        // The error carries the path, a full message and the bare reason as separate arguments.
        // The checks below expect the bare reason alone. The inner lambda copies the pointer, so
        // it stays usable after refused returns.
        return [file] { throw FileError(file, "cannot write: No space left on device", "No space left on device"); };
    };
    fixture.saveOutcome = refused("/data/run-state.json");
    fixture.reportOutcome = refused("/data/run-usage-reports.journal");
    const Response response = finalize(fixture.request(), fixture.dependencies());
    EXPECT_EQ(response.stateSaveErrorMessage, "Failed to save draft build results: No space left on device");
    const auto logged = [&](const std::string& line) {
        // Compares whole lines, so a line with the path or the longer message added would not be
        // found.
        return std::find(fixture.log.begin(), fixture.log.end(), line) != fixture.log.end();
    };
    EXPECT_TRUE(logged("State Save Error: masked(No space left on device)"));
    EXPECT_TRUE(logged("AI Usage Report Error: masked(No space left on device)"));
}

TEST(RunWorkflowFinalizationCoordinatorTest, MessageEndingsAndRunsWithoutALog)
{
    FinalizationFixture fixture;
    Request request = fixture.request(false);
    request.logFilename.reset();
    // A null closeLogger must be tolerated, just like the empty log writer.
    request.closeLogger = nullptr;
    const Response withResults = finalize(request, fixture.dependencies());
    EXPECT_TRUE(fixture.log.empty());
    EXPECT_TRUE(withResults.lastRunSummaryMessage.ends_with("(Sneakers). Results: draft-builder-20260314-091502.csv"));
    EXPECT_EQ(withResults.lastRunResultsFilePath, "/data/results/draft-builder-20260314-091502.csv");

    fixture.resultsOutcome = [] { throw std::runtime_error("no space"); };
    // The same request is finalized a second time, now with failing results. With neither a log
    // name nor a results file, the message stops after the run context and its full stop.
    const Response bare = finalize(request, fixture.dependencies());
    EXPECT_EQ(bare.lastRunSummaryMessage,
              "Draft building complete: 3 complete, 1 needs attention, 0 failed (Sneakers).");
}

} // namespace
} // namespace quendral
