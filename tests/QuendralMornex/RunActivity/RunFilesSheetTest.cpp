// The run logs and run results sheets' backend over a real store's scratch
// data folder: what a listing selects and shows, the preview's failures, the
// deletions (only what was listed, never a log still being written) and the
// save panel's outcomes.

#include "QuendralMornex/RunActivity/RunFilesSheet.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunActivity/RunFilesModel.h"
#include "QuendralMornex/RunActivity/TextLinesModel.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct RunFilesSheetTest : ::testing::Test, test_support::AppStoreFixture {
    fs::path logs() { return store().locations().logsDirectoryPath; }

    /// A file in the logs folder, `minutesOld` minutes older than the newest.
    fs::path writeLog(const std::string& name, const std::string& text, int minutesOld)
    {
        const fs::path file = logs() / name;
        std::ofstream(file, std::ios::binary) << text;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesOld));
        return file;
    }

    std::unique_ptr<RunFilesSheet> openSheet(RunFilesSheet::Kind kind = RunFilesSheet::Kind::logs)
    {
        auto sheet = std::make_unique<RunFilesSheet>(kind, store());
        sheet->open();
        sheet->waitForWork();
        return sheet;
    }
};

TEST_F(RunFilesSheetTest, AnEmptyFolderShowsItsEmptyTextsWithEveryActionDisabled)
{
    for (const auto kind : {RunFilesSheet::Kind::logs, RunFilesSheet::Kind::results}) {
        auto sheet = openSheet(kind);
        EXPECT_EQ(sheet->files()->count(), 0);
        EXPECT_EQ(sheet->previewTitle(), QStringLiteral("Preview"));
        EXPECT_EQ(sheet->preview()->text(),
                  kind == RunFilesSheet::Kind::logs
                      ? QStringLiteral("No logs available yet. Build drafts to generate log files.")
                      : QStringLiteral("No result CSV files available yet. Build drafts to generate results."));
        EXPECT_FALSE(sheet->canDeleteSelected());
        EXPECT_FALSE(sheet->canDeleteAll());
        EXPECT_FALSE(sheet->canDownload());
        EXPECT_EQ(sheet->downloadContentTypes(), QStringList{QStringLiteral("text/plain")});
    }
}

TEST_F(RunFilesSheetTest, TheNewestFileIsShownAndTheNewestOfASelectionIsTheOneShown)
{
    writeLog("run-a.log", "oldest\n", 30);
    writeLog("run-b.log", "middle one\nsecond line\n", 20);
    writeLog("run-c.log", "newest\npartial line without its end", 10);
    writeLog(".hidden.log", "never listed\n", 0);
    auto sheet = openSheet();

    ASSERT_EQ(sheet->files()->count(), 3);
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-c.log"));
    // A log ends at its last full line: a line still being written is left out.
    EXPECT_EQ(sheet->preview()->text(), QStringLiteral("newest"));
    EXPECT_TRUE(sheet->canDownload());

    // Ctrl adds the oldest: the newest selected file is still the one shown.
    sheet->clickFile(2, true, false);
    EXPECT_EQ(sheet->selectedCount(), 2);
    sheet->waitForWork();
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-c.log"));
    // A plain click on the middle, then Shift on the oldest: those two.
    sheet->clickFile(1, false, false);
    sheet->clickFile(2, false, true);
    sheet->waitForWork();
    EXPECT_EQ(sheet->selectedFileIDs(),
              (std::vector<std::string>{(logs() / "run-b.log").string(), (logs() / "run-a.log").string()}));
    EXPECT_EQ(sheet->preview()->text(), QStringLiteral("middle one\nsecond line"));

    // Deselecting all: "Preview" and the none-selected text, no download.
    sheet->selectRows({});
    sheet->waitForWork();
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(sheet->preview()->text(), QStringLiteral("Select one or more log files to view."));
    EXPECT_FALSE(sheet->canDownload());

    // A refresh after a selected file went elsewhere keeps the remaining selection.
    sheet->selectRows({0, 1});
    fs::remove(logs() / "run-c.log");
    sheet->refresh();
    sheet->waitForWork();
    EXPECT_EQ(sheet->selectedFileIDs(), std::vector<std::string>{(logs() / "run-b.log").string()});
    // None of the selected left: the newest is chosen.
    fs::remove(logs() / "run-b.log");
    sheet->refresh();
    sheet->waitForWork();
    EXPECT_EQ(sheet->selectedFileIDs(), std::vector<std::string>{(logs() / "run-a.log").string()});
}

TEST_F(RunFilesSheetTest, TheListingsRowsCarryTheirSizeAndTimeFormattedWhereTheyWereListed)
{
    writeLog("run-a.log", std::string(1499, 'x') + "\n", 30);
    auto sheet = openSheet();
    ASSERT_EQ(sheet->files()->count(), 1);
    const QString detail = sheet->files()->data(sheet->files()->index(0), RunFilesModel::DetailRole).toString();
    EXPECT_TRUE(detail.startsWith(QStringLiteral("1.5 kB \u2022 "))) << detail.toStdString();
    EXPECT_GT(detail.size(), QStringLiteral("1.5 kB \u2022 ").size()) << "the modification time follows";
    // The time reads as the seller's locale writes a medium date and short time.
    const RunUsageReportingCoordinator::RunFileDescriptor listed = sheet->listedFiles()[0];
    EXPECT_TRUE(detail.endsWith(
        QString::fromStdString(date::formatMediumDateShortTime(listed.modifiedAt, locale::currentLocale()))))
        << detail.toStdString();

    // A name that an address would escape is shown as the file is named.
    writeLog("run 100% caf\u00e9.log", "x\n", 0);
    sheet->refresh();
    sheet->waitForWork();
    ASSERT_EQ(sheet->files()->count(), 2);
    EXPECT_EQ(sheet->files()->data(sheet->files()->index(0), RunFilesModel::FileNameRole).toString(),
              QStringLiteral("run 100% caf\u00e9.log"));
    // Every file selected stays selected over a refresh.
    sheet->selectRows({1, 0});
    sheet->refresh();
    sheet->waitForWork();
    EXPECT_EQ(sheet->selectedCount(), 2);
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run 100% caf\u00e9.log"));
    fs::remove(logs() / "run 100% caf\u00e9.log");
    sheet->refresh();
    sheet->waitForWork();

    // Made on another thread, the rows carry the same texts the sheet shows.
    std::vector<RunFilesModel::Row> rows;
    std::thread([&] { rows = RunFilesModel::describe(RunUsageReportingCoordinator::listFiles(logs())); }).join();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].detail, detail);
    EXPECT_EQ(rows[0].id, sheet->files()->fileIDs()[0]);
}

TEST_F(RunFilesSheetTest, ALongLogShowsItsFirstScreenfulBeforeItIsWhollyCut)
{
    std::string text;
    for (int line = 0; line < 12000; ++line) text += "line " + std::to_string(line) + "\n";
    writeLog("run-long.log", text, 0);
    RunFilesSheet sheet(RunFilesSheet::Kind::logs, store());
    std::vector<int> shownCounts;
    QObject::connect(sheet.preview(), &TextLinesModel::countChanged,
                     [&] { shownCounts.push_back(sheet.preview()->count()); });
    sheet.open();
    sheet.waitForWork();
    ASSERT_EQ(sheet.preview()->count(), 12000);
    EXPECT_EQ(sheet.preview()->data(sheet.preview()->index(0), TextLinesModel::LineRole).toString(),
              QStringLiteral("line 0"));
    EXPECT_EQ(sheet.preview()->data(sheet.preview()->index(11999), TextLinesModel::LineRole).toString(),
              QStringLiteral("line 11999"));
    // The first screenful, then the rest in batches: no step takes the whole log.
    const std::vector<int> expectedSteps{200, 5200, 10200, 12000};
    EXPECT_TRUE(std::search(shownCounts.begin(), shownCounts.end(), expectedSteps.begin(), expectedSteps.end()) !=
                shownCounts.end());
    EXPECT_EQ(shownCounts.back(), 12000);

    // A newer log, listed and shown as the seller would.
    const auto showNewLog = [&](const std::string& name, const std::string& logText) {
        writeLog(name, logText, 0);
        sheet.refresh();
        sheet.waitForWork();
        sheet.selectRows({0});
        sheet.waitForWork();
        return sheet.previewTitle();
    };
    // A first line longer than a screenful's bytes shows cut, then whole.
    const std::string longLine = std::string(100 * 1024, 'x');
    ASSERT_EQ(showNewLog("run-wide.log", longLine + "\nnext\n"), QStringLiteral("run-wide.log"));
    ASSERT_EQ(sheet.preview()->count(), 2);
    EXPECT_EQ(sheet.preview()->data(sheet.preview()->index(0), TextLinesModel::LineRole).toString().size(),
              static_cast<qsizetype>(longLine.size()));
    EXPECT_EQ(sheet.preview()->longestLineLength(), static_cast<int>(longLine.size()));

    // Bytes that are not UTF-8 after the first screenful: the first lines
    // showed, then the open failure, as for a file refused at once.
    ASSERT_EQ(showNewLog("run-bad.log", text + "caf\xe9\n"), QStringLiteral("run-bad.log"));
    EXPECT_TRUE(sheet.showingAlert());
    EXPECT_EQ(sheet.alertTitle(), QStringLiteral("Failed to Open Log"));
    EXPECT_EQ(sheet.preview()->count(), 0);

    // Where the first screenful ends.
    struct Case {
        std::string_view text;
        std::size_t count;
        std::string_view first;
    };
    for (const Case& c : {Case{"a\nb\nc\n", 2, "a\nb\n"}, Case{"a\nb\n", 2, "a\nb\n"}, Case{"a\nb", 5, "a\nb"},
                          Case{"", 3, ""}, Case{"\n\n\n", 1, "\n"}}) {
        EXPECT_EQ(TextLinesModel::firstLines(c.text, c.count), c.first) << c.text;
    }
    // Past the byte limit: cut there, never inside a character.
    struct Limited {
        std::string_view text;
        std::size_t maxBytes;
        std::string_view first;
    };
    for (const Limited& c :
         {Limited{"ab\ncd\n", 4, "ab\nc"}, Limited{"ab\ncd\n", 6, "ab\ncd\n"}, Limited{"a\xC3\xA9z", 2, "a"},
          Limited{"a\xC3\xA9z", 3, "a\xC3\xA9"}, Limited{"\xF0\x9F\x93\xB7!", 3, ""}}) {
        EXPECT_EQ(TextLinesModel::firstLines(c.text, 10, c.maxBytes), c.first) << c.text;
    }
}

TEST_F(RunFilesSheetTest, AFileThatCannotBeShownRaisesTheOpenFailureAndStaysTheShownOne)
{
    struct Case {
        RunFilesSheet::Kind kind;
        std::string bytes;
        bool removeBeforeShowing;
        QString title;
        QString message;
    };
    const std::vector<Case> cases{
        // What failed and why, without the file's path: the sheet names the file.
        {RunFilesSheet::Kind::logs, "caf\xe9 latin-1\n", false, QStringLiteral("Failed to Open Log"),
         QStringLiteral("The log file could not be read: not UTF-8 text")},
        {RunFilesSheet::Kind::results, "a,b\n", true, QStringLiteral("Failed to Open Result File"),
         QStringLiteral("File does not exist.")},
    };
    for (const auto& c : cases) {
        const fs::path folder = c.kind == RunFilesSheet::Kind::logs ? logs() : store().locations().resultsDirectoryPath;
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        std::ofstream(folder / "run-x.csv", std::ios::binary) << "older\n";
        fs::last_write_time(folder / "run-x.csv", fs::file_time_type::clock::now() - std::chrono::hours(1));
        std::ofstream(folder / "run-y.csv", std::ios::binary) << c.bytes;
        auto sheet = std::make_unique<RunFilesSheet>(c.kind, store());
        sheet->open();
        sheet->waitForWork();
        if (c.removeBeforeShowing) {
            // Listed, then gone before the seller picks it.
            sheet->selectRows({1});
            sheet->waitForWork();
            fs::remove(folder / "run-y.csv");
            sheet->selectRows({0});
            sheet->waitForWork();
        }
        EXPECT_TRUE(sheet->showingAlert());
        EXPECT_EQ(sheet->alertTitle(), c.title);
        EXPECT_EQ(sheet->alertMessage(), c.message);
        EXPECT_EQ(sheet->preview()->count(), 0);
        EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-y.csv"));
        EXPECT_TRUE(sheet->canDownload());
    }
}

TEST_F(RunFilesSheetTest, DeleteAllTakesOnlyTheListedFilesAndKeepsLogsStillBeingWritten)
{
    const fs::path finished = writeLog("run-20260101-080000.log", "done\n", 30);
    const fs::path syncing = writeLog("ebay-listings-sync-20260101-090000.log", "page 1\n", 20);
    const fs::path running = writeLog("run-20260101-100000.log", "group 1\n", 10);
    auto sheet = openSheet();
    ASSERT_EQ(sheet->files()->count(), 3);

    // A sync names its log; the run writes its own; a new log appears after the listing.
    auto locks = store().operationLocks();
    AppOperationLockCoordinator::beginOperation(locks,
                                                {.kind = AppOperationKind::syncEbaySellerListings,
                                                 .scope = AppOperationScope::workspace(),
                                                 .title = "Syncing",
                                                 .isBlocking = true,
                                                 .isCancelable = true,
                                                 .logPath = syncing.string()},
                                                now);
    store().setOperationLocks(std::move(locks));
    store().runs()->setIsRunningRows(true);
    store().runs()->setLastRunLogFilePath(running.string());
    const fs::path appeared = writeLog("ebay-account-refresh-20260101-110000.log", "new\n", 0);

    sheet->deleteAll();
    ASSERT_TRUE(sheet->showingDeleteConfirmation());
    EXPECT_EQ(sheet->confirmationMessage(), QStringLiteral("Are you sure you want to delete 3 files?"));
    sheet->confirmDelete();
    EXPECT_FALSE(sheet->showingDeleteConfirmation());
    EXPECT_EQ(sheet->alertTitle(), QStringLiteral("Delete Complete"));
    EXPECT_EQ(sheet->alertMessage(),
              QStringLiteral("Deleted 1 log file. Kept 2 log files that a running operation is still writing."));
    EXPECT_FALSE(fs::exists(finished));
    EXPECT_TRUE(fs::exists(syncing));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(appeared));
    sheet->waitForWork();
    EXPECT_EQ(sheet->files()->count(), 3);
}

TEST_F(RunFilesSheetTest, ADeletionTheDiskRefusesIsToldByItsReasonAndKeepsTheList)
{
    const test_support::SmallDisk disk(logs(), "size=1m");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    const fs::path log = writeLog("run-20260101-080000.log", "done\n", 30);
    auto sheet = openSheet();
    ASSERT_EQ(sheet->files()->count(), 1);
    ASSERT_EQ(::mount(nullptr, logs().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    sheet->deleteAll();
    sheet->confirmDelete();
    EXPECT_EQ(sheet->alertTitle(), QStringLiteral("Delete Failed"));
    EXPECT_EQ(sheet->alertMessage(), QStringLiteral("The log file could not be deleted: Read-only file system"));
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(sheet->files()->count(), 1);
}

TEST_F(RunFilesSheetTest, DeleteSelectedAsksAboutTheSelectionAndCancelDeletesNothing)
{
    writeLog("run-a.log", "a\n", 30);
    writeLog("run-b.log", "b\n", 20);
    writeLog("run-c.log", "c\n", 10);
    auto sheet = openSheet();
    sheet->selectRows({0, 1});
    sheet->deleteSelected();
    EXPECT_EQ(sheet->confirmationMessage(), QStringLiteral("Are you sure you want to delete 2 files?"));
    sheet->cancelDelete();
    EXPECT_FALSE(sheet->showingDeleteConfirmation());
    EXPECT_EQ(sheet->confirmationMessage(), QStringLiteral("Are you sure you want to delete 0 files?"));
    EXPECT_EQ(sheet->files()->count(), 3);

    sheet->deleteSelected();
    // One of them goes before the confirmation: it is skipped, not counted.
    fs::remove(logs() / "run-c.log");
    sheet->confirmDelete();
    EXPECT_EQ(sheet->alertMessage(), QStringLiteral("Deleted 1 log file."));
    sheet->waitForWork();
    ASSERT_EQ(sheet->files()->count(), 1);
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-a.log"));
    EXPECT_EQ(sheet->preview()->text(), QStringLiteral("a"));
}

TEST_F(RunFilesSheetTest, TheSavePanelsOutcomesAreReportedAndACancelSaysNothing)
{
    auto sheet = openSheet(RunFilesSheet::Kind::results);
    sheet->downloadSucceeded(QUrl::fromLocalFile(QStringLiteral("/tmp/exports/run-1.csv")));
    EXPECT_EQ(sheet->alertTitle(), QStringLiteral("Download Complete"));
    EXPECT_EQ(sheet->alertMessage(), QStringLiteral("Saved to /tmp/exports/run-1.csv"));
    sheet->dismissAlert();
    EXPECT_FALSE(sheet->showingAlert());
    sheet->downloadFailed(QStringLiteral("Permission denied"));
    EXPECT_EQ(sheet->alertTitle(), QStringLiteral("Download Failed"));
    EXPECT_EQ(sheet->alertMessage(), QStringLiteral("Permission denied"));
}

} // namespace
} // namespace quendral
