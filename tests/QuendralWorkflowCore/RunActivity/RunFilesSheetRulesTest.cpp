/*
 * Checks the rules behind two sheets that list run files, one for logs and one for result CSVs:
 * which files stay selected, which texts appear and which files a deletion removes. The deletion
 * tests use real files in a scratch folder and follow the order a caller needs: list the files,
 * gather the logs in use, then delete from that list.
 */
#include "QuendralWorkflowCore/RunActivity/RunFilesSheetRules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace RunFilesSheetRules;

TEST(RunFilesSheetRulesTest, TheSelectionKeepsListedFilesOrFallsBackToTheNewest)
{
    const std::vector<std::string> listed{"/l/c.log", "/l/b.log", "/l/a.log"};
    struct Case {
        std::set<std::string> selected;
        std::set<std::string> expected;
        std::optional<std::size_t> primary;
    };
    // Names no longer listed drop out, and if nothing is left the first listed file is selected.
    // The primary index follows the list, not the selection: with a.log and b.log selected it is
    // 1, since b.log stands before a.log in the list.
    const std::vector<Case> cases{
        {{}, {"/l/c.log"}, 0},
        {{"/l/a.log", "/l/b.log"}, {"/l/a.log", "/l/b.log"}, 1},
        {{"/l/gone.log", "/l/a.log"}, {"/l/a.log"}, 2},
        {{"/l/gone.log"}, {"/l/c.log"}, 0},
    };
    for (const auto& c : cases) {
        const auto kept = selectionAfterListing(listed, c.selected);
        EXPECT_EQ(kept, c.expected);
        EXPECT_EQ(primarySelectedIndex(listed, kept), c.primary);
    }
    EXPECT_TRUE(selectionAfterListing({}, {"/l/a.log"}).empty());
    EXPECT_EQ(primarySelectedIndex(listed, {}), std::nullopt);
}

TEST(RunFilesSheetRulesTest, TheTwinSheetsWordTheirPreviewAndMessagesApart)
{
    EXPECT_EQ(previewTextWithoutFile(Kind::logs, true), "Select one or more log files to view.");
    EXPECT_EQ(previewTextWithoutFile(Kind::logs, false), "No logs available yet. Build drafts to generate log files.");
    EXPECT_EQ(previewTextWithoutFile(Kind::results, true), "Select one or more result files to view.");
    EXPECT_EQ(previewTextWithoutFile(Kind::results, false),
              "No result CSV files available yet. Build drafts to generate results.");
    EXPECT_EQ(texts(Kind::logs).errorDomain, "QuendralMornex.Logs");
    EXPECT_EQ(texts(Kind::results).errorDomain, "QuendralMornex.Results");
    // Only a count of one is singular, so zero reads as 0 files.
    EXPECT_EQ(confirmationMessage(3), "Are you sure you want to delete 3 files?");
    EXPECT_EQ(confirmationMessage(1), "Are you sure you want to delete 1 file?");
    EXPECT_EQ(confirmationMessage(0), "Are you sure you want to delete 0 files?");
    EXPECT_EQ(deleteCompleteMessage(Kind::logs, {.deletedCount = 2}), "Deleted 2 log files.");
    EXPECT_EQ(deleteCompleteMessage(Kind::results, {.deletedCount = 1}), "Deleted 1 result file.");
    EXPECT_EQ(deleteCompleteMessage(Kind::logs, {.deletedCount = 2, .keptCount = 1}),
              "Deleted 2 log files. Kept 1 log file that a running operation is still writing.");
    EXPECT_EQ(downloadCompleteMessage("/tmp/x/run-1.log"), "Saved to /tmp/x/run-1.log");
}

struct RunFilesDeletionTest : ::testing::Test {
    test_support::ScratchFolder scratch;
    // Built from scratch, so it must be declared after it, because members are initialised in
    // declaration order. The folder itself appears with the first write.
    fs::path logs = scratch / "logs";

    fs::path write(const std::string& name, const std::string& text = "line\n")
    {
        fs::create_directories(logs);
        files::writeAtomically(logs / name, std::string_view(text));
        return logs / name;
    }
};

TEST_F(RunFilesDeletionTest, OnlyListedFilesGoAndLogsStillWrittenStay)
{
    const fs::path finished = write("run-20260101-100000.log");
    const fs::path running = write("run-20260101-110000.log");
    const fs::path stopping = write("ebay-account-refresh-20260101-113000.log");
    // Listed but never created, as if it had gone in the meantime; it counts neither as deleted
    // nor as kept.
    const fs::path gone = logs / "run-20260101-090000.log";
    // Listed, then the running run's log and a new one appear or keep growing.
    const std::vector<fs::path> listed{stopping, running, finished, gone};
    const fs::path appeared = write("ebay-listings-sync-20260101-120000.log");

    AppOperationLock sync{.id = Uuid::random(), .status = AppOperationStatus::running(), .logPath = appeared.string()};
    // A stop was asked for, but the operation still writes its log until it ends.
    AppOperationLock refresh{
        .id = Uuid::random(), .status = AppOperationStatus::cancelRequested(), .logPath = stopping.string()};
    AppOperationLock done{
        .id = Uuid::random(), .status = AppOperationStatus::succeeded(), .logPath = finished.string()};
    // Three logs are in use: those of the two unfinished operations and the run's own path, which
    // is found despite the blanks around it. The succeeded operation adds none.
    const auto keep = logsInUse({sync, refresh, done}, "  " + running.string() + "\n");
    EXPECT_EQ(keep.size(), 3u);

    const DeletionOutcome outcome = deleteListedFiles(listed, logs, texts(Kind::logs).errorDomain, keep);
    // Four files are listed: the finished log is deleted, two are kept and the absent one is not
    // counted. The keep set also holds the new log, but being unlisted it does not raise keptCount
    // to 3.
    EXPECT_EQ(outcome, (DeletionOutcome{.deletedCount = 1, .keptCount = 2}));
    EXPECT_FALSE(fs::exists(finished));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(stopping));
    // Never listed: untouched, whatever "Delete All" meant at confirmation.
    EXPECT_TRUE(fs::exists(appeared));
}

TEST_F(RunFilesDeletionTest, AFileOutsideTheFolderStopsTheDeletionWithWhatWentBeforeItGone)
{
    const fs::path first = write("a.log");
    const fs::path second = write("b.log");
    const fs::path outside = scratch / "profile.json";
    files::writeAtomically(outside, std::string_view("{}"));
    try {
        // The middle path begins with the logs folder as text but leads to profile.json in the
        // scratch folder through the dots, so comparing prefixes alone would let it pass. Files go
        // in list order and nothing is put back, so a.log is gone while b.log is never reached.
        deleteListedFiles({first, logs / ".." / "profile.json", second}, logs, "QuendralMornex.Logs", {});
        FAIL() << "an outside path was deleted";
    } catch (const RunFileAccessError& error) {
        EXPECT_EQ(error.code(), 1001);
        EXPECT_STREQ(error.what(), "File is outside of allowed directory.");
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(second));
}

} // namespace
} // namespace quendral
