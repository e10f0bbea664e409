#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "QuendralFoundation/FileStepProbe.h"
#include "QuendralFoundation/Files.h"
#include "support/SmallDisk.h"

using namespace quendral;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("quendral-files-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder_, error);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : files::listFolder(folder_)) out.push_back(entry.path.filename().string());
        return out;
    }

    fs::path folder_;
};

} // namespace

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile)
{
    const fs::path file = folder_ / "drafts.json";
    files::writeAtomically(file, std::string_view("first"));
    files::writeAtomically(file, std::string_view("second, longer"));
    EXPECT_EQ(files::readTextFile(file), "second, longer");
    files::writeAtomically(file, Bytes{});
    EXPECT_TRUE(files::readFile(file).empty());
    EXPECT_EQ(names(), std::vector<std::string>{"drafts.json"});

    // A private file stays private when it is replaced.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    files::writeAtomically(file, std::string_view("secret"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile)
{
    const fs::path file = folder_ / "settings.json";
    files::writeAtomically(file, std::string_view("old"));

    // The folder is missing.
    EXPECT_THROW(files::writeAtomically(folder_ / "missing" / "settings.json", std::string_view("x")), FileError);

    // The disk refuses the data part-way (a file size limit fails the write even for root).
    {
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 4;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(files::writeAtomically(file, std::string_view("new and much longer")), FileError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

    // The target is a folder that cannot be replaced by a file.
    fs::create_directories(folder_ / "taken" / "inside");
    EXPECT_THROW(files::writeAtomically(folder_ / "taken", std::string_view("x")), FileError);
    EXPECT_TRUE(files::isDirectory(folder_ / "taken" / "inside"));

    // A read-only folder (root writes anyway, so only checked for others).
    if (::geteuid() != 0) {
        fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_THROW(files::writeAtomically(file, std::string_view("x")), FileError);
        fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    }

    EXPECT_EQ(files::readTextFile(file), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"settings.json", "taken"}));
}

TEST_F(FilesTest, PiecewiseAtomicWriteGivesTheJoinedBytesAndAFailureKeepsTheOldFile)
{
    // More pieces than one system call takes, empty ones among them (at the
    // start, the end and around the batch borders), and one large piece.
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(i % 5 == 0 || (i >= 1022 && i <= 1026) ? "" : std::to_string(i) + ",");
    texts.push_back(std::string(3 * 1024 * 1024, 'x'));
    texts.push_back("");
    std::string joined;
    for (const auto& text : texts) joined += text;
    const std::vector<std::string_view> pieces(texts.begin(), texts.end());

    const fs::path file = folder_ / "saved-drafts.json";
    files::writePiecesAtomically(file, pieces);
    EXPECT_EQ(files::readTextFile(file), joined);
    files::writePiecesAtomically(file, {});
    EXPECT_EQ(files::readTextFile(file), "");
    const std::vector<std::string_view> emptyPieces = {"", "", ""};
    files::writePiecesAtomically(file, emptyPieces);
    EXPECT_EQ(files::readTextFile(file), "");

    files::writeAtomically(file, std::string_view("old"));
    {
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(files::writePiecesAtomically(file, pieces), FileError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(files::readTextFile(file), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"saved-drafts.json"});
}

// A large file is read and written a part at a time, with the bytes a whole
// read or write gives; a write that fails keeps the old file.
TEST_F(FilesTest, FilesReadAndWrittenInPartsHoldTheSameBytes)
{
    const fs::path file = folder_ / "run-usage-reports.json";
    std::string joined;
    files::writeAtomicallyInParts(file, [&](const files::PiecesWriter& write) {
        for (int part = 0; part < 50; ++part) {
            const std::string text = std::string(static_cast<std::size_t>(part * 97), 'a' + part % 26) + ",";
            const std::vector<std::string_view> pieces = {"[", text, "", "]"};
            write(pieces);
            joined += "[" + text + "]";
        }
    });
    EXPECT_EQ(files::readTextFile(file), joined);
    for (const std::size_t partBytes : {std::size_t{1}, std::size_t{1000}, joined.size(), 4 * joined.size()}) {
        std::string read;
        std::size_t parts = 0;
        EXPECT_TRUE(files::readInParts(file, partBytes, [&](std::string_view part) {
            EXPECT_LE(part.size(), partBytes);
            read += part;
            ++parts;
        }));
        EXPECT_EQ(read, joined);
        EXPECT_EQ(parts, (joined.size() + partBytes - 1) / partBytes);
    }
    EXPECT_FALSE(files::readInParts(folder_ / "missing.json", 10, [](std::string_view) { FAIL(); }));
    EXPECT_THROW(files::readInParts(folder_, 10, [](std::string_view) {}), FileError);

    EXPECT_THROW(files::writeAtomicallyInParts(file,
                                               [](const files::PiecesWriter& write) {
                                                   const std::string_view half = "[half";
                                                   write({&half, 1});
                                                   throw std::runtime_error("stopped");
                                               }),
                 std::runtime_error);
    EXPECT_EQ(files::readTextFile(file), joined);
    EXPECT_EQ(names(), std::vector<std::string>{"run-usage-reports.json"});
}

// A writer that replaces a file copies parts of the old one from where they
// lie, and tells the old file from one put in its place by its identity.
TEST_F(FilesTest, AFileKeptOpenReadsItsPartsAndKnowsItIsStillTheSameFile)
{
    const fs::path file = folder_ / "saved-drafts.json";
    const FileIdentity written = files::writeAtomicallyInParts(file, [](const files::PiecesWriter& write) {
        const std::vector<std::string_view> pieces = {"[\n", "  {\"a\": 1}", ",\n", "  {\"b\": 2}", "\n]"};
        write(pieces);
    });
    FileIdentity read;
    ASSERT_TRUE(files::readInParts(
        file, 4, [](std::string_view) {}, read));
    EXPECT_EQ(read, written);
    EXPECT_EQ(written.size, fs::file_size(file));

    std::optional<files::FileAtPlaces> opened = files::FileAtPlaces::open(file);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->identity(), written);
    std::string part = "left over";
    opened->readAt(14, 10, part);
    EXPECT_EQ(part, "  {\"b\": 2}");
    EXPECT_THROW(opened->readAt(20, 10, part), FileError) << "the file ends before";

    // The same bytes written again are another file; the open one still reads the old.
    const FileIdentity again = files::writeAtomicallyInParts(file, [](const files::PiecesWriter& write) {
        const std::string_view text = "[\n  {\"a\": 1},\n  {\"c\": 3}\n]";
        write({&text, 1});
    });
    EXPECT_NE(again, written);
    ASSERT_TRUE(files::FileAtPlaces::open(file));
    EXPECT_EQ(files::FileAtPlaces::open(file)->identity(), again);
    opened->readAt(14, 10, part);
    EXPECT_EQ(part, "  {\"b\": 2}");

    EXPECT_FALSE(files::FileAtPlaces::open(folder_ / "missing.json"));
    EXPECT_THROW(files::FileAtPlaces::open(folder_), FileError);
}

TEST_F(FilesTest, RegularFileStampsLookOnlyAtPlainNamesInTheFolder)
{
    files::writeAtomically(folder_ / "a.jpg", std::string_view("abc"));
    files::writeAtomically(folder_ / "b.jpg", std::string_view("abcdef"));
    files::createDirectories(folder_ / "sub");
    files::writeAtomically(folder_ / "sub" / "c.jpg", std::string_view("x"));
    fs::create_symlink(folder_ / "b.jpg", folder_ / "link.jpg");
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(folder_ / "a.jpg", written);

    const std::vector<std::string_view> names = {"a.jpg",    "link.jpg", "sub", "missing.jpg", "sub/c.jpg",
                                                 "../a.jpg", "",         ".",   ".."};
    const auto stamps = files::regularFileStamps(folder_, names);
    ASSERT_EQ(stamps.size(), names.size());
    ASSERT_TRUE(stamps[0]);
    EXPECT_EQ(stamps[0]->size, 3u);
    EXPECT_EQ(stamps[0]->modifiedNanoseconds, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                  std::chrono::file_clock::to_sys(written).time_since_epoch())
                                                  .count());
    ASSERT_TRUE(stamps[1]) << "a link is followed";
    EXPECT_EQ(stamps[1]->size, 6u);
    for (std::size_t index = 2; index < names.size(); ++index) EXPECT_FALSE(stamps[index]) << names[index];

    // The same file rewritten under its name gets another stamp.
    files::writeAtomically(folder_ / "a.jpg", std::string_view("abd"));
    const std::vector<std::string_view> one = {"a.jpg"};
    EXPECT_NE(files::regularFileStamps(folder_, one)[0], stamps[0]);
    EXPECT_FALSE(files::regularFileStamps(folder_ / "missing", one)[0]);
}

TEST_F(FilesTest, ReadsReportMissingFilesAndErrorsNameThePath)
{
    const fs::path missing = folder_ / "nope.txt";
    EXPECT_FALSE(files::readFileIfExists(missing).has_value());
    try {
        files::readFile(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), missing);
        EXPECT_NE(std::string(e.what()).find("nope.txt"), std::string::npos);
    }
    EXPECT_THROW(files::readFileIfExists(folder_), FileError);
    EXPECT_THROW(files::listFolder(missing), FileError);
}

TEST_F(FilesTest, ListsCreatesCopiesAndRemoves)
{
    files::createDirectories(folder_ / "a" / "b" / "c");
    files::createDirectories(folder_ / "a" / "b" / "c");
    files::writeAtomically(folder_ / "z.bin", Bytes{1, 2, 3});
    files::writeAtomically(folder_ / "m.txt", std::string_view("hello"));
    EXPECT_THROW(files::createDirectories(folder_ / "m.txt" / "sub"), FileError);

    const auto before = std::chrono::system_clock::now() - std::chrono::minutes(1);
    const auto entries = files::listFolder(folder_);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path.filename(), "a");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].path.filename(), "m.txt");
    EXPECT_EQ(entries[1].size, 5u);
    EXPECT_EQ(entries[2].size, 3u);
    EXPECT_GT(entries[2].modificationDate, before);
    EXPECT_LT(entries[2].modificationDate, std::chrono::system_clock::now() + std::chrono::minutes(1));

    files::copyFileAtomically(folder_ / "m.txt", folder_ / "a" / "copy.txt");
    files::copyFileAtomically(folder_ / "z.bin", folder_ / "a" / "copy.txt");
    EXPECT_EQ(files::readFile(folder_ / "a" / "copy.txt"), (Bytes{1, 2, 3}));
    EXPECT_THROW(files::copyFileAtomically(folder_ / "none", folder_ / "a" / "copy.txt"), FileError);

    EXPECT_TRUE(files::removeBestEffort(folder_ / "a"));
    EXPECT_FALSE(files::exists(folder_ / "a"));
    EXPECT_FALSE(files::removeBestEffort(folder_ / "a"));
    EXPECT_TRUE(files::exists(folder_ / "m.txt"));
    EXPECT_FALSE(files::isDirectory(folder_ / "m.txt"));
}

TEST_F(FilesTest, AtomicWritesRemoveOnlyTheirOwnLeftoversOfProcessesThatAreGone)
{
    const fs::path target = folder_ / "drafts.json";
    // 999999999 lies above any pid Linux hands out; pid 1 always runs.
    const std::string gone = ".drafts.json.tmp-999999999-4-0123456789abcdef";
    const std::vector<std::string> kept = {
        ".drafts.json.tmp-1-4-0123456789abcdef",              // its writer still runs
        ".drafts.json.tmp-999999999-5-0123456789abcdef",      // written to just now
        ".drafts.json.tmp-999999999-4-0123456789ABCDEF",      // not the form this module writes
        ".drafts.json.tmp-999999999-4-0123456789abcdef.keep", //
        ".drafts.json.tmp-999999999-0123456789abcdef",        //
        ".other.json.tmp-999999999-4-0123456789abcdef",       // another file's
        "drafts.json.damaged-20260101-120000",
    };
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const auto& name : kept) files::writeAtomically(folder_ / name, std::string_view("x"));
    files::writeAtomically(folder_ / gone, std::string_view("partial"));
    for (const auto& name : kept) {
        if (name.find("-5-") == std::string::npos) fs::last_write_time(folder_ / name, old);
    }
    fs::last_write_time(folder_ / gone, old);

    files::writeAtomically(target, std::string_view("{}"));
    EXPECT_EQ(files::readTextFile(target), "{}");
    EXPECT_FALSE(fs::exists(folder_ / gone));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

namespace {

/// One name the start-up tidying meets, as a kill leaves it.
struct TidyingCase {
    const char* what;
    std::string name;
    enum class Kind {
        /// A file of its own.
        ownFile,
        /// A second name of the file `linkedTo` names.
        secondName,
        /// A symbolic link to `linkedTo`.
        symbolicLink,
    } kind = Kind::ownFile;
    std::string linkedTo;
    /// Whether the name is still there after the tidying.
    bool stays = false;
};

/// What a file planted by a case holds: its own bytes, so a cut shows.
std::string plantedBytes(const std::string& name) { return name + std::string(20'000, '.'); }

/// Whether the file holds exactly `bytes`; how much it holds when not.
::testing::AssertionResult holdsExactly(const fs::path& path, const std::string& bytes)
{
    const std::string held = files::readTextFile(path);
    if (held == bytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.filename() << " holds " << held.size() << " bytes, not the "
                                         << bytes.size() << " it held";
}

/// Plants the case's name in `folder`.
void plantTidyingCase(const fs::path& folder, const TidyingCase& planted)
{
    const fs::path path = folder / planted.name;
    fs::create_directories(path.parent_path());
    switch (planted.kind) {
    case TidyingCase::Kind::ownFile: files::writeAtomically(path, std::string_view(plantedBytes(planted.name))); break;
    case TidyingCase::Kind::secondName: fs::create_hard_link(folder / planted.linkedTo, path); break;
    case TidyingCase::Kind::symbolicLink: fs::create_symlink(folder / planted.linkedTo, path); break;
    }
}

} // namespace

// A table of what the start-up tidying meets after a kill. It takes away the
// names of temporaries whose writer is gone, and lets go in steps only of a
// file no other name holds: a name whose file has another link goes alone.
TEST_F(FilesTest, TheStartUpTidyingTakesAwayDeadWritersTemporariesAndCutsNoFileAnotherNameHolds)
{
    // 999999999 lies above any pid Linux hands out; pid 1 always runs.
    const std::string self = std::to_string(::getpid());
    const std::vector<TidyingCase> cases = {
        {"the live drafts file", "saved-drafts.json", TidyingCase::Kind::ownFile, "", true},
        {"a dead writer's temporary, its file's only name", ".saved-drafts.json.tmp-999999999-1-0123456789abcdef"},
        {"a dead writer's temporary that is a second name of the live file (a replace killed before its rename)",
         ".saved-drafts.json.tmp-999999999-2-0123456789abcdef", TidyingCase::Kind::secondName, "saved-drafts.json"},
        {"a live writer's temporary", ".saved-drafts.json.tmp-1-3-0123456789abcdef", TidyingCase::Kind::ownFile, "",
         true},
        {"this process's own temporary", ".saved-drafts.json.tmp-" + self + "-3-0123456789abcdef",
         TidyingCase::Kind::ownFile, "", true},
        {"a kept damaged copy", "saved-drafts.journal.damaged-20260101-120000", TidyingCase::Kind::ownFile, "", true},
        {"the temporary name a kept damaged copy's move left (killed between its link and its unlink)",
         ".saved-drafts.journal.tmp-999999999-4-0123456789abcdef", TidyingCase::Kind::secondName,
         "saved-drafts.journal.damaged-20260101-120000"},
        {"a symbolic link of the temporary form to the live file",
         ".saved-drafts.json.tmp-999999999-5-0123456789abcdef", TidyingCase::Kind::symbolicLink, "saved-drafts.json",
         true},
        {"a dead writer's temporary in a folder below", "images/.photo.jpg.tmp-999999999-6-0123456789abcdef"},
    };
    for (const TidyingCase& planted : cases) plantTidyingCase(folder_, planted);

    std::vector<std::pair<file_step_probe::Step, std::string>> told;
    std::size_t removed = 0;
    {
        const file_step_probe::Watch watch(
            [&](file_step_probe::Step step, const fs::path& path) {
                told.emplace_back(step, path.lexically_relative(folder_).string());
            },
            {.stepBytes = 4096});
        removed = files::removeLeftoverTemporariesUnder(folder_);
    }

    EXPECT_EQ(removed, 4u);
    for (const TidyingCase& planted : cases) {
        SCOPED_TRACE(planted.what);
        EXPECT_EQ(fs::exists(fs::symlink_status(folder_ / planted.name)), planted.stays);
        if (planted.stays && planted.kind == TidyingCase::Kind::ownFile) {
            EXPECT_TRUE(holdsExactly(folder_ / planted.name, plantedBytes(planted.name)));
        }
    }
    // What was cut in steps was a file only its leftover name held, and only that.
    std::set<std::string> cut;
    int cuts = 0;
    for (const auto& [step, path] : told) {
        if (step != file_step_probe::Step::leftoverCut) continue;
        cut.insert(path);
        ++cuts;
    }
    EXPECT_EQ(cut, (std::set<std::string>{".saved-drafts.json.tmp-999999999-1-0123456789abcdef",
                                          "images/.photo.jpg.tmp-999999999-6-0123456789abcdef"}));
    EXPECT_GE(cuts, 8) << "a step at a time";
}

// The tidying after each write meets the same: an aged leftover name of a
// kept damaged copy goes alone, and the copy keeps every byte.
TEST_F(FilesTest, TheTidyingAfterAWriteTakesAwayOnlyTheNameOfAFileAnotherNameHolds)
{
    const fs::path journal = folder_ / "saved-drafts.journal";
    const fs::path kept = folder_ / "saved-drafts.journal.damaged-20260101-120000";
    const fs::path leftoverName = folder_ / ".saved-drafts.journal.tmp-999999999-4-0123456789abcdef";
    const fs::path leftover = folder_ / ".saved-drafts.journal.tmp-999999999-5-0123456789abcdef";
    files::writeAtomically(kept, std::string_view("the damaged journal's bytes"));
    fs::create_hard_link(kept, leftoverName);
    files::writeAtomically(leftover, std::string_view("a copy cut short"));
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    fs::last_write_time(kept, old);
    fs::last_write_time(leftover, old);

    files::writeAtomically(journal, std::string_view("what read"));
    EXPECT_EQ(files::readTextFile(kept), "the damaged journal's bytes");
    EXPECT_FALSE(fs::exists(leftoverName));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"saved-drafts.journal", "saved-drafts.journal.damaged-20260101-120000"}));
}

// A replace that lets go of a large file in steps cuts it only once no name
// holds it: a second link the seller's backup made keeps every byte.
TEST_F(FilesTest, AReplaceLettingGoInStepsCutsNoFileAnotherNameHolds)
{
    const fs::path file = folder_ / "saved-drafts.json";
    const fs::path backup = folder_ / "saved-drafts.json.backup";
    const std::string before(20'000, 'b');
    const std::string after(30'000, 'a');
    const auto writeWhole = [&](const std::string& text) {
        files::writeAtomicallyInParts(
            file, [&](const files::PiecesWriter& write) { write(std::vector<std::string_view>{text}); },
            files::ReplacedFile::letGoInSteps);
    };
    std::vector<file_step_probe::Step> told;
    const file_step_probe::Watch watch([&](file_step_probe::Step step, const fs::path&) { told.push_back(step); },
                                       {.stepBytes = 4096});

    files::writeAtomically(file, std::string_view(before));
    fs::create_hard_link(file, backup);
    writeWhole(after);
    EXPECT_TRUE(holdsExactly(file, after));
    EXPECT_TRUE(holdsExactly(backup, before)) << "the backup's link keeps its file whole";
    EXPECT_EQ(std::count(told.begin(), told.end(), file_step_probe::Step::supersededCut), 0);

    // With no other name, the file replaced is let go a step at a time.
    told.clear();
    writeWhole(before);
    EXPECT_TRUE(holdsExactly(file, before));
    EXPECT_EQ(std::count(told.begin(), told.end(), file_step_probe::Step::supersededNamed), 1);
    EXPECT_GE(std::count(told.begin(), told.end(), file_step_probe::Step::supersededCut), 7);
    EXPECT_EQ(names(), (std::vector<std::string>{"saved-drafts.json", "saved-drafts.json.backup"}));
}

// A file cut back or appended to in place that has another name gets a file
// of its own first: what the other name holds stays as it was.
TEST_F(FilesTest, WritesInPlaceLeaveWhatAnotherNameOfTheFileHolds)
{
    const fs::path journal = folder_ / "saved-drafts.journal";
    const fs::path kept = folder_ / "saved-drafts.journal.damaged-20260101-120000";
    files::writeAtomically(journal, std::string_view("one\ntwo\ntorn"));
    fs::create_hard_link(journal, kept);

    files::truncateDurably(journal, 8);
    EXPECT_EQ(files::readTextFile(journal), "one\ntwo\n");
    EXPECT_EQ(files::readTextFile(kept), "one\ntwo\ntorn");

    fs::remove(kept);
    fs::create_hard_link(journal, kept);
    const std::vector<std::string_view> more = {"three\n"};
    EXPECT_EQ(files::appendDurably(journal, more), 14u);
    EXPECT_EQ(files::readTextFile(journal), "one\ntwo\nthree\n");
    EXPECT_EQ(files::readTextFile(kept), "one\ntwo\n");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"saved-drafts.journal", "saved-drafts.journal.damaged-20260101-120000"}));
}

// On a file system whose rename cannot refuse to replace, a move that may
// not replace links and then unlinks: it still never replaces, and leaves
// one name.
TEST_F(FilesTest, MovesThatMayNotReplaceHoldOnAFileSystemWhoseRenameCannotRefuse)
{
    int linked = 0;
    const file_step_probe::Watch watch(
        [&](file_step_probe::Step step, const fs::path&) {
            linked += step == file_step_probe::Step::movedLinkedBeforeUnlink;
        },
        {.renameCannotRefuseToReplace = true});
    const fs::path target = folder_ / "drafts.json";
    const Date at = *date::parseIso8601("2026-03-16T18:25:09Z"); // 14:25:09 in New York, where tests run
    files::writeAtomically(target, std::string_view("first"));
    EXPECT_EQ(files::setAsideDamagedFile(target, at), folder_ / "drafts.json.damaged-20260316-142509");
    files::writeAtomically(target, std::string_view("second"));
    EXPECT_EQ(files::setAsideDamagedFile(target, at), folder_ / "drafts.json.damaged-20260316-142509-2");
    files::writeAtomically(target, std::string_view("third"));
    EXPECT_EQ(files::keepDamagedCopy(target, at), folder_ / "drafts.json.damaged-20260316-142509-3");
    EXPECT_EQ(linked, 3);
    EXPECT_EQ(files::readTextFile(folder_ / "drafts.json.damaged-20260316-142509"), "first");
    EXPECT_EQ(files::readTextFile(folder_ / "drafts.json.damaged-20260316-142509-2"), "second");
    EXPECT_EQ(files::readTextFile(folder_ / "drafts.json.damaged-20260316-142509-3"), "third");
    EXPECT_EQ(names(), (std::vector<std::string>{"drafts.json", "drafts.json.damaged-20260316-142509",
                                                 "drafts.json.damaged-20260316-142509-2",
                                                 "drafts.json.damaged-20260316-142509-3"}));
}

TEST_F(FilesTest, DamagedFilesAreSetAsideBesideThemselvesWithoutReplacingEarlierCopies)
{
    const fs::path target = folder_ / "drafts.json";
    const Date at = *date::parseIso8601("2026-03-16T18:25:09Z"); // 14:25:09 in New York, where tests run

    std::vector<fs::path> setAside;
    for (const char* content : {"{broken", "{also broken", "{broken again"}) {
        files::writeAtomically(target, std::string_view(content));
        setAside.push_back(files::setAsideDamagedFile(target, at));
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(setAside[0], folder_ / "drafts.json.damaged-20260316-142509");
    EXPECT_EQ(setAside[1], folder_ / "drafts.json.damaged-20260316-142509-2");
    EXPECT_EQ(setAside[2], folder_ / "drafts.json.damaged-20260316-142509-3");
    EXPECT_EQ(files::readTextFile(setAside[0]), "{broken");
    EXPECT_EQ(files::readTextFile(setAside[2]), "{broken again");

    EXPECT_THROW(files::setAsideDamagedFile(folder_ / "missing.json", at), FileError);
}

TEST_F(FilesTest, ReplacedItemsAreSetAsideBesideThemselvesFoldersIncluded)
{
    const Date at = *date::parseIso8601("2026-03-16T18:25:09Z");
    fs::create_directories(folder_ / "images" / "inner");
    files::writeAtomically(folder_ / "images" / "inner" / "a.jpg", std::string_view("photo"));
    const fs::path first = files::setAsideReplacedItem(folder_ / "images", at);
    EXPECT_EQ(first, folder_ / "images.replaced-20260316-142509");
    EXPECT_EQ(files::readTextFile(first / "inner" / "a.jpg"), "photo");

    fs::create_directories(folder_ / "images");
    EXPECT_EQ(files::setAsideReplacedItem(folder_ / "images", at), folder_ / "images.replaced-20260316-142509-2");
    EXPECT_THROW(files::setAsideReplacedItem(folder_ / "missing", at), FileError);
}

TEST_F(FilesTest, AnIncomingItemIsKeptBesideTheOneWhosePlaceItMustNotTake)
{
    const Date at = *date::parseIso8601("2026-03-16T18:25:09Z");
    fs::create_directories(folder_ / "workspace" / "drafts");
    files::writeAtomically(folder_ / "workspace" / "drafts" / "saved-drafts.json", std::string_view("[workspace]"));
    for (const char* content : {"[older]", "[older again]"}) {
        files::writeAtomically(folder_ / "saved-drafts.json", std::string_view(content));
        files::setAsideIncomingItem(folder_ / "saved-drafts.json",
                                    folder_ / "workspace" / "drafts" / "saved-drafts.json", at);
    }
    const fs::path beside = folder_ / "workspace" / "drafts" / "saved-drafts.json.incoming-20260316-142509";
    EXPECT_EQ(files::readTextFile(beside), "[older]");
    EXPECT_EQ(files::readTextFile(beside.string() + "-2"), "[older again]");
    EXPECT_EQ(files::readTextFile(folder_ / "workspace" / "drafts" / "saved-drafts.json"), "[workspace]");
    EXPECT_FALSE(fs::exists(folder_ / "saved-drafts.json"));
    EXPECT_THROW(files::setAsideIncomingItem(folder_ / "missing", folder_ / "workspace", at), FileError);
}

TEST_F(FilesTest, SameContentsAndTheNoticeOfAnUnreadableFile)
{
    const std::string large(200'000, 'x');
    std::string differsAtTheEnd = large;
    differsAtTheEnd.back() = 'y';
    files::writeAtomically(folder_ / "a", std::string_view(large));
    files::writeAtomically(folder_ / "b", std::string_view(large));
    files::writeAtomically(folder_ / "c", std::string_view(differsAtTheEnd));
    files::writeAtomically(folder_ / "d", std::string_view("x"));
    EXPECT_TRUE(files::haveSameContents(folder_ / "a", folder_ / "b"));
    EXPECT_FALSE(files::haveSameContents(folder_ / "a", folder_ / "c"));
    EXPECT_FALSE(files::haveSameContents(folder_ / "a", folder_ / "d"));
    EXPECT_FALSE(files::haveSameContents(folder_ / "a", folder_ / "missing"));
    EXPECT_FALSE(files::haveSameContents(folder_, folder_)) << "a folder is no file";

    EXPECT_EQ(files::unreadableFileNotice(folder_ / "profile.json", folder_ / "profile.json.damaged-20260316-142509",
                                          "not valid JSON (at byte 0)"),
              "Could not read profile.json (not valid JSON (at byte 0)). It was kept as "
              "profile.json.damaged-20260316-142509.");
    EXPECT_EQ(files::unreadableFileNotice(folder_ / "profile.json", std::nullopt, "permission denied"),
              "Could not read profile.json (permission denied). It could not be moved aside and was left in place.");
}

TEST_F(FilesTest, OnlyRegularFilesInsideTheFolderPassTheOpenCheckLinksResolved)
{
    const fs::path logs = folder_ / "logs";
    fs::create_directories(logs / "nested");
    fs::create_directories(folder_ / "logs-old");
    files::writeAtomically(logs / "run.log", std::string_view("log"));
    files::writeAtomically(logs / "nested" / "deep.log", std::string_view("log"));
    files::writeAtomically(folder_ / "secret.txt", std::string_view("secret"));
    files::writeAtomically(folder_ / "logs-old" / "run.log", std::string_view("log"));
    fs::create_symlink(folder_ / "secret.txt", logs / "link-out.log");
    fs::create_symlink(logs / "run.log", folder_ / "link-in.log");
    fs::create_directory_symlink(logs, folder_ / "logs-link");

    struct Case {
        fs::path file;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases{
        {logs / "run.log", logs / "run.log"},
        {logs / "nested" / "deep.log", logs / "nested" / "deep.log"},
        {logs / "nested" / ".." / "run.log", logs / "run.log"},
        // A link lying outside that points in is judged by its target.
        {folder_ / "link-in.log", logs / "run.log"},
        {logs / "link-out.log", std::nullopt},
        {logs / ".." / "secret.txt", std::nullopt},
        {folder_ / "logs-old" / "run.log", std::nullopt},
        {logs / "missing.log", std::nullopt},
        {logs / "nested", std::nullopt},
        {logs, std::nullopt},
        {"/dev/null", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto resolved = files::regularFileInsideFolder(c.file, logs);
        ASSERT_EQ(resolved.has_value(), c.expected.has_value());
        if (resolved) {
            EXPECT_EQ(*resolved, fs::canonical(*c.expected));
        }
    }
    // The folder itself may be reached through a link.
    EXPECT_EQ(files::regularFileInsideFolder(logs / "run.log", folder_ / "logs-link"), fs::canonical(logs / "run.log"));
    EXPECT_FALSE(files::regularFileInsideFolder(logs / "run.log", folder_ / "missing-folder"));
}

TEST_F(FilesTest, DurableAppendsAddWholePiecesAFailedOneLeavesTheFileAsItWasAndACutIsDurable)
{
    const fs::path journal = folder_ / "saved-drafts.journal";
    const std::vector<std::string_view> first = {"one ", "", "two\n"};
    EXPECT_EQ(files::appendDurably(journal, first), 8u);
    const std::vector<std::string_view> second = {"three\n"};
    EXPECT_EQ(files::appendDurably(journal, second), 14u);
    EXPECT_EQ(files::readTextFile(journal), "one two\nthree\n");

    // The disk refuses the data part-way: what went half-way is cut off again.
    {
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 20;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::vector<std::string_view> tooLong = {"a change longer than the disk allows\n"};
        EXPECT_THROW(files::appendDurably(journal, tooLong), FileError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(files::readTextFile(journal), "one two\nthree\n");

    // Nothing but a regular file is appended to, and a missing folder is an error.
    fs::create_directories(folder_ / "folder.journal");
    EXPECT_THROW(files::appendDurably(folder_ / "folder.journal", second), FileError);
    EXPECT_THROW(files::appendDurably(folder_ / "missing" / "saved-drafts.journal", second), FileError);

    // Cut back to what a reader kept; never "cut" longer, nor anything but a regular file.
    files::truncateDurably(journal, 8);
    EXPECT_EQ(files::readTextFile(journal), "one two\n");
    EXPECT_THROW(files::truncateDurably(journal, 9), FileError);
    EXPECT_EQ(files::readTextFile(journal), "one two\n");
    EXPECT_THROW(files::truncateDurably(folder_ / "folder.journal", 0), FileError);

    files::removeDurably(journal);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_NO_THROW(files::removeDurably(journal)) << "nothing to remove is no error";
    EXPECT_THROW(files::removeDurably(folder_ / "folder.journal"), FileError);
}

TEST_F(FilesTest, ADamagedFileReplacedInPlaceKeepsACopyBesideItselfFirst)
{
    const fs::path journal = folder_ / "saved-drafts.journal";
    const Date at = *date::parseIso8601("2026-03-16T18:25:09Z"); // 14:25:09 in New York, where tests run
    files::writeAtomically(journal, std::string_view("whole change\ntorn chan"));

    const fs::path first = files::keepDamagedCopy(journal, at);
    EXPECT_EQ(first, folder_ / "saved-drafts.journal.damaged-20260316-142509");
    EXPECT_EQ(files::readTextFile(first), "whole change\ntorn chan");
    EXPECT_EQ(files::readTextFile(journal), "whole change\ntorn chan") << "the file itself stays for its caller";

    files::writeAtomically(journal, std::string_view("whole change\nanother torn"));
    const fs::path second = files::keepDamagedCopy(journal, at);
    EXPECT_EQ(second, folder_ / "saved-drafts.journal.damaged-20260316-142509-2");
    EXPECT_EQ(files::readTextFile(first), "whole change\ntorn chan") << "an earlier copy is never replaced";
    EXPECT_EQ(files::readTextFile(second), "whole change\nanother torn");

    EXPECT_THROW(files::keepDamagedCopy(folder_ / "missing.journal", at), FileError);
    EXPECT_EQ(names(), (std::vector<std::string>{"saved-drafts.journal", "saved-drafts.journal.damaged-20260316-142509",
                                                 "saved-drafts.journal.damaged-20260316-142509-2"}));
}

namespace {

struct RefusedWrite {
    const char* writer;
    std::function<void()> write;
};

/// What each refused write threw, "<writer>: <message>", or that it threw nothing.
std::vector<std::string> refusalsOf(const std::vector<RefusedWrite>& writes)
{
    std::vector<std::string> told;
    for (const RefusedWrite& refused : writes) {
        try {
            refused.write();
            told.push_back(std::string(refused.writer) + ": nothing thrown");
        } catch (const FileError& error) {
            told.push_back(std::string(refused.writer) + ": " + error.what() + " | " + error.systemReason());
        }
    }
    return told;
}

void expectEachEndsWithTheReason(const std::vector<std::string>& told, const std::string& reason)
{
    for (const std::string& message : told) {
        const std::string ending = ": " + reason + " | " + reason;
        EXPECT_TRUE(message.size() > ending.size() && message.ends_with(ending)) << message;
    }
}

/// A file of 256 KiB to copy, and the pieces of a write of twice that.
struct LargeWrite {
    std::string text = std::string(256 * 1024, 'x');
    std::vector<std::string_view> pieces = {text, text};
};

/// Every writer that makes or grows a file, each writing into `folder`,
/// whose "journal" exists already: `large` and the file at `source` are
/// larger than the room a full disk leaves.
std::vector<RefusedWrite> writesInto(const fs::path& folder, const LargeWrite& large, const fs::path& source)
{
    return {
        {"writeAtomically", [&] { files::writeAtomically(folder / "drafts.json", std::string_view(large.text)); }},
        {"writeAtomically bytes",
         [&] { files::writeAtomically(folder / "drafts.json", Bytes(large.text.begin(), large.text.end())); }},
        {"writePiecesAtomically", [&] { files::writePiecesAtomically(folder / "drafts.json", large.pieces); }},
        {"writeAtomicallyInParts",
         [&] {
             files::writeAtomicallyInParts(folder / "drafts.json",
                                           [&](const files::PiecesWriter& write) { write(large.pieces); });
         }},
        {"copyFileAtomically", [&, source] { files::copyFileAtomically(source, folder / "photo.jpg"); }},
        {"appendDurably", [&] { files::appendDurably(folder / "journal", large.pieces); }},
        {"keepDamagedCopy", [&] { files::keepDamagedCopy(folder / "journal", date::now()); }},
    };
}

} // namespace

// A full disk met by every writer that takes room on it: the message says
// what failed and the system's reason for it.
TEST_F(FilesTest, EveryWriterTellsTheSystemsReasonForAFullDisk)
{
    const LargeWrite large;
    const fs::path source = folder_ / "large-photo.jpg";
    files::writeAtomically(source, std::string_view(large.text));
    const fs::path full = folder_ / "full";
    fs::create_directories(full);
    const test_support::SmallDisk disk(full, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    files::writeAtomically(full / "journal", std::string(40 * 1024, 'j'));

    const std::vector<std::string> told = refusalsOf(writesInto(full, large, source));
    EXPECT_EQ(told.size(), 7u);
    expectEachEndsWithTheReason(told, "No space left on device");
    EXPECT_EQ(files::readTextFile(full / "journal"), std::string(40 * 1024, 'j'));
    // A journal the refused append would have begun is not left behind, empty
    // (the saved drafts' and the usage reports' journals both begin so).
    EXPECT_THROW(files::appendDurably(full / "new.journal", large.pieces), FileError);
    EXPECT_FALSE(fs::exists(full / "new.journal"));
}

// A folder the process may not write into, met by every writer. Root writes
// into any folder: the writes run on a thread of their own whose file-system
// user is nobody, which takes root's override away from that thread alone.
TEST_F(FilesTest, EveryWriterTellsTheSystemsReasonForAFolderItMayNotWriteInto)
{
    const LargeWrite large;
    const fs::path source = folder_ / "large-photo.jpg";
    files::writeAtomically(source, std::string_view(large.text));
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked / "folder");
    files::writeAtomically(locked / "journal", std::string_view("one change\n"));
    files::writeAtomically(locked / "drafts.json", std::string_view("[]"));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(locked / "journal", readOnly);
    fs::permissions(locked, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

    std::vector<std::string> told;
    std::thread asNobody([&] {
        ::setfsuid(65534);
        ::setfsgid(65534);
        const std::vector<std::string_view> one = {"x"};
        std::vector<RefusedWrite> writes = writesInto(locked, large, source);
        writes.insert(
            writes.end(),
            {
                {"appendDurably to a new file", [&] { files::appendDurably(locked / "new.journal", one); }},
                {"truncateDurably", [&] { files::truncateDurably(locked / "journal", 3); }},
                {"removeDurably", [&] { files::removeDurably(locked / "journal"); }},
                {"setAsideDamagedFile", [&] { files::setAsideDamagedFile(locked / "drafts.json", date::now()); }},
                {"setAsideReplacedItem", [&] { files::setAsideReplacedItem(locked / "folder", date::now()); }},
                {"setAsideIncomingItem",
                 [&] { files::setAsideIncomingItem(locked / "journal", locked / "drafts.json", date::now()); }},
            });
        told = refusalsOf(writes);
    });
    asNobody.join();
    EXPECT_EQ(told.size(), 13u);
    expectEachEndsWithTheReason(told, "Permission denied");
    EXPECT_EQ(files::readTextFile(locked / "journal"), "one change\n");
    EXPECT_EQ(files::readTextFile(locked / "drafts.json"), "[]");
}
