/*
 * Checks the rules behind the profile sheet: free functions that turn plain values into checklist
 * texts, workspace cards, availability notes and a save request. The tests build input, call a
 * rule and compare its result, with no state carried from one test to the next. Small builder
 * functions supply credentials, keys, operation locks and workspaces, so a test spells out just
 * the parts it is about. User-facing texts are compared word for word, so rewording one in the
 * rules means changing it here too.
 */
#include "QuendralWorkflowCore/Profile/ProfileSheetRules.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Date.h"

namespace quendral {
namespace {

using namespace ProfileSheetRules;

// The client ID is padded on purpose: the checklist must accept it and saveRequest must trim it to
// "client". The two tokens are parameters because they decide whether the connection is usable.
EbayOAuthEnvironmentCredentials credentials(std::string accessToken, std::string refreshToken)
{
    EbayOAuthEnvironmentCredentials value = EbayOAuthEnvironmentCredentials::empty();
    value.clientID = " client ";
    value.clientSecret = "secret";
    value.ruName = "Ru-Name";
    value.accessToken = std::move(accessToken);
    value.refreshToken = std::move(refreshToken);
    return value;
}

// Each call makes a new id, so two keys built from the same texts are not equal. Keep the returned
// key when it has to be compared later.
UserAPIKey key(std::string name, std::string value) { return {Uuid::random(), std::move(name), std::move(value)}; }

TEST(ProfileSheetRulesTest, DeveloperModeOffLeavesNothingOnSandbox)
{
    // Sets each of these fields to its sandbox or debug choice, so the comparison with a default
    // state below fails if one of them is left over.
    const DeveloperModeScopedState sandboxed{.ebayEnvironment = EbayEnvironment::sandbox,
                                             .draftDefaultsEnvironment = EbayEnvironment::sandbox,
                                             .oauthCompletionSheetEnvironment = EbayEnvironment::sandbox,
                                             .runLogDetailLevel = RunLogDetailLevel::debug,
                                             .isSandboxEbayOAuthExpanded = true};
    // Turning it on changes nothing.
    EXPECT_EQ(afterDeveloperModeChange(sandboxed, true), sandboxed);
    EXPECT_EQ(afterDeveloperModeChange(sandboxed, false), DeveloperModeScopedState{});

    // A production completion sheet stays open.
    DeveloperModeScopedState production = sandboxed;
    // Only the sheet's environment differs from the state above, which shows that the sheet closes
    // because of its own environment and not because the mode was turned off.
    production.oauthCompletionSheetEnvironment = EbayEnvironment::production;
    EXPECT_EQ(afterDeveloperModeChange(production, false).oauthCompletionSheetEnvironment,
              EbayEnvironment::production);
}

TEST(ProfileSheetRulesTest, ChecklistFollowsTheSelectedProviderAndTheLiveConnection)
{
    // The missing list also drives the checks on completeness and draft readiness in the loop, so
    // a new case needs no separate flags for them.
    struct Case {
        const char* name;
        LLMProvider provider;
        std::string openAIKey;
        std::vector<UserAPIKey> keys;
        EbayOAuthEnvironmentCredentials production;
        std::vector<std::string> missing;
        std::string header;
        std::string aiDetail;
    };
    // The OpenAI key has its own field, while the Claude and Gemini keys are looked up by name in
    // the list. So "sk-1" does not help when Anthropic is selected, and "google api key" serves
    // Gemini because this lookup ignores case. Missing items are listed with the AI provider
    // before the eBay connection.
    const std::vector<Case> cases{
        {"everything set", LLMProvider::openAI, "sk-1", {}, credentials("token", ""), {}, "", "ChatGPT is ready."},
        {"refresh token alone is enough",
         LLMProvider::openAI,
         "sk-1",
         {},
         credentials("", "refresh"),
         {},
         "",
         "ChatGPT is ready."},
        {"key of spaces and no token",
         LLMProvider::openAI,
         "  \n",
         {},
         credentials("", ""),
         {"AI Provider", "eBay Connection"},
         "Needs AI Provider, eBay Connection",
         "Add your ChatGPT key."},
        {"anthropic without its key",
         LLMProvider::anthropic,
         "sk-1",
         {key("Google API Key", "g")},
         credentials("token", ""),
         {"AI Provider"},
         "Needs AI Provider",
         "Add your Claude key."},
        {"gemini key in any case",
         LLMProvider::google,
         "",
         {key("google api key", " g ")},
         credentials("", ""),
         {"eBay Connection"},
         "Needs eBay Connection",
         "Gemini is ready."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupChecklist checklist = setupChecklist(c.provider, c.openAIKey, c.keys, c.production);
        EXPECT_EQ(checklist.missingItems, c.missing);
        EXPECT_EQ(checklist.headerSummary, c.header);
        EXPECT_EQ(checklist.aiProvidersDetail, c.aiDetail);
        EXPECT_EQ(checklist.isComplete(), c.missing.empty());
        // Drafts need both the AI key and the eBay connection, while sync needs the connection
        // alone. In the Anthropic case sync is ready although the draft builder is not.
        EXPECT_EQ(checklist.isDraftBuilderReady, c.missing.empty());
        EXPECT_EQ(checklist.isEbaySyncReady, checklist.isEbayConnectionUsable);
        EXPECT_EQ(checklist.ebayConnectionDetail,
                  checklist.isEbayConnectionUsable ? "Connected and ready." : "Connect your eBay account.");
        if (c.missing.empty()) {
            EXPECT_EQ(checklist.introLine, "You're ready to build drafts and sync with eBay.");
        }
    }
    // A RuName is part of a usable connection.
    EbayOAuthEnvironmentCredentials withoutRuName = credentials("token", "refresh");
    // A RuName of one space counts as blank and makes the connection unusable even with both
    // tokens present.
    withoutRuName.ruName = " ";
    EXPECT_FALSE(setupChecklist(LLMProvider::openAI, "sk", {}, withoutRuName).isEbayConnectionUsable);

    EXPECT_EQ(readinessCapsuleText("Draft Builder", true), "Draft Builder Ready");
    EXPECT_EQ(readinessCapsuleText("eBay Sync", false), "eBay Sync Pending");
}

// Sets just the id, title and status kind; the rules tested here turn on the title and the kind.
AppOperationLock lock(std::string title, AppOperationStatus::Kind status)
{
    AppOperationLock value;
    value.id = Uuid::random();
    value.title = std::move(title);
    value.status.kind = status;
    return value;
}

TEST(ProfileSheetRulesTest, FactoryResetWaitsForTheFirstActiveOperation)
{
    using Kind = AppOperationStatus::Kind;
    // Succeeded, failed and canceled operations are over, so a list of these alone does not block
    // the reset.
    const std::vector<AppOperationLock> finished{lock("Publishing", Kind::succeeded), lock("Sync", Kind::failed),
                                                 lock("Run", Kind::canceled)};
    EXPECT_FALSE(isFactoryResetUnavailable(false, finished));
    EXPECT_EQ(factoryResetAvailabilityNote(false, finished), std::nullopt);

    std::vector<AppOperationLock> busy = finished;
    // An operation asked to cancel is still active. It follows three finished ones and precedes a
    // running one, so the note must skip the finished entries and name this title.
    busy.push_back(lock("Syncing eBay Listings", Kind::cancelRequested));
    busy.push_back(lock("Draft Builder Run", Kind::running));
    EXPECT_TRUE(isFactoryResetUnavailable(false, busy));
    EXPECT_EQ(factoryResetAvailabilityNote(false, busy),
              "Wait for \"Syncing eBay Listings\" to finish before clearing all data.");

    // When the first argument is true the reset is unavailable even with no operations, and its
    // note takes precedence over the one naming a busy operation.
    EXPECT_TRUE(isFactoryResetUnavailable(true, {}));
    EXPECT_EQ(factoryResetAvailabilityNote(true, busy), "Clearing local app data now.");
}

// The environment and user ID are fixed, so cards built from it fall back to "seller-42" when the
// username is blank.
SellerWorkspaceSummary workspace(std::string username, std::string marketplace, bool optedIn,
                                 std::optional<Date> lastSyncedAt, std::string accountType = "BUSINESS")
{
    return SellerWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, "seller-42"), std::move(username),
                                  std::move(accountType), std::move(marketplace), optedIn, Date{}, Date{},
                                  lastSyncedAt);
}

TEST(ProfileSheetRulesTest, WorkspaceCardsNameTheAccountAndGateTheirActions)
{
    const Date synced = date::fromUnixSeconds(1'800'000'000);
    const SellerWorkspaceCard full = sellerWorkspaceCard(
        {.workspace = workspace(" vintage_finds ", "EBAY_US", true, synced, " BUSINESS "), .timeZoneID = "UTC"});
    EXPECT_EQ(full.title, "vintage_finds");
    EXPECT_EQ(full.userID, "seller-42");
    EXPECT_EQ(full.marketplaceLine, "Marketplace: United States (EBAY_US)");
    // The card gets a time zone but no locale, so this expects en_US_POSIX when none is given.
    // Naming UTC keeps the result independent of the machine's zone.
    EXPECT_EQ(full.lastSyncedLine, "Last synced " + date::formatMediumDateShortTime(synced, "en_US_POSIX", "UTC"));
    EXPECT_TRUE(full.usesBusinessPolicies);
    // Shown as stored.
    EXPECT_EQ(full.accountType, " BUSINESS ");
    // The environment is part of the id, so the same user ID in production and in sandbox gives
    // two different cards.
    EXPECT_EQ(full.id, "production::seller-42");

    // Blank or unknown input drops a line instead of showing it empty: "EBAY_XX" gives no
    // marketplace line, and an account type of two spaces gives none either. The title falls back
    // to the user ID.
    const SellerWorkspaceCard bare =
        sellerWorkspaceCard({.workspace = workspace(" \n", "EBAY_XX", false, std::nullopt, "  ")});
    EXPECT_EQ(bare.title, "seller-42");
    EXPECT_EQ(bare.marketplaceLine, std::nullopt);
    EXPECT_EQ(bare.lastSyncedLine, std::nullopt);
    EXPECT_FALSE(bare.usesBusinessPolicies);
    EXPECT_EQ(bare.accountType, std::nullopt);

    struct Gate {
        bool isActive;
        bool isBusy;
        bool canSwitch;
        bool canDelete;
    };
    // A running operation blocks both actions. Being active blocks only switching, so the active
    // workspace can be deleted while nothing is running.
    for (const Gate& gate : {Gate{false, false, true, true}, Gate{true, false, false, true},
                             Gate{false, true, false, false}, Gate{true, true, false, false}}) {
        const SellerWorkspaceCard card = sellerWorkspaceCard(
            {.workspace = workspace("a", "", true, std::nullopt), .isActive = gate.isActive,
             .isAnyOperationActive = gate.isBusy});
        EXPECT_EQ(card.canSwitch, gate.canSwitch) << gate.isActive << gate.isBusy;
        EXPECT_EQ(card.canDelete, gate.canDelete) << gate.isActive << gate.isBusy;
        EXPECT_EQ(card.isActive, gate.isActive);
    }
}

TEST(ProfileSheetRulesTest, DeletionQuestionNamesTheWorkspaceAndItsEnvironment)
{
    // The username is trimmed for the sentence, and production is called "Live".
    EXPECT_EQ(workspaceDeletionMessage(workspace(" vintage_finds ", "EBAY_US", true, std::nullopt)),
              "This removes local drafts, templates, caches, images, and OAuth tokens for vintage_finds in Live. "
              "Global API keys and eBay developer credentials stay saved.");
    SellerWorkspaceSummary sandbox = workspace("  ", "EBAY_US", true, std::nullopt);
    // The builder makes production workspaces, so the id is replaced to reach the sandbox wording.
    // The blank username makes the message use "test-user".
    sandbox.workspaceID = SellerWorkspaceID(EbayEnvironment::sandbox, "test-user");
    EXPECT_EQ(workspaceDeletionMessage(sandbox),
              "This removes local drafts, templates, caches, images, and OAuth tokens for test-user in Sandbox "
              "(Dev). Global API keys and eBay developer credentials stay saved.");
}

TEST(ProfileSheetRulesTest, SaveRequestAlwaysStoresProductionAndTheSummaryLevel)
{
    ProfileSheetEdits edits;
    edits.name = " Ada ";
    edits.openAIAPIKey = " sk-1 ";
    edits.selectedLLMProvider = LLMProvider::google;
    edits.isDeveloperModeEnabled = true;
    // Credentials are trimmed while the request is built, unlike the name and the OpenAI key: "
    // token\n" becomes "token".
    edits.ebayProductionCredentials = credentials(" token\n", "");
    edits.ebaySandboxCredentials = credentials("", " refresh ");
    edits.ebayProductionDraftDefaults.legacyPostalCode = "78701";
    const std::vector<UserAPIKey> keys{key("Google API Key", "g")};

    const ProfileSheetSaveRequest request = saveRequest(edits, keys);
    // Texts as typed: persistence trims them.
    EXPECT_EQ(request.name, " Ada ");
    EXPECT_EQ(request.openAIAPIKey, " sk-1 ");
    EXPECT_EQ(request.selectedLLMProvider, LLMProvider::google);
    EXPECT_TRUE(request.isDeveloperModeEnabled);
    // Holds although developer mode is on in the edits: the mode itself is saved, but it does not
    // bring back sandbox or a detailed log level.
    EXPECT_EQ(request.ebayEnvironment, EbayEnvironment::production);
    EXPECT_EQ(request.runLogDetailLevel, RunLogDetailLevel::summary);
    EXPECT_EQ(request.ebayProductionCredentials.accessToken, "token");
    EXPECT_EQ(request.ebayProductionCredentials.clientID, "client");
    EXPECT_EQ(request.ebaySandboxCredentials.refreshToken, "refresh");
    EXPECT_EQ(request.ebayProductionDraftDefaults.legacyPostalCode, "78701");
    // Keys pass through with ids and values unchanged, which is why the vector is kept from before
    // the call.
    EXPECT_EQ(request.additionalKeys, keys);
}

} // namespace
} // namespace quendral
