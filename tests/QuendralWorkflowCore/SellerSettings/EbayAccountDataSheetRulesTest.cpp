/*
 * Drives the account data sheet's rules as plain function calls on values. A refresh moves through
 * startRefresh, beginRefresh and endRefresh, which share one RefreshState: the first hands out a
 * task value, the second compares it with the one held in the state, and the third releases it and
 * sets the messages. The remaining tests feed in a snapshot, a workspace list or a policy and
 * compare the text that comes back. Blank text is treated differently from one function to the
 * next, and the expected values pin those differences.
 */
#include "QuendralWorkflowCore/SellerSettings/EbayAccountDataSheetRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = EbayAccountDataSheetRules;
using Kind = Rules::StatusStripLine::Kind;

// A start is refused once beginRefresh has set isRefreshing, not while a task is merely held.
// Until then a new start replaces the held task and reports the old one as supersededTask.
TEST(EbayAccountDataSheetRules, ASecondStartBeforeTheFirstTaskBeganSupersedesItThenStartsAreIgnored)
{
    Rules::RefreshState state;
    const auto first = Rules::startRefresh(state);
    ASSERT_TRUE(first);
    // Nothing was held before this start, so there is no task to supersede.
    EXPECT_FALSE(first->supersededTask);
    const auto second = Rules::startRefresh(state);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->supersededTask, first->task);

    // The superseded task does nothing when it gets to run; the held one begins.
    EXPECT_FALSE(Rules::beginRefresh(state, first->task, true));
    EXPECT_TRUE(Rules::beginRefresh(state, second->task, false));
    EXPECT_TRUE(state.isRefreshing);
    EXPECT_FALSE(Rules::startRefresh(state));
    // The refused start must leave the held task alone, because the running refresh still belongs
    // to it.
    EXPECT_EQ(state.refreshTask, second->task);
}

TEST(EbayAccountDataSheetRules, AnErrorStaysOnViewWhileTheNextRefreshRunsAndEachOutcomeSetsTheMessages)
{
    Rules::RefreshState state;
    auto start = Rules::startRefresh(state);
    ASSERT_TRUE(Rules::beginRefresh(state, start->task, false));
    Rules::endRefresh(state, Rules::RefreshOutcome::failed, "eBay returned HTTP 503.");
    EXPECT_EQ(state.refreshErrorMessage, "eBay returned HTTP 503.");
    EXPECT_FALSE(state.isRefreshing);
    // endRefresh gives up both the running flag and the task. If the flag stayed set, the
    // startRefresh that follows would be refused.
    EXPECT_FALSE(state.refreshTask);

    start = Rules::startRefresh(state);
    ASSERT_TRUE(Rules::beginRefresh(state, start->task, false));
    // Beginning a refresh does not touch the error, so the user can still read why the last one
    // failed. Only the outcome replaces or clears it.
    EXPECT_EQ(state.refreshErrorMessage, "eBay returned HTTP 503.");
    Rules::endRefresh(state, Rules::RefreshOutcome::canceled);
    EXPECT_FALSE(state.refreshErrorMessage);
    // The cancel notice goes into inventoryLocationCreationMessage, not into refreshErrorMessage,
    // so a canceled refresh is not shown as an error.
    EXPECT_EQ(state.inventoryLocationCreationMessage, "Refresh canceled.");

    // The next start clears the notice as it begins; success clears the error.
    state.refreshErrorMessage = "old";
    // The error is planted by hand because the cancel above has just cleared it; without it, the
    // check after success would have nothing to clear.
    start = Rules::startRefresh(state);
    ASSERT_TRUE(Rules::beginRefresh(state, start->task, false));
    EXPECT_FALSE(state.inventoryLocationCreationMessage);
    Rules::endRefresh(state, Rules::RefreshOutcome::succeeded);
    EXPECT_FALSE(state.refreshErrorMessage);
    EXPECT_FALSE(state.isRefreshing);
}

// Either source of activity is enough to allow a cancel: the sheet's own isRefreshing, or the flag
// passed as second argument for a sync running elsewhere. With both false the request is dropped.
TEST(EbayAccountDataSheetRules, CancelIsIgnoredWhileIdleButStopsASyncAnotherViewStarted)
{
    Rules::RefreshState idle;
    EXPECT_FALSE(Rules::shouldCancelRefresh(idle, false));
    EXPECT_TRUE(Rules::shouldCancelRefresh(idle, true));
    Rules::RefreshState running;
    running.isRefreshing = true;
    EXPECT_TRUE(Rules::shouldCancelRefresh(running, false));
}

TEST(EbayAccountDataSheetRules, TheWorkspaceIsTheKnownOneWithTheActiveIdComparedExactly)
{
    const SellerWorkspaceID active(EbayEnvironment::production, "Seller1");
    // The look-alike "seller1" stands first on purpose. A search that ignored case and took the
    // first match would return "lower" instead of "upper".
    const std::vector<SellerWorkspaceSummary> workspaces = {
        SellerWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, "seller1"), "lower", "", "", false, {},
                               {}, std::nullopt),
        SellerWorkspaceSummary(active, "upper", "", "", false, {}, {}, std::nullopt)};
    EXPECT_EQ(Rules::selectedWorkspaceSummary(active, workspaces)->username, "upper");
    EXPECT_FALSE(Rules::selectedWorkspaceSummary(std::nullopt, workspaces));
    // An id that is not in the list gives no summary, just like having no active id; there is no
    // fall-back to some other workspace.
    EXPECT_FALSE(Rules::selectedWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, "other"), workspaces));
}

TEST(EbayAccountDataSheetRules, TheRequirementNoteFollowsTheSnapshotsOptIn)
{
    const std::string legacy = Rules::requirementNote(std::nullopt);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
    // and the rest of the wording stays free to change.
    EXPECT_EQ(legacy.rfind("This account publishes legacy Trading drafts", 0), 0u);
    EbayAccountDataSnapshot snapshot;
    // A snapshot with default values reads the same as no snapshot at all: the legacy note is the
    // default, and the opt-in has to be true to change it.
    EXPECT_EQ(Rules::requirementNote(snapshot), legacy);
    snapshot.sellerProfileOptedIn = true;
    EXPECT_EQ(Rules::requirementNote(snapshot).rfind("This account uses business policies", 0), 0u);
}

TEST(EbayAccountDataSheetRules, StatusStripLines)
{
    // Three spaces count as no username, so the line falls back to the user id "u-42". The other
    // workspace's " shop " is trimmed to "shop".
    const SellerWorkspaceSummary blankName(SellerWorkspaceID(EbayEnvironment::production, "u-42"), "   ", "", "", false,
                                           {}, {}, std::nullopt);
    const SellerWorkspaceSummary named(SellerWorkspaceID(EbayEnvironment::production, "u-42"), " shop ", "", "", true,
                                       {}, {}, std::nullopt);
    struct Case {
        const char* name;
        Rules::StatusStripInput input;
        std::vector<Rules::StatusStripLine> expected;
    };
    // Lines come in a fixed order: workspace, sync, error, refresh, notice. The first two are
    // present in each case; the others need a non-empty message, and the refresh line also needs
    // isRefreshing. Fields left out keep their defaults, which is how the first case comes to say
    // "Live". The time 1'800'000'000 is 2027-01-15 08:00 UTC, and the expected text has a narrow
    // no-break space (U+202F) before AM, so an ordinary space there would fail.
    const Case cases[] = {
        {"nothing known",
         {},
         {{Kind::workspace, "No seller workspace is active for Live yet."},
          {Kind::sync, "No data has been synced yet for Live."}}},
        {"blank username shows the user id; synced date in the locale",
         {.workspace = blankName,
          .syncedAt = date::fromUnixSeconds(1'800'000'000),
          .localeID = "en_US",
          .timeZoneID = "UTC"},
         {{Kind::workspace, "Active seller workspace: u-42 (legacy Trading)."},
          {Kind::sync, "Last synced: Jan 15, 2027, 8:00\u202FAM"}}},
        {"running with a message, no cool-down: no Cancel; a space is a message",
         {.workspace = named, .isRefreshing = true, .refreshErrorMessage = " ", .syncStatusMessage = "Step 2..."},
         {{Kind::workspace, "Active seller workspace: shop (business policies)."},
          {Kind::sync, "No data has been synced yet for Live."},
          {Kind::error, " "},
          {Kind::refresh, "Step 2...", false}}},
        {"cooling down shows Cancel; the notice comes last",
         {.isRefreshing = true,
          .noticeMessage = "Refresh canceled.",
          .syncStatusMessage = "Waiting...",
          .isSyncCoolingDown = true},
         {{Kind::workspace, "No seller workspace is active for Live yet."},
          {Kind::sync, "No data has been synced yet for Live."},
          {Kind::refresh, "Waiting...", true},
          {Kind::notice, "Refresh canceled."}}},
        {"a message left after the refresh and empty messages show nothing",
         {.environment = EbayEnvironment::sandbox,
          .refreshErrorMessage = "",
          .noticeMessage = "",
          .syncStatusMessage = "Left over"},
         {{Kind::workspace, "No seller workspace is active for Sandbox (Dev) yet."},
          {Kind::sync, "No data has been synced yet for Sandbox (Dev)."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = Rules::statusStripLines(c.input);
        // This has to stop the test, since the loop below indexes c.expected by the position in
        // lines. A wrong count therefore also keeps the later cases from running.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].kind, c.expected[i].kind) << i;
            EXPECT_EQ(lines[i].text, c.expected[i].text) << i;
            EXPECT_EQ(lines[i].showsCancel, c.expected[i].showsCancel) << i;
        }
    }
}

TEST(EbayAccountDataSheetRules, IdentityRowsAreTrimmedAndBlankOrMissingShowUnavailable)
{
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // All three rows appear in the same order even with no snapshot, so the layout does not depend
    // on the data.
    EXPECT_EQ(Rules::identityRows(std::nullopt), (Rows{{"Username", "Unavailable"},
                                                       {"Account Type", "Unavailable"},
                                                       {"Registration Marketplace", "Unavailable"}}));
    EbayAccountDataSnapshot snapshot;
    // Trimming removes the newline as well as the spaces, and an account type of two spaces
    // becomes empty and so "Unavailable". The userID is set but gets no row.
    snapshot.identity = {
        .userID = "u", .username = " shop\n", .accountType = "  ", .registrationMarketplaceID = "EBAY_US"};
    EXPECT_EQ(Rules::identityRows(snapshot),
              (Rows{{"Username", "shop"}, {"Account Type", "Unavailable"}, {"Registration Marketplace", "EBAY_US"}}));
}

TEST(EbayAccountDataSheetRules, PolicyCards)
{
    EXPECT_EQ(Rules::countedTitle("Shipping Policies", 3), "Shipping Policies (3)");
    EXPECT_EQ(Rules::policyCardKey("Shipping Policies", "42"), "Shipping Policies::42");
    // Policies of two kinds can carry the same id, so the section title is part of the key.
    // Without it, opening one card would open the other too.
    EXPECT_NE(Rules::policyCardKey("Shipping Policies", "42"), Rules::policyCardKey("Return Policies", "42"));

    EbayPolicySummary policy;
    EXPECT_EQ(Rules::policyDisplayName(policy), "Untitled Policy");
    policy.name = " ";
    // Only an empty name gets the placeholder; a single space is shown as it is, unlike the
    // usernames above.
    EXPECT_EQ(Rules::policyDisplayName(policy), " ");

    struct ScopeCase {
        std::vector<std::string> types;
        std::optional<std::string> line;
    };
    // No line appears when the types are all blank, or when the sole type is
    // ALL_EXCLUDING_MOTORS_VEHICLES after ignoring case and outer spaces. Otherwise the entries
    // are joined as given, blanks included: " motors_vehicles" and " " leave two spaces after the
    // colon and two after the comma.
    const ScopeCase scopes[] = {
        {{}, std::nullopt},
        {{" ", ""}, std::nullopt},
        {{" all_excluding_motors_vehicles "}, std::nullopt},
        {{"MOTORS_VEHICLES", "ALL_EXCLUDING_MOTORS_VEHICLES"},
         "Category scope: MOTORS_VEHICLES, ALL_EXCLUDING_MOTORS_VEHICLES"},
        {{" motors_vehicles", " "}, "Category scope:  motors_vehicles,  "},
    };
    for (const ScopeCase& scope : scopes) {
        policy.categoryTypes = scope.types;
        EXPECT_EQ(Rules::policyCategoryScopeLine(policy), scope.line) << scope.types.size();
    }

    policy.description = " \n ";
    EXPECT_FALSE(Rules::policyDescription(policy));
    policy.description = " Ships fast ";
    // Trimming decides whether there is a description, but the text returned keeps its outer
    // spaces.
    EXPECT_EQ(Rules::policyDescription(policy), " Ships fast ");

    // The set goes from the shipping key, to both keys, to the return key alone: a toggle adds a
    // missing key and removes a present one.
    std::set<std::string> open;
    Rules::toggleKey(open, "Shipping Policies::42");
    Rules::toggleKey(open, "Return Policies::42");
    Rules::toggleKey(open, "Shipping Policies::42");
    EXPECT_EQ(open, std::set<std::string>{"Return Policies::42"});
}

} // namespace
} // namespace quendral
