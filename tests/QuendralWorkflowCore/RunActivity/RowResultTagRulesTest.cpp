/*
 * Checks how the stored result of one row is put into words: a one-line title of at most 72
 * characters and a longer tooltip. Failed rows come from failedRow, so those cases vary just the
 * raw response and the style. The successful row is built by hand and changed halfway to reach the
 * other wordings.
 */
#include "QuendralWorkflowCore/RunActivity/RowResultTagRules.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

using namespace RowResultTag;

RowRunResult failedRow(std::string rawResponse)
{
    RowRunResult result;
    result.status = RowRunStatus::failed;
    result.identifiedItem = "Failed";
    result.runTypeName = "general item identification";
    // This is 11 December 2026 in UTC, far enough from New Year that the year reads 2026 in any
    // time zone.
    result.runAt = date::fromUnixSeconds(1'797'000'000);
    result.rawResponse = std::move(rawResponse);
    return result;
}

TEST(RowResultTagRulesTest, AFailedRowIsSummedUpOnOneLineOfAtMost72Characters)
{
    const std::string seventyTwo = std::string(70, 'a') + " b";
    const std::string seventyThree = std::string(70, 'a') + " bc";
    struct Case {
        std::string raw;
        RunPresetWorkflowStyle style;
        std::string summary;
    };
    // Blank text or a bare FAILED falls back to the style's own wording. Otherwise the first line
    // counts, with its inner blanks shrunk to one space. Text that is too long keeps 71 characters
    // and leaves the last place to the ellipsis.
    const std::vector<Case> cases{
        {"", RunPresetWorkflowStyle::draftBuilder, "Draft build failed"},
        {"  \n ", RunPresetWorkflowStyle::fastID, "Fast ID failed"},
        {"\n  FAILED \n", RunPresetWorkflowStyle::draftBuilder, "Draft build failed"},
        {"  Provider   timed\tout  \nsecond line", RunPresetWorkflowStyle::draftBuilder, "Provider timed out"},
        {seventyTwo, RunPresetWorkflowStyle::draftBuilder, seventyTwo},
        // 71 characters end in a space, which goes before the ellipsis.
        {seventyThree, RunPresetWorkflowStyle::draftBuilder, std::string(70, 'a') + "\u2026"},
        {std::string(80, 'x'), RunPresetWorkflowStyle::fastID, std::string(71, 'x') + "\u2026"},

    };
    for (const auto& c : cases) {
        const RowRunResult result = failedRow(c.raw);
        EXPECT_EQ(failureSummary(result, c.style), c.summary) << c.raw;
        EXPECT_EQ(title(result, c.style), c.summary);
    }
    // Each flag is one visible character made of two code points, so this is 72 characters but 74
    // code points and 86 bytes. Counting either of the latter would cut it.
    const std::string flags = std::string(70, 'f') + "\U0001F1FA\U0001F1F8\U0001F1E9\U0001F1EA";
    EXPECT_EQ(failureSummary(failedRow(flags), RunPresetWorkflowStyle::draftBuilder), flags);
    // Two more letters make 74, so the cut keeps 70 letters, one whole flag and the ellipsis,
    // which is 72 again.
    EXPECT_EQ(text::graphemeCount(failureSummary(failedRow(flags + "zz"), RunPresetWorkflowStyle::draftBuilder)), 72u);
}

TEST(RowResultTagRulesTest, AFailedRowsTooltipIsItsHeaderAndItsError)
{
    const auto lines = tooltipLines(failedRow("Quota exceeded\nretry later"), RunPresetWorkflowStyle::draftBuilder);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Last draft build: ", 0), 0u);
    EXPECT_NE(lines[0].find("2026"), std::string::npos);
    // An older run type name is shown by today's name.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 18), " via Draft Builder");
    EXPECT_EQ(lines[1], "Error: Quota exceeded");
    const auto alone = tooltipLines(failedRow("failed"), RunPresetWorkflowStyle::fastID);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].rfind("Last Fast ID run: ", 0), 0u);
}

TEST(RowResultTagRulesTest, ASuccessfulRowsTooltipReportsEveryFinding)
{
    RowRunResult result;
    result.status = RowRunStatus::success;
    result.runTypeName = "Fast ID";
    result.identifiedItem = "   ";
    result.ebayCategoryPath = "Toys > LEGO Sets";
    result.ebayCategoryRecommendedFields = "Theme";
    result.ebayListingCount = 12345;
    result.ebayAnalyzedListingCount = 0;
    result.ebayMedianPrice = "";
    result.ebayResolvedEPID = "EPID-9";
    result.ebayMatchedItemID = "v1|1|0";
    EXPECT_EQ(title(result, RunPresetWorkflowStyle::draftBuilder), "Draft ready");
    EXPECT_EQ(title(result, RunPresetWorkflowStyle::fastID), "Identified");

    auto lines = tooltipLines(result, RunPresetWorkflowStyle::fastID);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[1], "Detected UPC: -");
    // With a category known but no required fields stored, the line says Unavailable. Once the
    // category path is emptied below, it shows a dash.
    EXPECT_EQ(lines[9], "Required eBay Fields: Unavailable");
    EXPECT_EQ(lines[10], "Recommended eBay Fields: Theme");
    EXPECT_EQ(lines[12], "US Buy It Now Listings: 12,345");
    // A stored zero is a real count and is printed, while a missing count shows as a dash.
    EXPECT_EQ(lines[13], "Priced Listings Used: 0");
    EXPECT_EQ(lines[14], "Median Active Price: -");
    // The EPID wins over the matched item ID, which is used when the EPID is empty, as in the
    // second half.
    EXPECT_EQ(lines[20], "eBay Product ID: EPID-9");
    EXPECT_EQ(lines[21], "Product ID Source: epid");
    EXPECT_EQ(lines[22], "EPID Listings Used: -");
    // No errors: the item follows the decision trace, its label alone when blank text is stored.
    EXPECT_EQ(lines[25], "Decision Trace: -");
    EXPECT_EQ(lines[26], "Item:    ");

    result.ebayCategoryPath = "";
    result.ebayResolvedEPID = "";
    result.ebayCategorySelectionError = "No category matched.";
    result.ebayMarketLookupError = "Browse timed out.";
    lines = tooltipLines(result, RunPresetWorkflowStyle::draftBuilder);
    // The two errors add one line each between the decision trace and the item, so 27 becomes 29
    // and the item moves from index 26 to 28.
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(lines[9], "Required eBay Fields: -");
    EXPECT_EQ(lines[20], "eBay Product ID: v1|1|0");
    EXPECT_EQ(lines[21], "Product ID Source: listing_match");
    EXPECT_EQ(lines[26], "Category Selection: No category matched.");
    EXPECT_EQ(lines[27], "eBay Lookup: Browse timed out.");
    EXPECT_EQ(tooltipText(result, RunPresetWorkflowStyle::draftBuilder).back(), ' ');
    EXPECT_EQ(resolvedProductIDText(RowRunResult{}), "-");
}

} // namespace
} // namespace quendral
