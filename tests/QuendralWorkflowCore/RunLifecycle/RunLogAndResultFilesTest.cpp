#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace RunUsageReportingCoordinator;
namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::string_view text, double modifiedUnixSeconds)
{
    files::writeAtomically(path, text);
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(date::fromUnixSeconds(modifiedUnixSeconds)));
}

void expectRefused(const std::function<void()>& action, int code, std::string_view domain = runLogsErrorDomain)
{
    try {
        action();
        ADD_FAILURE() << "not refused";
    } catch (const RunFileAccessError& error) {
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.domain(), domain);
        EXPECT_STREQ(error.what(), code == 1001 ? "File is outside of allowed directory." : "File does not exist.");
    }
}

// logs/ with two runs, a hidden file, a sub-folder and a link; results/ beside it;
// "logs-old" shares the folder's name as a prefix.
struct RunFolders {
    test_support::ScratchFolder root;
    fs::path logs = root / "logs";
    fs::path outside = root / "profile.json";

    RunFolders()
    {
        fs::create_directories(logs / "archive");
        fs::create_directories(root / "logs-old");
        writeFile(logs / "run-20260301-100000.log", "first run\n", 1'772'359'200);
        writeFile(logs / "sync-20260310-080000.log", "account sync\n", 1'773'129'600);
        writeFile(logs / ".DS_Store", "hidden", 1'773'200'000);
        writeFile(logs / "archive" / "run-old.log", "nested", 1'773'300'000);
        writeFile(root / "logs-old" / "run.log", "sibling", 1'773'300'000);
        writeFile(outside, "{\"name\": \"seller\"}", 1'773'300'000);
        fs::create_symlink(outside, logs / "linked.log");
    }
};

TEST(RunLogAndResultFilesTest, ListsVisibleRegularFilesNewestFirst)
{
    RunFolders folders;
    const std::vector<RunLogFile> files = listRunLogFiles(folders.logs);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fileName(), "sync-20260310-080000.log");
    EXPECT_EQ(files[0].modifiedAt, date::fromUnixSeconds(1'773'129'600));
    EXPECT_EQ(files[0].fileSizeBytes, 13);
    EXPECT_EQ(files[1].fileName(), "run-20260301-100000.log");
    EXPECT_EQ(files[1].fileURL, Url::fromFilePath(folders.logs / "run-20260301-100000.log"));

    const auto results = listRunResultFiles(folders.root / "results");
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(listRunResultFiles(folders.logs).size(), 2u);
}

TEST(RunLogAndResultFilesTest, ReadsOnlyRegularFilesDirectlyInTheFolder)
{
    RunFolders folders;
    EXPECT_EQ(readTextFile(folders.logs / "run-20260301-100000.log", folders.logs, runLogsErrorDomain), "first run\n");
    EXPECT_EQ(readTextFile(folders.logs / "archive" / ".." / "run-20260301-100000.log", folders.logs / "",
                           runLogsErrorDomain),
              "first run\n");

    const std::vector<fs::path> refused = {
        folders.logs / ".." / "profile.json",     // climbs out
        folders.root / "logs-old" / "run.log",    // a sibling sharing the prefix
        folders.logs,                             // the folder itself
        folders.logs / ".",                       // the folder itself, spelled otherwise
        folders.logs / "archive",                 // a sub-folder
        folders.logs / "archive" / "run-old.log", // a file deeper down
        folders.logs / "linked.log",              // a link, whose target lies anywhere
    };
    for (const fs::path& path : refused) {
        expectRefused([&] { readTextFile(path, folders.logs, runLogsErrorDomain); }, 1001);
    }
    expectRefused([&] { readTextFile(folders.logs / "gone.log", folders.logs, runLogsErrorDomain); }, 1002);
    expectRefused(
        [&] { readTextFile(folders.root / "results" / "gone.csv", folders.root / "results", runResultsErrorDomain); },
        1002, runResultsErrorDomain);
}

TEST(RunLogAndResultFilesTest, TextThatIsNotUTF8IsAReadError)
{
    RunFolders folders;
    writeFile(folders.logs / "binary.log", std::string_view("ok \xC3\x28 bad", 9), 1'773'000'000);
    EXPECT_THROW(readTextFile(folders.logs / "binary.log", folders.logs, runLogsErrorDomain), FileError);
}

TEST(RunLogAndResultFilesTest, DeletesInOrderAndStopsAtTheFirstRefusal)
{
    RunFolders folders;
    expectRefused(
        [&] {
            deleteFiles(
                {folders.logs / "run-20260301-100000.log", folders.outside, folders.logs / "sync-20260310-080000.log"},
                folders.logs, runLogsErrorDomain);
        },
        1001);
    EXPECT_FALSE(fs::exists(folders.logs / "run-20260301-100000.log"));
    EXPECT_TRUE(fs::exists(folders.outside));
    EXPECT_TRUE(fs::exists(folders.logs / "sync-20260310-080000.log"));

    // Already gone: skipped silently; an empty list does nothing.
    EXPECT_NO_THROW(deleteFiles({folders.logs / "run-20260301-100000.log"}, folders.logs, runLogsErrorDomain));
    EXPECT_NO_THROW(deleteFiles({}, folders.logs, runLogsErrorDomain));
}

TEST(RunLogAndResultFilesTest, NeverRemovesAFolderALinkOrAnythingRecursively)
{
    RunFolders folders;
    for (const fs::path& path : {folders.logs / "archive", folders.logs / "linked.log", folders.logs / "."}) {
        expectRefused([&] { deleteFiles({path}, folders.logs, runLogsErrorDomain); }, 1001);
    }
    EXPECT_TRUE(fs::exists(folders.logs / "archive" / "run-old.log"));
    EXPECT_TRUE(fs::is_symlink(folders.logs / "linked.log"));
    EXPECT_EQ(files::readTextFile(folders.outside), "{\"name\": \"seller\"}");
    deleteFiles({folders.logs / "sync-20260310-080000.log"}, folders.logs, runLogsErrorDomain);
    EXPECT_FALSE(fs::exists(folders.logs / "sync-20260310-080000.log"));
}

TEST(RunLogAndResultFilesTest, ARunLogIsReadWithoutItsPartialLastLine)
{
    test_support::ScratchFolder folder;
    const fs::path log = folder / "run-20260301-100000.log";
    struct Case {
        std::string_view stored;
        std::string_view read;
    };
    // A line cut inside a character is no reason to refuse the whole log.
    const Case cases[] = {{"first\nsecond\n", "first\nsecond\n"},
                          {"first\nsecond half", "first\n"},
                          {"first\ncut inside \xE2\x80", "first\n"},
                          {"no line end yet", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        files::writeAtomically(log, c.stored);
        EXPECT_EQ(readRunLogText(log, folder.path(), runLogsErrorDomain), c.read) << c.stored;
    }
    files::writeAtomically(log, std::string_view("bad \xFF line\nlast\n"));
    EXPECT_THROW(readRunLogText(log, folder.path(), runLogsErrorDomain), FileError);
    // Unchecked, the same bytes come back for a reader that checks them piece by piece.
    EXPECT_EQ(readUncheckedTextFile(log, folder.path(), runLogsErrorDomain, true), "bad \xFF line\nlast\n");
    EXPECT_NO_THROW(requireUtf8Text(log, "last\n"));
    EXPECT_THROW(requireUtf8Text(log, "bad \xFF"), FileError);
}

} // namespace
} // namespace quendral
