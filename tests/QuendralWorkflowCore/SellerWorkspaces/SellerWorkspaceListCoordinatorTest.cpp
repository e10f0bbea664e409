/*
 * Checks how stored seller workspaces are listed, picked as active, built at sign-in and bound to
 * file locations. Each case fills a registry in memory, mostly through one summary helper, and
 * passes it with a profile to free functions that take what they need as arguments. Two fixed
 * dates stand for earlier and later use, so the order by recency never depends on the clock. The
 * binding case compares paths only and reads no file contents.
 */
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceListCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

namespace quendral {
namespace {

using namespace SellerWorkspaceListCoordinator;

// The two dates are 86,400 seconds apart, exactly one day, so day2 is strictly the more recent in
// each comparison below.
const Date day1 = date::fromUnixSeconds(1'800'000'000);
const Date day2 = date::fromUnixSeconds(1'800'086'400);

// Each entry is created on day1 and has never been synced; a case that needs other values changes
// the returned summary.
SellerWorkspaceSummary summary(EbayEnvironment environment, const std::string& userID, const std::string& username,
                               Date lastUsedAt)
{
    return SellerWorkspaceSummary(SellerWorkspaceID(environment, userID), username, "BUSINESS", "EBAY_US", false, day1,
                                  lastUsedAt, std::nullopt);
}

std::vector<std::string> userIDs(const std::vector<SellerWorkspaceSummary>& summaries)
{
    std::vector<std::string> ids;
    for (const auto& entry : summaries) ids.push_back(entry.workspaceID.userID);
    return ids;
}

// Gives an empty string when nothing is thrown, so comparing the result with an expected sentence
// also fails if the action succeeds.
std::string thrownMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(SellerWorkspaceListTest, ListsRecentFirstThenByNameIgnoringCaseAndUsesTheUserIdForABlankName)
{
    SellerWorkspaceRegistry registry;
    registry.workspaces = {summary(EbayEnvironment::production, "zeta", "beta shop", day1),
                           summary(EbayEnvironment::production, "alpha-id", "  ", day1),
                           summary(EbayEnvironment::production, "gamma", "Gamma", day2),
                           summary(EbayEnvironment::production, "b-id", "Beta Shop", day1)};
    // "gamma" leads because it was used on day2. Among the day1 entries the blank name sorts as
    // "alpha-id", ahead of both shops. "beta shop" and "Beta Shop" are equal once case is ignored,
    // and "zeta" stays before "b-id" as in the registry, although its user id sorts later.
    const auto lists = sellerWorkspacesByEnvironment(registry);
    EXPECT_EQ(userIDs(lists.at(EbayEnvironment::production)),
              (std::vector<std::string>{"gamma", "alpha-id", "zeta", "b-id"}));
    // An environment without sellers still has its key, so at() finds an empty list instead of
    // throwing.
    EXPECT_TRUE(lists.at(EbayEnvironment::sandbox).empty());
}

TEST(SellerWorkspaceListTest, TheActiveWorkspaceCountsOnlyWhileTheRegistryHoldsIt)
{
    UserProfile profile;
    profile.activeProductionSellerWorkspaceID = SellerWorkspaceID(EbayEnvironment::production, "seller");
    SellerWorkspaceRegistry registry;
    // The profile names a seller, but the registry is still empty, and the name alone does not
    // make a workspace active.
    EXPECT_FALSE(activeSellerWorkspaceID(EbayEnvironment::production, profile, registry));
    // Letter case of the user id counts.
    registry.workspaces = {summary(EbayEnvironment::production, "Seller", "", day1)};
    EXPECT_FALSE(activeSellerWorkspaceID(EbayEnvironment::production, profile, registry));
    registry.workspaces.push_back(summary(EbayEnvironment::production, "seller", "", day1));
    EXPECT_EQ(activeSellerWorkspaceID(EbayEnvironment::production, profile, registry),
              profile.activeProductionSellerWorkspaceID);
}

TEST(SellerWorkspaceListTest, SigningInBuildsTheEntryOrRefusesInAWholeSentence)
{
    SellerWorkspaceRegistry registry;
    auto known = summary(EbayEnvironment::production, "seller", "Known Name", day1);
    known.sellerProfileOptedIn = true;
    known.lastSyncedAt = day1;
    known.accountType = "INDIVIDUAL";
    registry.workspaces = {known};

    // The user id arrives with surrounding whitespace and the marketplace in lower case; both are
    // normalised. The blank username and the absent account type fall back to the entry the
    // registry already holds.
    EbayIdentityUserResponse identity{
        .userId = " seller\n", .username = " ", .accountType = std::nullopt, .registrationMarketplaceId = "ebay_us"};
    const auto signedIn = signedInSellerWorkspaceSummary(identity, EbayEnvironment::production, registry, day2);
    EXPECT_EQ(signedIn.workspaceID, SellerWorkspaceID(EbayEnvironment::production, "seller"));
    EXPECT_EQ(signedIn.username, "Known Name");
    EXPECT_EQ(signedIn.accountType, "INDIVIDUAL");
    EXPECT_EQ(signedIn.registrationMarketplaceID, "EBAY_US");
    EXPECT_TRUE(signedIn.sellerProfileOptedIn);
    // Signing in again moves only the last use to day2; the creation and sync dates come from the
    // known entry.
    EXPECT_EQ(signedIn.createdAt, day1);
    EXPECT_EQ(signedIn.lastUsedAt, day2);
    EXPECT_EQ(signedIn.lastSyncedAt, day1);

    // The registry passed here is empty, so no known entry can fill a gap in the answer.
    const auto refusal = [&](EbayIdentityUserResponse who) {
        return thrownMessage([&] { signedInSellerWorkspaceSummary(who, EbayEnvironment::production, {}, day2); });
    };
    // The program's own sentences, without a request's status.
    EXPECT_EQ(refusal({.userId = "  ", .registrationMarketplaceId = "EBAY_US"}),
              "Failed to resolve the signed-in eBay seller identity.");
    EXPECT_EQ(refusal({.userId = "new"}), "eBay did not return a registration marketplace for this seller account.");
    // The marketplace is trimmed and raised to upper case before it is checked, so " ebay_xx " is
    // reported as EBAY_XX.
    EXPECT_EQ(refusal({.userId = "new", .registrationMarketplaceId = " ebay_xx "}),
              "This seller account is registered on EBAY_XX, which Quendral Mornex does not currently support.");
}

TEST(SellerWorkspaceListTest, AfterADeletionTheMostRecentlyUsedRemainingWorkspaceIsActive)
{
    SellerWorkspaceRegistry registry;
    registry.workspaces = {summary(EbayEnvironment::production, "older", "", day1),
                           summary(EbayEnvironment::sandbox, "sandbox", "", day2),
                           summary(EbayEnvironment::production, "recent", "", day2)};
    // The sandbox entry has the same latest date but is passed over, because only the environment
    // asked for counts.
    EXPECT_EQ(activeSellerWorkspaceAfterDeletion(EbayEnvironment::production, registry),
              SellerWorkspaceID(EbayEnvironment::production, "recent"));
    registry.workspaces = {summary(EbayEnvironment::sandbox, "sandbox", "", day2)};
    EXPECT_FALSE(activeSellerWorkspaceAfterDeletion(EbayEnvironment::production, registry));
}

TEST(SellerWorkspaceListTest, BindingFollowsTheActiveWorkspaceOfEachEnvironmentElseThePendingOne)
{
    const SellerWorkspaceStorageCoordinator workspaces("/data/seller-workspaces");
    UserProfile profile;
    SellerWorkspaceRegistry registry;
    const auto pendingProduction = workspaces.pendingWorkspacePaths(EbayEnvironment::production);

    // No seller, or one the registry does not hold: the pending workspace.
    profile.activeProductionSellerWorkspaceID = SellerWorkspaceID(EbayEnvironment::production, "gone");
    auto bound = binding(profile, registry, workspaces);
    EXPECT_EQ(bound.ownerKey, "pending::production");
    EXPECT_EQ(bound.active.draftsFilePath, pendingProduction.draftsFilePath);
    EXPECT_EQ(bound.active.transientImageFolder, pendingProduction.transientImageFolder);

    // A sandbox seller moves only the five sandbox locations.
    const SellerWorkspaceID sandboxSeller(EbayEnvironment::sandbox, "Sandbox Seller");
    profile.activeSandboxSellerWorkspaceID = sandboxSeller;
    registry.workspaces = {summary(EbayEnvironment::sandbox, "Sandbox Seller", "", day1)};
    // Production still has no listed seller, so the owner key and the active paths stay with the
    // pending workspace while the sandbox paths move.
    bound = binding(profile, registry, workspaces);
    const auto sandbox = workspaces.workspacePaths(sandboxSeller);
    EXPECT_EQ(bound.ownerKey, "pending::production");
    EXPECT_EQ(bound.active.draftsFilePath, pendingProduction.draftsFilePath);
    EXPECT_EQ(bound.sandbox.accountDataFilePath, sandbox.accountDataFilePath);
    EXPECT_EQ(bound.sandbox, sandbox);
    EXPECT_EQ(bound.production.accountDataFilePath, pendingProduction.accountDataFilePath);

    const SellerWorkspaceID seller(EbayEnvironment::production, "Seller");
    profile.activeProductionSellerWorkspaceID = seller;
    registry.workspaces.push_back(summary(EbayEnvironment::production, "Seller", "", day1));
    bound = binding(profile, registry, workspaces);
    // The owner key holds the user id in lower case: "Seller" gives "production::seller".
    EXPECT_EQ(bound.ownerKey, "production::seller");
    EXPECT_EQ(bound.active.runSetupTemplatesFilePath, workspaces.workspacePaths(seller).runSetupTemplatesFilePath);
    EXPECT_EQ(bound.sandbox, sandbox);
}

} // namespace
} // namespace quendral
