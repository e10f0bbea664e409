// Settling a usage journal damaged in the middle, under kill -9: the child
// (this test program again) settles it, the parent kills it at moments
// spread over the settle, and reads the reports as the next launch would.
// Every report that read must still be there after every kill.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/ChildTestProcess.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr const char* settleKillFileVariable = "QUENDRAL_SETTLE_KILL_TRIAL_FILE";
constexpr int settleKillFileReports = 1500;
constexpr int settleKillJournalReports = 30;

RunUsageReport settleKillReport(int number)
{
    RunUsageReport value;
    value.id = Uuid::random();
    value.workflowName = "Fast ID";
    value.runTypeID = "identify-items";
    value.runTypeName = "Identify Items";
    value.modelName = "model-" + std::to_string(number);
    value.startedAt = date::fromUnixSeconds(1'773'000'000 + number * 100);
    value.endedAt = value.startedAt + std::chrono::seconds(60);
    return value;
}

/// The usage reports file of a seller who ran many times, with a journal of
/// later reports whose second record is damaged. Answers how many reports read.
std::size_t seedDamagedUsageJournal(const fs::path& file)
{
    using namespace RunUsageReportingCoordinator;
    std::vector<RunUsageReport> reports;
    for (int number = 0; number < settleKillFileReports; ++number) reports.push_back(settleKillReport(number));
    std::vector<RunUsageReport> stored = storeRunUsageReports(reports, {}, {.filePath = file});
    for (int number = 0; number < settleKillJournalReports; ++number) {
        stored = storeRunUsageReport(settleKillReport(settleKillFileReports + number), stored, {.filePath = file});
    }
    const fs::path journal = journalPathBeside(file);
    std::string text = files::readTextFile(journal);
    const std::size_t second = text.find("\nrun-usage-reports-journal ") + 1;
    const std::size_t body = text.find('\n', second) + 1;
    text[text.find("\"modelName\"", body) + 2] = 'M';
    files::writeAtomically(journal, text);
    return settleKillFileReports + settleKillJournalReports - 1;
}

// The child. Skipped unless a trial starts it.
TEST(RunUsageSettleKillTrial, SettlesTheJournal)
{
    const char* file = std::getenv(settleKillFileVariable);
    if (!file) GTEST_SKIP() << "runs only as the child of the kill trial";
    test_support::printKillTrialLine(test_support::killTrialReadyLine);
    RunUsageReportingCoordinator::settleRunUsageReports({.filePath = file});
    test_support::printKillTrialLine(test_support::killTrialDoneLine);
    test_support::waitToBeKilled();
}

TEST(RunUsageSettleKillTest, ASettleCutShortAtAnyMomentKeepsEveryReportThatRead)
{
    test_support::ScratchFolder scratch;
    const auto trialFile = [&](int trial) {
        const fs::path folder = scratch / ("trial-" + std::to_string(trial));
        fs::create_directories(folder);
        return folder / "run-usage-reports.json";
    };
    const auto childEnvironment = [](const fs::path& file) {
        return std::vector<std::string>{std::string(settleKillFileVariable) + "=" + file.string()};
    };

    const fs::path timed = trialFile(-1);
    const std::size_t readable = seedDamagedUsageJournal(timed);
    const auto took = test_support::timeChildTestStep("RunUsageSettleKillTrial.SettlesTheJournal",
                                                      childEnvironment(timed));
    ASSERT_TRUE(took) << "the settle did not end";
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(timed).size(), readable);

    constexpr int trials = 10;
    int cutShort = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path file = trialFile(trial);
        ASSERT_EQ(seedDamagedUsageJournal(file), readable);
        const auto done = test_support::killChildTestAfter("RunUsageSettleKillTrial.SettlesTheJournal",
                                                           childEnvironment(file), *took * trial / (trials - 2));
        ASSERT_TRUE(done) << "the child was not killed while it ran";
        if (!*done) ++cutShort;
        EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(file).size(), readable)
            << "reports that read went out of sight";
    }
    EXPECT_GT(cutShort, 0) << "no kill landed inside the settle";
}

} // namespace
} // namespace quendral
