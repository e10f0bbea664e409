// The journeys' closing check must see what the application logs, or a
// secret in a log line would pass unnoticed.

#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "QuendralMornex/Journeys/JourneyHarness.h"

namespace quendral {
namespace {

struct JourneyHarnessTest : ::testing::Test, test_support::JourneyHarness {
    JourneyHarnessTest() : JourneyHarness(0) { std::filesystem::create_directories(appDirectoryURL); }
};

TEST_F(JourneyHarnessTest, ASecretInALogLineFailsTheCleanCheck)
{
    expectDataFolderClean({"sk-logged-key"});
    qWarning("request sent with key %s", "sk-logged-key");
    EXPECT_NONFATAL_FAILURE(expectDataFolderClean({"sk-logged-key"}), "a log line holds a secret");
}

} // namespace
} // namespace quendral
