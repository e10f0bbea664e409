// A seller's first launch: the profile sheet's setup checklist asks for an AI
// key and an eBay account. The seller types an OpenAI key and tests it
// against the fake, enters the eBay developer keys, connects the account
// (eBay's consent page answered by the fake), pastes another sign-in's
// answer by mistake (refused in the check's own words, before eBay is asked),
// then the callback text; the code is exchanged once and the seller's workspace is created, named
// after the eBay user. After Save, "profile.json" and the rest of the data
// folder hold no secret; the next launch reads the keys and the session back
// from the keyring. A draft saved just before signing in (its change still in
// the journal) goes with the seller into their workspace and nowhere else.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
constexpr EbayEnvironment live = EbayEnvironment::production;

struct FirstLaunchJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    test::FakeOpenAICompatibleProvider openAI;
    const std::string openAIKey = "sk-proj-first-launch-7c21";
    const std::string code = "v^1.1#i^1#f^0#r^1#I^3#p^3#t^Ul41XzA6MEJCQTdBNjRF";

    FirstLaunchJourneyEndToEndTest() : JourneyHarness(1)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        taxonomy.setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","rootCategoryNode":{"category":)"
                              R"({"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{"category":)"
                              R"({"categoryId":"9000","categoryName":"Lamps"},"leafCategoryTreeNode":true}]}})");
    }

    ProfileSheet& sheet() { return *view().profileSheet(); }
    std::size_t exchanges() const
    {
        std::size_t count = 0;
        for (const auto& request : ebay.requests(FakeEbayService::tokenPath)) {
            if (request.body.find("grant_type=authorization_code") != std::string::npos) ++count;
        }
        return count;
    }
    /// Types into the named field of the profile sheet (its text input).
    void typeIntoField(const char* fieldName, const std::string& text)
    {
        const QString name = QString::fromLatin1(fieldName) + QStringLiteral("Input");
        ASSERT_TRUE(waitForItem(name)) << fieldName;
        scrollIntoView(waitForItem(name));
        // Found again after the scroll, which can make it anew.
        QQuickItem* input = waitForItem(name);
        ASSERT_TRUE(input) << fieldName;
        ASSERT_NO_FATAL_FAILURE(typeInto(input, QString::fromStdString(text)));
    }
};

TEST_F(FirstLaunchJourneyEndToEndTest, KeyTestedSignedInAndTheWorkspaceNamedAfterTheSeller)
{
    const SellerWorkspaceStorageCoordinator folders(appFolder / "seller-workspaces");
    const auto pending = folders.pendingWorkspacePaths(live);
    SavedListingDraft lamp;
    lamp.id = Uuid::random();
    lamp.sourceRowID = Uuid::random();
    lamp.sourceRunTypeName = "Draft Builder";
    lamp.createdAt = now - std::chrono::hours(1);
    lamp.lastSavedAt = lamp.createdAt;
    lamp.identifiedItem = "Brass lamp";
    lamp.editorSnapshot.title = "Brass lamp";
    DraftStorageCoordinator{.draftsFilePath = pending.draftsFilePath,
                            .publishedDraftsFilePath = pending.publishedDraftsFilePath,
                            .draftImagesDirectoryPath = pending.draftImagesDirectoryPath,
                            .publishedDraftImagesFolder = pending.publishedDraftImagesFolder}
        .saveSavedDrafts({lamp});
    launch();
    ASSERT_FALSE(store().profile().activeProductionSellerWorkspaceID);
    // A draft saved moments before signing in: its change waits in the journal.
    ListingEditorSnapshot rewired = store().drafts()->savedDrafts().at(0).editorSnapshot;
    rewired.title = "Brass lamp, rewired";
    std::optional<SavedDraftUpdateResult> saved;
    store().drafts()->updateSavedDraft({.draftID = lamp.id, .snapshot = rewired, .savedAt = now},
                                       [&saved](const SavedDraftUpdateResult& result) { saved = result; });
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(saved->isStored());
    ASSERT_TRUE(files::exists(store().drafts()->files().draftStorageCoordinator().savedDraftsJournalPath()));
    click(QStringLiteral("sidebarTool_profile"));
    ASSERT_TRUE(waitForItem(QStringLiteral("setupChecklistCard"))) << "the setup checklist shows";
    ASSERT_TRUE(waitUntil([&] { return sheet().hasLoadedProfile(); }));
    QQuickItem* needs = itemInAnyWindow(QStringLiteral("setupChecklistNeeds"));
    ASSERT_TRUE(needs);
    EXPECT_TRUE(needs->isVisible()) << "a first launch still needs setting up";
    screenshot(QStringLiteral("1-setup-checklist"), needs);

    // The OpenAI key, typed and tested against the fake.
    click(QStringLiteral("aiProvidersSectionHeader"));
    click(QStringLiteral("aiProviderCard_openAIHeader"));
    ASSERT_NO_FATAL_FAILURE(typeIntoField("apiKeyField_openAI", openAIKey));
    ASSERT_EQ(sheet().state().openAIAPIKey, openAIKey) << "every character typed reaches the sheet";
    click(QStringLiteral("testKeyButton_openAI"));
    ASSERT_TRUE(waitUntil([&] { return sheet().state().keyTestResult.has_value(); }, 10s));
    EXPECT_TRUE(sheet().state().keyTestResult->isSuccess) << sheet().state().keyTestResult->message;
    ASSERT_TRUE(waitForItem(QStringLiteral("keyTestResultHeading")));
    screenshot(QStringLiteral("2-key-tested"), itemInAnyWindow(QStringLiteral("keyTestResultHeading")));
    click(QStringLiteral("keyTestResult_ok"));
    ASSERT_TRUE(waitUntil([&] { return !sheet().state().keyTestResult; }));

    // eBay: the developer keys, Connect, the consent page "answered" by the fake, the callback pasted.
    click(QStringLiteral("ebayConnectionSectionHeader"));
    ASSERT_NO_FATAL_FAILURE(typeIntoField("ebayClientIDField", "app-id"));
    ASSERT_NO_FATAL_FAILURE(typeIntoField("ebayClientSecretField", clientSecret));
    ASSERT_NO_FATAL_FAILURE(typeIntoField("ebayRuNameField", "Seller-RuName"));
    ASSERT_EQ(sheet().state().credentials(live).clientSecret, clientSecret);
    click(QStringLiteral("connectEbayAccountButton"));
    ASSERT_TRUE(waitUntil([&] { return desktop->opened.size() == 1; })) << "eBay's consent page opens";
    const EbayOAuthEnvironmentCredentials started = sheet().state().credentials(live);
    EXPECT_EQ(desktop->opened[0].queryValue("state"), started.state);
    ebay.issueAuthorizationCode(code, started.codeVerifier, EbayOAuthDefaults::recommendedScopes(live));
    // The answer of another sign-in, pasted by mistake: refused before eBay is asked, in the check's own words.
    const std::string stranger = "https://auth2.ebay.com/oauth2/ThirdPartyAuthSucessFailure?isAuthSuccessful=true"
                                 "&state=another-sign-in&code=" +
                                 percentEncodeQueryValue(code) + "&expires_in=299";
    ASSERT_NO_FATAL_FAILURE(typeIntoField("authorizationCodeField", stranger));
    ASSERT_TRUE(waitUntil([&] { return store().lastErrorMessage().has_value(); }, 10s));
    EXPECT_EQ(*store().lastErrorMessage(),
              "Failed to exchange eBay authorization code for Live: " +
                  std::string(EbayAuthorizationCoordinator::authorizationStateMismatchMessage));
    EXPECT_EQ(exchanges(), 0u);
    pause(300ms);
    EXPECT_EQ(shownTextsContaining(QStringLiteral("API request failed")), 0) << "no transport prefix on screen";
    // Told in the code window the seller pasted into, not behind it.
    QQuickItem* told = waitForItem(QStringLiteral("storeMessageAlertMessage"));
    ASSERT_TRUE(told);
    EXPECT_EQ(told->window(), itemInAnyWindow(QStringLiteral("authorizationCodeFieldInput"))->window());
    EXPECT_EQ(told->property("text").toString().toStdString(), *store().lastErrorMessage());
    screenshot(QStringLiteral("3-another-sign-ins-answer"), told);
    click(QStringLiteral("storeMessageAlertButton0"));
    ASSERT_TRUE(waitUntil([&] { return !store().lastErrorMessage(); }));
    QQuickItem* codeInput = waitForItem(QStringLiteral("authorizationCodeFieldInput"));
    ASSERT_TRUE(codeInput);
    scrollIntoView(codeInput);
    click(codeInput);
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Delete);
    const std::string callback = "https://auth2.ebay.com/oauth2/ThirdPartyAuthSucessFailure?isAuthSuccessful=true"
                                 "&state=" +
                                 started.state + "&code=" + percentEncodeQueryValue(code) + "&expires_in=299";
    ASSERT_NO_FATAL_FAILURE(typeIntoField("authorizationCodeField", callback));
    screenshot(QStringLiteral("3-callback-pasted"), itemInAnyWindow(QStringLiteral("authorizationCodeFieldInput")));
    ASSERT_TRUE(waitUntil([&] { return exchanges() == 1 && !sheet().state().oauthExchangeEnvironment; }, 20s));
    pause(150ms);
    EXPECT_EQ(exchanges(), 1u) << "the code is exchanged once";

    // The seller's workspace, named after the eBay user.
    ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, sellerID);
    const auto& workspaces = store().sellerWorkspaceRegistry().workspaces;
    ASSERT_EQ(workspaces.size(), 1u);
    EXPECT_EQ(workspaces[0].displayUsername(), "vintage_finds_co");
    ASSERT_TRUE(waitForItem(QStringLiteral("sellerWorkspaceCardList")));
    screenshot(QStringLiteral("4-signed-in"), itemInAnyWindow(QStringLiteral("sellerWorkspaceCardList")));
    // The draft saved just before went with the seller, and no copy stayed behind.
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].editorSnapshot.title, "Brass lamp, rewired");
    EXPECT_EQ(store().backings().draftsFilePath,
              folders.workspacePaths(*store().profile().activeProductionSellerWorkspaceID).draftsFilePath);
    EXPECT_FALSE(files::exists(pending.draftsFilePath));

    click(QStringLiteral("saveProfileButton"));
    ASSERT_TRUE(waitUntil([&] { return !view().sheets()->isPresented(SheetRouter::ProfileSheet); }, 10s));
    screenshot(QStringLiteral("5-saved"));

    // No secret in any file; the keyring holds them for the next launch.
    quit();
    expectDataFolderClean({openAIKey, code});
    relaunch();
    EXPECT_EQ(store().profile().openAIAPIKey, openAIKey);
    EXPECT_EQ(store().profile().ebayProductionCredentials.clientSecret, clientSecret);
    ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
    const auto session =
        EbayOAuthSessionStore(secureStore).workspaceSession(*store().profile().activeProductionSellerWorkspaceID);
    ASSERT_TRUE(session);
    EXPECT_FALSE(session->refreshToken.empty());
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].editorSnapshot.title, "Brass lamp, rewired");
    EXPECT_FALSE(files::exists(pending.draftsFilePath));
}

} // namespace
} // namespace quendral
