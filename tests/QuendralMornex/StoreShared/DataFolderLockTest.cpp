// One copy of the application per data folder, with real second processes:
// this test program again, on the child test below, makes the store on a
// folder the parent's store holds (and asks the parent's window forward, over
// the test session's bus), or holds one itself until it is killed.

#include "QuendralMornex/StoreShared/DataFolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Shell/DataFolderWindowActivation.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"


namespace quendral {
namespace {

namespace fs = std::filesystem;

constexpr const char* secondCopyFolderVariable = "QUENDRAL_SECOND_COPY_DATA_FOLDER";
constexpr const char* secondCopyHoldVariable = "QUENDRAL_SECOND_COPY_HOLDS";
constexpr const char* secondCopyLine = "SECOND-COPY ";

// The child. Skipped unless a test below starts it.
TEST(DataFolderSecondCopy, OpensTheStore)
{
    const char* folder = std::getenv(secondCopyFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the tests below";
    test_support::AppStoreFixture fixture;
    fixture.appDirectoryURL = folder;
    try {
        fixture.store();
    } catch (const DataFolderInUseError& inUse) {
        // As the application does: the holder's window is asked forward.
        const bool cameForward = DataFolderWindowActivation::askHolderToComeForward(fixture.appDirectoryURL);
        std::printf("%sin use: %s\n%scame forward: %d\n", secondCopyLine, inUse.what(), secondCopyLine,
                    cameForward ? 1 : 0);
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

SecondCopy startSecondCopy(const fs::path& dataFolder, bool holds)
{
    std::vector<std::string> environment{std::string(secondCopyFolderVariable) + "=" + dataFolder.string()};
    if (holds) environment.push_back(std::string(secondCopyHoldVariable) + "=1");
    return {test_support::startChildTest("DataFolderSecondCopy.OpensTheStore", environment)};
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
    DataFolderLockTest() { appDirectoryURL = dataFolder.path() / "data"; }
};

TEST_F(DataFolderLockTest, ASecondProcessOnTheSameFolderIsToldItIsInUseAndWritesNothing)
{
    store();
    int broughtForward = 0;
    const DataFolderWindowActivation activation(appDirectoryURL, [&broughtForward] { ++broughtForward; });
    const auto before = folderState(dataFolder.path());
    ASSERT_TRUE(fs::exists(DataFolderLock::lockFileURL(appDirectoryURL)));

    SecondCopy copy = startSecondCopy(appDirectoryURL, false);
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
    SecondCopy holder = startSecondCopy(appDirectoryURL, true);
    ASSERT_NE(holder.pid, 0);
    ASSERT_EQ(holder.nextLine(), "opened");
    EXPECT_THROW(store(), DataFolderInUseError) << "this process is the second copy now";
    ::kill(holder.pid, SIGKILL);
    EXPECT_EQ(holder.wait(), -1);
    ASSERT_TRUE(fs::exists(DataFolderLock::lockFileURL(appDirectoryURL))) << "a kill leaves the lock file behind";
    EXPECT_NO_THROW(store());
    EXPECT_FALSE(store().lastErrorMessage());
}

} // namespace
} // namespace quendral
