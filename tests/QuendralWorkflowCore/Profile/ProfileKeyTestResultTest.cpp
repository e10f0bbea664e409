#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace KeyTestResults;

SellerWorkspaceSummary workspace(std::string userID, std::string username)
{
    SellerWorkspaceSummary summary;
    summary.workspaceID = SellerWorkspaceID(EbayEnvironment::production, userID);
    summary.username = std::move(username);
    return summary;
}

TEST(ProfileKeyTestResultTest, EveryResultIsANewPresentation)
{
    const auto first = fromOutcome(ProfileKeyTestOutcome::success());
    const auto second = fromOutcome(ProfileKeyTestOutcome::success());
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second) << "equal content, still a new sheet";
    EXPECT_EQ(first.failureTitle, "Test Failed");
    EXPECT_FALSE(first.updatePermissionsEnvironment);
}

TEST(ProfileKeyTestResultTest, LayoutByOutcome)
{
    struct Row {
        KeyTestResult result;
        Presentation expected;
    };
    KeyTestResult blankSuccess = fromOutcome({true, " \n "});
    KeyTestResult taxonomy = taxonomyRefreshSucceeded("SUCCESS for EBAY_US ...");
    KeyTestResult failed = failure("Invalid API key.");
    KeyTestResult upgrade = permissionUpgradeRequired(EbayEnvironment::production, std::nullopt, {});
    KeyTestResult news = notice("Saved Draft Deleted With the Workspace", "The save finished first: ...");
    const Row rows[] = {
        {blankSuccess,
         {"checkmark.circle.fill", ProfileStatusTint::success, "Success", "", {ResultButton::ok}, 400, 230}},
        {taxonomy,
         {"checkmark.circle.fill",
          ProfileStatusTint::success,
          "Success",
          "Seller marketplace taxonomy refresh complete.\nSUCCESS for EBAY_US ...",
          {ResultButton::ok},
          400,
          230}},
        {failed,
         {"exclamationmark.triangle.fill",
          ProfileStatusTint::danger,
          "Test Failed",
          "Invalid API key.",
          {ResultButton::ok},
          400,
          280}},
        {upgrade,
         {"exclamationmark.triangle.fill",
          ProfileStatusTint::warning,
          "eBay Permissions Need Updating",
          upgrade.message,
          {ResultButton::notNow, ResultButton::reauthorizeAccount},
          400,
          280}},
        // Neither a success nor a failure: the muted look, with the information mark.
        {news,
         {"info.circle",
          ProfileStatusTint::mutedInk,
          "Saved Draft Deleted With the Workspace",
          "The save finished first: ...",
          {ResultButton::ok},
          400,
          230}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result.message);
        EXPECT_EQ(presentation(row.result), row.expected);
    }
}

TEST(ProfileKeyTestResultTest, PermissionNoticeNamesTheActiveWorkspace)
{
    const std::vector<SellerWorkspaceSummary> workspaces{workspace("other", "someone"), workspace("seller-1", "  "),
                                                         workspace("seller-2", " Ann ")};
    const std::string tail = ". Reauthorize the current account to continue using the latest eBay features. Your "
                             "drafts, settings, and saved account data will not be removed.";
    const std::string head = "Quendral Mornex now needs an additional eBay permission";
    struct Row {
        std::optional<SellerWorkspaceID> active;
        std::string suffix;
    };
    const Row rows[] = {
        {SellerWorkspaceID(EbayEnvironment::production, "seller-2"), " for Ann"},
        {SellerWorkspaceID(EbayEnvironment::production, "seller-1"), " for seller-1"},
        {SellerWorkspaceID(EbayEnvironment::production, "SELLER-2"), ""},
        {std::nullopt, ""},
    };
    for (const Row& row : rows) {
        const auto result = permissionUpgradeRequired(EbayEnvironment::production, row.active, workspaces);
        EXPECT_EQ(result.message, head + row.suffix + tail);
        EXPECT_FALSE(result.isSuccess);
        EXPECT_EQ(result.updatePermissionsEnvironment, EbayEnvironment::production);
    }
}

} // namespace
} // namespace quendral
