/*
 * Checks how the store names and opens the log of one eBay listing run, and how a line writer
 * stamps the text that goes into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct AppStoreActiveListingLogTest : ::testing::Test, test_support::AppStoreFixture {};

TEST_F(AppStoreActiveListingLogTest, TheLogLiesInLogsUnderTheListingsLettersAndDigitsOnly)
{
    // 2027-01-15 08:00 UTC is 03:00 in New York, where the tests run.
    const Date startedAt = *date::parseIso8601("2027-01-15T08:00:00Z");
    const auto log = store().makeEbayActiveListingLogger(startedAt, EbayEnvironment::production, "../Item/42",
                                                         "update");
    ASSERT_TRUE(log);
    // The id "../Item/42" loses its dots and slashes and is lowercased to item42, so it adds no
    // folder of its own to the path.
    EXPECT_EQ(log->filePath(), appFolder / "logs" / "ebay-active-listing-update-production-item42-20270115-030000.log");
    const auto write = ActiveListingLogFiles::lineWriter(log, [startedAt] { return startedAt; });
    write("Error: eBay said\nno");
    log->close();
    EXPECT_EQ(files::readTextFile(log->filePath()), "[2027-01-15T08:00:00Z] Error: eBay said no\n");

    // With the logs folder gone the store hands back an empty logger, so a caller has to test it
    // before use.
    std::filesystem::remove_all(appFolder / "logs");
    EXPECT_FALSE(store().makeEbayActiveListingLogger(startedAt, EbayEnvironment::production, "42", "update"));
}

} // namespace
} // namespace quendral
