// One copy of the application per data folder, with real second processes:
// this test program again, on the child test below, makes the store on a
// folder the parent's store holds (and asks the parent's window forward, over
// the test session's bus), or holds one itself until it is killed. Where no
// lock can be taken, every copy is refused.

#include "QuendralMornex/StoreShared/DataFolderLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <grp.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Shell/DataFolderWindowActivation.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr const char* secondCopyFolderVariable = "QUENDRAL_SECOND_COPY_DATA_FOLDER";
constexpr const char* secondCopyHoldVariable = "QUENDRAL_SECOND_COPY_HOLDS";
constexpr const char* secondCopyHeedsFileModesVariable = "QUENDRAL_SECOND_COPY_HEEDS_FILE_MODES";
constexpr const char* secondCopyWithoutLocksVariable = "QUENDRAL_SECOND_COPY_WITHOUT_LOCKS";
constexpr const char* secondCopyAccountVariable = "QUENDRAL_SECOND_COPY_ACCOUNT";
constexpr const char* secondCopyLine = "SECOND-COPY ";

/// Makes this process run as the account `id` (user and group), as a copy
/// another person started on this computer does. Whether it does now.
bool runAsAccount(uid_t id)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0 && ::geteuid() == id;
}

/// Makes this thread heed files' modes and owners as a seller's own account
/// does, also when the tests run as root: without the capabilities that pass
/// over them. Whether it does now.
bool heedFileModes()
{
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[capability / 32].effective &= ~(1U << (capability % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

/// Has the kernel answer every file lock this thread (and each it starts)
/// asks for with ENOLCK, as a network folder whose lock service is not
/// running answers. Whether it does now.
bool answerLocksAsADriveWithoutThem()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{.len = static_cast<unsigned short>(std::size(filter)), .filter = filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The child. Skipped unless a test below starts it.
TEST(DataFolderSecondCopy, OpensTheStore)
{
    const char* folder = std::getenv(secondCopyFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the tests below";
    if (const char* account = std::getenv(secondCopyAccountVariable);
        account && !runAsAccount(static_cast<uid_t>(std::strtoul(account, nullptr, 10)))) {
        std::printf("%scannot run as another account\n", secondCopyLine);
        std::fflush(stdout);
        return;
    }
    // The store takes its lock on this thread.
    if (std::getenv(secondCopyHeedsFileModesVariable) && !heedFileModes()) {
        std::printf("%scannot heed file modes\n", secondCopyLine);
        std::fflush(stdout);
        return;
    }
    if (std::getenv(secondCopyWithoutLocksVariable) && !answerLocksAsADriveWithoutThem()) {
        std::printf("%scannot go without locks\n", secondCopyLine);
        std::fflush(stdout);
        return;
    }
    test_support::AppStoreFixture fixture;
    fixture.appFolder = folder;
    try {
        fixture.store();
    } catch (const DataFolderInUseError& inUse) {
        // As the application does: the holder's window is asked forward.
        const bool cameForward = DataFolderWindowActivation::askHolderToComeForward(fixture.appFolder);
        std::printf("%sin use: %s\n%scame forward: %d\n", secondCopyLine, inUse.what(), secondCopyLine,
                    cameForward ? 1 : 0);
        std::fflush(stdout);
        return;
    } catch (const DataFolderUnavailableError& unavailable) {
        std::printf("%srefused: %s\n", secondCopyLine, unavailable.what());
        std::fflush(stdout);
        return;
    }
    std::printf("%sopened\n", secondCopyLine);
    std::fflush(stdout);
    if (std::getenv(secondCopyHoldVariable)) std::this_thread::sleep_for(std::chrono::seconds(60));
}

/// The child, read as this process's events go on: the parent's window may be asked forward.
struct SecondCopy : test_support::ChildTestProcess {
    std::optional<std::string> nextLine()
    {
        return ChildTestProcess::nextLine(secondCopyLine, [] { QCoreApplication::processEvents(); });
    }
};

SecondCopy startSecondCopy(const fs::path& dataFolder, bool holds, bool heedsFileModes = false,
                           bool withoutLocks = false, std::optional<uid_t> account = std::nullopt)
{
    std::vector<std::string> environment{std::string(secondCopyFolderVariable) + "=" + dataFolder.string()};
    if (account) environment.push_back(std::string(secondCopyAccountVariable) + "=" + std::to_string(*account));
    if (holds) environment.push_back(std::string(secondCopyHoldVariable) + "=1");
    if (heedsFileModes) environment.push_back(std::string(secondCopyHeedsFileModesVariable) + "=1");
    if (withoutLocks) environment.push_back(std::string(secondCopyWithoutLocksVariable) + "=1");
    return {test_support::startChildTest("DataFolderSecondCopy.OpensTheStore", environment)};
}

/// Whether the temporary folder still holds a scratch folder of the process `pid`.
bool leavesScratchFolders(pid_t pid)
{
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        if (entry.path().filename().string().starts_with(test_support::scratchFolderPrefix(pid))) return true;
    }
    return false;
}

/// Every entry under `folder`, with its size, time and contents.
std::map<fs::path, std::string> folderState(const fs::path& folder)
{
    std::map<fs::path, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string seen = std::to_string(entry.last_write_time().time_since_epoch().count());
        if (entry.is_regular_file()) seen += " " + files::readTextFile(entry.path());
        state[entry.path()] = seen;
    }
    return state;
}

struct DataFolderLockTest : ::testing::Test, test_support::AppStoreFixture {
    DataFolderLockTest() { appFolder = dataFolder.path() / "data"; }
};

TEST_F(DataFolderLockTest, ASecondProcessOnTheSameFolderIsToldItIsInUseAndWritesNothing)
{
    store();
    int broughtForward = 0;
    const DataFolderWindowActivation activation(appFolder, [&broughtForward] { ++broughtForward; });
    const auto before = folderState(dataFolder.path());
    ASSERT_TRUE(fs::exists(DataFolderLock::lockFilePath(appFolder)));

    SecondCopy copy = startSecondCopy(appFolder, false);
    ASSERT_NE(copy.pid, 0);
    EXPECT_EQ(copy.nextLine(), "in use: " + std::string(DataFolderInUseError().what()));
    // Without a session bus (outside the test session) the window is only told of.
    EXPECT_EQ(activation.isOffered(), QDBusConnection::sessionBus().isConnected());
    if (activation.isOffered()) {
        EXPECT_EQ(copy.nextLine(), "came forward: 1");
        EXPECT_EQ(broughtForward, 1) << "this window was asked forward";
    }
    EXPECT_EQ(copy.wait(), 0) << "it ends by itself";
    EXPECT_EQ(folderState(dataFolder.path()), before) << "nothing read was written, nothing new made";

    // A second store of this process shares the lock, as the tests' stores do.
    EXPECT_NO_THROW({ const AppStore second(environment()); });
}

TEST_F(DataFolderLockTest, ALockLeftByAKilledProcessIsTakenOver)
{
    SecondCopy holder = startSecondCopy(appFolder, true);
    ASSERT_NE(holder.pid, 0);
    ASSERT_EQ(holder.nextLine(), "opened");
    EXPECT_THROW(store(), DataFolderInUseError) << "this process is the second copy now";
    ::kill(holder.pid, SIGKILL);
    EXPECT_EQ(holder.wait(), -1);
    ASSERT_TRUE(fs::exists(DataFolderLock::lockFilePath(appFolder))) << "a kill leaves the lock file behind";
    EXPECT_NO_THROW(store());
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(DataFolderLockTest, ALockFileNoProcessHoldsIsTakenOverWhateverItHolds)
{
    const fs::path lockFile = DataFolderLock::lockFilePath(appFolder);
    const fs::path elsewhere = dataFolder.path() / "elsewhere";
    char hostName[256] = {};
    ::gethostname(hostName, sizeof hostName - 1);
    struct Case {
        const char* name;
        std::function<void()> lay;
        /// The copy runs as a seller's account does, which file modes keep out.
        bool heedsFileModes = false;
    };
    const std::vector<Case> cases = {
        {"an empty file", [&] { files::writeAtomically(lockFile, ""); }},
        {"garbage", [&] { files::writeAtomically(lockFile, "\x01\xff\xfe not a lock\n\n\n\n"); }},
        {"a folder with a file in it",
         [&] {
             fs::create_directories(lockFile / "inside");
             files::writeAtomically(lockFile / "inside/note.txt", "someone's note");
         }},
        {"an empty folder", [&] { fs::create_directories(lockFile); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0); }},
        {"a dangling link", [&] { fs::create_symlink(elsewhere / "target", lockFile); }},
        {"a link to a file elsewhere",
         [&] {
             files::writeAtomically(elsewhere / "target", "not the lock's");
             fs::create_symlink(elsewhere / "target", lockFile);
         }},
        {"an unreadable file",
         [&] {
             files::writeAtomically(lockFile, "12345\nQuendralMornex\n" + std::string(hostName) + "\n");
             fs::permissions(lockFile, fs::perms::none);
         },
         true},
        {"the lock of a copy on another computer",
         [&] { files::writeAtomically(lockFile, "4242\nQuendralMornex\nanother-computer.example\n"); }},
        // After a restart the pid of the copy that held it names another process.
        {"the pid of a living process that holds nothing",
         [&] {
             files::writeAtomically(lockFile, std::to_string(::getpid()) + "\n" +
                                                  QCoreApplication::applicationName().toStdString() + "\n" + hostName +
                                                  "\n");
         }},
    };
    // What took the lock's place aside.
    const auto keptBeside = [&] {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dataFolder.path())) {
            if (entry.path().filename().string().starts_with(lockFile.filename().string() + ".replaced-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(lockFile);
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        for (const fs::path& kept : keptBeside()) fs::remove_all(kept);
        c.lay();

        SecondCopy copy = startSecondCopy(appFolder, true, c.heedsFileModes);
        ASSERT_NE(copy.pid, 0);
        const std::optional<std::string> line = copy.nextLine();
        if (line == "cannot heed file modes") {
            copy.wait();
            std::printf("[ SKIPPED ROW ] %s: running as root, a copy could not be made to heed file modes\n", c.name);
            continue;
        }
        EXPECT_EQ(line, "opened") << "no copy runs, so the copy starts";
        EXPECT_THROW({ const AppStore second(environment()); }, DataFolderInUseError)
            << "the copy that took it over keeps the next one out";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile))) << "a lock file of its own took the place";
        EXPECT_EQ(fs::exists(elsewhere / "target"), std::string_view(c.name) == "a link to a file elsewhere");
        if (fs::exists(elsewhere / "target")) {
            EXPECT_EQ(files::readTextFile(elsewhere / "target"), "not the lock's") << "a link is never followed";
        }
        const std::vector<fs::path> kept = keptBeside();
        if (std::string_view(c.name) == "a folder with a file in it") {
            EXPECT_EQ(kept.size(), 1U) << "what was in the folder is kept";
            if (kept.size() == 1) {
                EXPECT_EQ(files::readTextFile(kept.front() / "inside/note.txt"), "someone's note");
            }
        } else {
            EXPECT_EQ(kept, std::vector<fs::path>{}) << "nothing else is worth keeping";
        }

        ::kill(copy.pid, SIGKILL);
        EXPECT_EQ(copy.wait(), -1);
        EXPECT_NO_THROW({ const AppStore after(environment()); }) << "a killed copy's lock is taken over";
        EXPECT_FALSE(fs::exists(fs::symlink_status(lockFile))) << "a copy that ends removes its lock file";
    }

    // A copy that runs still keeps every other out, whatever its lock file came from.
    SecondCopy holder = startSecondCopy(appFolder, true);
    ASSERT_EQ(holder.nextLine(), "opened");
    SecondCopy refused = startSecondCopy(appFolder, false);
    EXPECT_EQ(refused.nextLine(), "in use: " + std::string(DataFolderInUseError().what()));
    EXPECT_EQ(refused.wait(), 0);
    EXPECT_THROW({ const AppStore second(environment()); }, DataFolderInUseError);
    ::kill(holder.pid, SIGKILL);
    EXPECT_EQ(holder.wait(), -1);
}

TEST_F(DataFolderLockTest, WhereNoLockCanBeTakenEveryCopyIsRefusedAndNothingIsSwept)
{
    struct Case {
        const char* name;
        /// Lays out the folder above the data folder; false where this run cannot.
        std::function<bool(const fs::path& above)> lay;
        /// Each copy runs as a seller's own account does, which file modes keep out.
        bool heedsFileModes = false;
        bool withoutLocks = false;
        /// What the sentence the copies are refused with says of why.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a drive without locks", [](const fs::path&) { return true; }, false, true, "does not lock files"},
        {"a read-only folder above",
         [](const fs::path& above) {
             fs::permissions(above, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             return true;
         },
         true, false, "is read-only"},
        // As in /tmp: a sticky folder everyone may write to, another account's
        // lock file in the lock's place. Only root can lay out files of other
        // accounts; the copies then run as an account without root's powers.
        {"another account's lock file in a sticky folder",
         [](const fs::path& above) {
             if (::geteuid() != 0) return false;
             const fs::path lockFile = DataFolderLock::lockFilePath(above / "data");
             files::writeAtomically(lockFile, "4242\nQuendralMornex\nthis-computer\n");
             fs::permissions(lockFile, fs::perms::owner_read | fs::perms::owner_write);
             fs::permissions(above, fs::perms::all | fs::perms::sticky_bit);
             return ::chown(lockFile.c_str(), 65533, 65533) == 0 && ::chown(above.c_str(), 65534, 65534) == 0;
         },
         true, false, "belongs to another account of this computer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path above = dataFolder.path() / c.name;
        const fs::path data = above / "data";
        fs::create_directories(data / "images");
        // What a launch would sweep, delete or empty.
        files::writeAtomically(data / "profile.json", "{}");
        files::writeAtomically(data / "state.json", "{}");
        files::writeAtomically(data / "images/photo.jpg", "a photo");
        files::writeAtomically(data / ".saved-drafts.json.tmp-999999999-0-0123456789abcdef", "a temporary");
        const auto before = folderState(data);
        if (!c.lay(above)) {
            std::printf("[ SKIPPED ROW ] %s: only root can lay out another account's files\n", c.name);
            continue;
        }

        // Two copies at once: neither goes on unlocked.
        SecondCopy first = startSecondCopy(data, true, c.heedsFileModes, c.withoutLocks);
        SecondCopy second = startSecondCopy(data, true, c.heedsFileModes, c.withoutLocks);
        ASSERT_NE(first.pid, 0);
        ASSERT_NE(second.pid, 0);
        for (SecondCopy* copy : {&first, &second}) {
            const std::optional<std::string> line = copy->nextLine();
            if (line == "cannot heed file modes" || line == "cannot go without locks") {
                std::printf("[ SKIPPED ROW ] %s: %s\n", c.name, line->c_str());
            } else {
                ASSERT_TRUE(line) << "the copy ended without a word";
                EXPECT_TRUE(
                    line->starts_with("refused: Quendral Mornex cannot use its data in \"" + data.string() + "\": "))
                    << *line;
                EXPECT_NE(line->find(c.why), std::string::npos) << *line;
                EXPECT_TRUE(line->ends_with("This window closes without changing anything.")) << *line;
            }
            if (line == "opened") ::kill(copy->pid, SIGKILL);
            copy->wait();
        }
        EXPECT_EQ(folderState(data), before) << "nothing was read, swept or written";
        fs::permissions(above, fs::perms::owner_all);
    }
}

// Two people on one computer, each with a copy of the application on one
// data folder (one beside /tmp, sticky, one in a folder both may write to):
// the second person's copy cannot open the first one's lock file, and is
// refused without removing it, while the first copy keeps working.
TEST_F(DataFolderLockTest, AnotherAccountsCopyThatStillRunsKeepsItsLockWhateverTheFolderAllows)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can start copies under two other accounts";
    constexpr uid_t firstAccount = 65533;
    constexpr uid_t secondAccount = 65534;
    struct Row {
        const char* name;
        fs::perms above;
    };
    const std::vector<Row> rows = {
        {"a sticky folder everyone may write to", fs::perms::all | fs::perms::sticky_bit},
        {"a folder everyone may write to, not sticky", fs::perms::all},
    };
    fs::permissions(dataFolder.path(), fs::perms::all);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path above = dataFolder.path() / row.name;
        const fs::path data = above / "data";
        fs::create_directories(above);
        fs::permissions(above, row.above);
        const fs::path lockFile = DataFolderLock::lockFilePath(data);

        SecondCopy first = startSecondCopy(data, true, false, false, firstAccount);
        ASSERT_NE(first.pid, 0);
        ASSERT_EQ(first.nextLine(), "opened");
        struct stat held {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &held), 0);
        EXPECT_EQ(held.st_uid, firstAccount);

        SecondCopy second = startSecondCopy(data, true, false, false, secondAccount);
        ASSERT_NE(second.pid, 0);
        const std::optional<std::string> line = second.nextLine();
        ASSERT_TRUE(line) << "the copy ended without a word";
        EXPECT_TRUE(line->starts_with("refused: Quendral Mornex cannot use its data in \"" + data.string() + "\": "))
            << *line;
        EXPECT_NE(line->find("belongs to another account of this computer"), std::string::npos) << *line;
        if (line == "opened") ::kill(second.pid, SIGKILL);
        second.wait();

        struct stat after {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &after), 0) << "the running copy's lock file is still there";
        EXPECT_EQ(after.st_ino, held.st_ino) << "and is the one it holds";
        EXPECT_EQ(after.st_uid, firstAccount);
        EXPECT_EQ(::kill(first.pid, 0), 0) << "the first copy still runs";
        ::kill(first.pid, SIGKILL);
        EXPECT_EQ(first.wait(), -1);
        for (const pid_t copy : {first.pid, second.pid}) {
            EXPECT_FALSE(leavesScratchFolders(copy)) << "a killed copy leaves nothing in the temporary folder";
        }
    }
}

// A killed copy of another account's run left its folder where a copy with
// its process id makes its own: the new copy goes on beside it.
TEST_F(DataFolderLockTest, AFolderAKilledCopyOfAnotherAccountLeftStopsNoLaterCopy)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can lay out another account's files";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path leftover = fs::temp_directory_path() / (test_support::scratchFolderPrefix(::getpid()) +
                                                           test->test_suite_name() + "-" + test->name());
    fs::create_directories(leftover / "data");
    files::writeAtomically(leftover / "data/profile.json", "{}");
    ASSERT_EQ(::chown((leftover / "data/profile.json").c_str(), 65533, 65533), 0);
    ASSERT_EQ(::chown((leftover / "data").c_str(), 65533, 65533), 0);
    ASSERT_EQ(::chown(leftover.c_str(), 65533, 65533), 0);

    // As the copy of this id under a seller's own account would.
    bool heeds = false;
    std::optional<fs::path> made;
    std::string refused;
    std::thread copy([&] {
        heeds = heedFileModes();
        if (!heeds) return;
        try {
            made = test_support::ScratchFolder().path();
        } catch (const std::exception& error) {
            refused = error.what();
        }
    });
    copy.join();
    if (!heeds) GTEST_SKIP() << "cannot heed file modes";
    EXPECT_EQ(refused, "");
    ASSERT_TRUE(made);
    EXPECT_NE(*made, leftover);
    EXPECT_FALSE(fs::exists(*made)) << "and removes its own at its end";
    EXPECT_TRUE(fs::exists(leftover / "data/profile.json")) << "what is not its own, it leaves";
    fs::remove_all(leftover);
}

} // namespace
} // namespace quendral
