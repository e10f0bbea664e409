/*
 * Checks the names and the line format of log files for work on a single active listing. The file
 * name is built from action, environment, listing ID and start time, and must stay one plain path
 * part whatever the ID holds. Messages become single stamped lines before they reach the log.
 */
#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

// The text must be valid ISO 8601, since the parsed optional is dereferenced without a check.
Date activeListingLogAt(const char* iso) { return *date::parseIso8601(iso); }

TEST(ActiveListingLogFilesTest, TheListingPartKeepsOnlyLettersAndDigitsSoNoIdChangesThePath)
{
    // The tests run in New York: 08:00 UTC is 03:00 there.
    const Date startedAt = activeListingLogAt("2027-01-15T08:00:00Z");
    struct Case {
        std::string action;
        EbayEnvironment environment;
        std::string listingID, name;
    };
    // The ID is lowercased, stripped to ASCII letters and digits and cut to 12 characters, so
    // 1105544593812 loses its last digit. If nothing remains, unknown takes its place. The action
    // is trimmed and lowercased but keeps its hyphen.
    const Case cases[] = {
        {"update", EbayEnvironment::production, "1105544593812",
         "ebay-active-listing-update-production-110554459381-20270115-030000.log"},
        {" Fill-Specifics\n", EbayEnvironment::sandbox, " AbC-12 ",
         "ebay-active-listing-fill-specifics-sandbox-abc12-20270115-030000.log"},
        {"update", EbayEnvironment::production, "../../etc/passwd",
         "ebay-active-listing-update-production-etcpasswd-20270115-030000.log"},
        {"update", EbayEnvironment::production, "a/b\\c.d e:f?g*h|i<j>k\"l",
         "ebay-active-listing-update-production-abcdefghijkl-20270115-030000.log"},
        {"update", EbayEnvironment::production, "   ",
         "ebay-active-listing-update-production-unknown-20270115-030000.log"},
        {"update", EbayEnvironment::production, "/../..",
         "ebay-active-listing-update-production-unknown-20270115-030000.log"},
        {"update", EbayEnvironment::production, "Ünïcödé",
         "ebay-active-listing-update-production-ncd-20270115-030000.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActiveListingLogFiles::fileName(c.action, c.environment, c.listingID, startedAt), c.name)
            << c.listingID;
    }
}

TEST(ActiveListingLogFilesTest, AMessageIsAlwaysOneLine)
{
    test_support::ScratchFolder folder;
    const Date at = activeListingLogAt("2027-01-15T08:00:00Z");
    struct Case {
        std::string message, line;
    };
    // Line breaks inside a message turn into spaces and outer blanks go. A blank message gives an
    // empty string without a stamp. Stamps stay in UTC, unlike the times in file names.
    const Case cases[] = {
        {" text \n", "[2027-01-15T08:00:00Z] text"},
        {"two\nlines", "[2027-01-15T08:00:00Z] two lines"},
        {"\nEnd\n\n", "[2027-01-15T08:00:00Z] End"},
        {" \n\t ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ActiveListingLogFiles::stampedLine(c.message, at), c.line) << c.message;

    const auto log = OperationLogFiles::open(folder.path(), "a.log");
    ASSERT_TRUE(log);
    const auto write = ActiveListingLogFiles::lineWriter(log, [at] { return at; });
    // A blank message writes nothing, so the text read back below holds just the second one.
    write("\n");
    write("Error: first\nsecond");
    log->close();
    EXPECT_EQ(files::readTextFile(folder.path() / "a.log"), "[2027-01-15T08:00:00Z] Error: first second\n");
    // A null log gives a writer that can still be called and drops its text.
    ActiveListingLogFiles::lineWriter(nullptr, [at] { return at; })("dropped");
}

} // namespace
} // namespace quendral
