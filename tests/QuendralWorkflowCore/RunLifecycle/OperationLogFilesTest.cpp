#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

Date operationLogAt(const char* iso) { return *date::parseIso8601(iso); }

TEST(OperationLogFilesTest, TheNameHoldsTheLocalStartTimeAndTheLinesAUtcStamp)
{
    // The tests run in New York: 08:00 UTC is 03:00 there.
    const Date startedAt = operationLogAt("2027-01-15T08:00:00Z");
    EXPECT_EQ(OperationLogFiles::fileName("ebay-account-refresh-", EbayEnvironment::production, startedAt),
              "ebay-account-refresh-production-20270115-030000.log");
    EXPECT_EQ(OperationLogFiles::fileName("ebay-listings-sync-", EbayEnvironment::sandbox, startedAt),
              "ebay-listings-sync-sandbox-20270115-030000.log");

    struct Case {
        std::string message, line;
    };
    const Case cases[] = {
        {" text \n", "[2027-01-15T08:00:00Z] text"},
        {"two\nlines", "[2027-01-15T08:00:00Z] two\nlines"},
        {" \n\t ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OperationLogFiles::stampedLine(c.message, startedAt), c.line) << c.message;
}

TEST(OperationLogFilesTest, TwoOperationsOfOneSecondShareTheFileAndAMissingFolderMeansNoLog)
{
    test_support::ScratchFolder folder;
    const Date at = operationLogAt("2027-01-15T08:00:00Z");
    const std::string name = OperationLogFiles::fileName("ebay-listings-sync-", EbayEnvironment::production, at);
    for (const char* message : {"first", "second"}) {
        const auto log = OperationLogFiles::open(folder.path(), name);
        ASSERT_TRUE(log);
        const auto write = OperationLogFiles::lineWriter(log, [at] { return at; });
        write("   ");
        write(message);
        log->close();
    }
    EXPECT_EQ(files::readTextFile(folder.path() / name),
              "[2027-01-15T08:00:00Z] first\n[2027-01-15T08:00:00Z] second\n");

    EXPECT_FALSE(OperationLogFiles::open(folder.path() / "missing", name));
    OperationLogFiles::lineWriter(nullptr, [at] { return at; })("dropped");
}

} // namespace
} // namespace quendral
