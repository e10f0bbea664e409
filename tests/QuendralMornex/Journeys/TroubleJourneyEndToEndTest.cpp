// Trouble on the seller's way, each met through the window. The AI provider
// answers a Draft Builder run's identification with a rate limit (Retry-After
// 7 s), then fails twice with a server error: the waits come from the answers,
// the run's status says the row failed, the queue shows its build as failed,
// and no answer of the provider reaches the screen; after a Reset the next
// run builds the draft. The eBay connection drops while a saved draft is
// published: one alert says so, the draft stays saved and nothing is recorded
// as published, and the next Publish lists it. A damaged "saved-drafts.json"
// on launch is set aside beside itself, unchanged, and one alert names it and
// says where; every other file is read, the next saved draft starts the file
// anew, and the launch after reads every file. A damaged "profile.json" on
// launch hides no draft: the seller's workspace stays open, a draft saved
// then joins the others, and once the profile is restored the next launch
// shows them all. Fill Blank Specifics without an AI key says why once, on
// the draft's status line.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* openAIKey = "sk-proj-trouble-journey-5e0b";

struct TroubleJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};

    TroubleJourneyEndToEndTest() : JourneyHarness(9)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
    }

    /// The application launched on what earlier sessions left: the seller
    /// signed in, the account data and the category cached, an OpenAI key in
    /// the keyring.
    void launchSetUp()
    {
        launch();
        signInAndRemember();
        cacheAccountData();
        store().ebaySnapshotStore().saveAccountData(*store().cachedEbayAccountData(EbayEnvironment::production),
                                                    EbayEnvironment::production);
        storeCategory();
        useOpenAIKey(openAIKey);
        store().profileSecretsStore().persistFrom(store().profile());
        store().saveProfileToDisk();
        relaunch();
    }

    /// One row of two photos in Draft Builder.
    Uuid addOneRow()
    {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        for (int index = 0; index < 2; ++index) {
            const std::string name = "trouble-" + std::to_string(index) + ".jpg";
            files::writeAtomically(store().backings().imageFolder / name, test::jpegPhoto(320, 240, 0.85, 21 + index));
            row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
        }
        store().photoLibrary()->setRows({row});
        return row.id;
    }

    /// "Build Drafts", confirmed in the window's dialog.
    void startTheRun()
    {
        ASSERT_TRUE(waitUntil([] { return canPress(QStringLiteral("runAction_run")); })) << "Build Drafts is enabled";
        click(QStringLiteral("runAction_run"));
        click(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::generalRun) + QStringLiteral("Button0"));
    }

    /// Waits until the run has ended and the draft queue has loaded its first
    /// card, with nothing over the window.
    bool waitForTheQueue()
    {
        return waitUntil(
            [&] {
                QQuickItem* card = itemInAnyWindow(QStringLiteral("postRunListingCard_0"));
                return endedRun() && !view().viewState().draftsState().isHydratingPostRunDraftPool &&
                       !isShown(QStringLiteral("workspaceOverlay")) && card && card->isVisible() &&
                       card->property("readinessKind").toString() != QStringLiteral("checking") &&
                       view().draftQueueWorkspace()->detailState() != DraftQueueWorkspace::DetailState::Hydrating;
            },
            60s);
    }

    /// The run's lock, once it has ended.
    const AppOperationLock* endedRun()
    {
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return &lock;
        }
        return nullptr;
    }

    /// The named item shows in some window.
    static bool isShown(const QString& objectName)
    {
        QQuickItem* item = itemInAnyWindow(objectName);
        return item && item->isVisible();
    }
    /// The named item shows and takes clicks.
    static bool canPress(const QString& objectName)
    {
        QQuickItem* item = itemInAnyWindow(objectName);
        return item && item->isVisible() && item->isEnabled();
    }

    /// The text the main window's error alert shows; empty when none is open.
    static QString alertMessage()
    {
        QQuickItem* message = itemInAnyWindow(QStringLiteral("errorAlertMessage"));
        return message && message->isVisible() ? message->property("text").toString() : QString();
    }
    void acknowledgeTheAlert()
    {
        click(QStringLiteral("errorAlertButton0"));
        ASSERT_TRUE(waitUntil([&] { return alertMessage().isEmpty(); }));
    }

    /// A Draft Builder run of one row, its draft saved for later in the window.
    void saveANewDraftThroughARun()
    {
        queueRun.answer();
        store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
        lastSavedRow = addOneRow();
        click(QStringLiteral("sidebarItem_draftBuilder"));
        ASSERT_NO_FATAL_FAILURE(startTheRun());
        ASSERT_TRUE(waitForTheQueue()) << store().lastErrorMessage().value_or("");
        ASSERT_TRUE(waitUntil([&] {
            return view().draftQueueWorkspace()->detailState() == DraftQueueWorkspace::DetailState::Editor &&
                   isShown(QStringLiteral("postRunPhoto_1"));
        })) << "the draft is open in the editor";
        click(QStringLiteral("postRunSaveForLaterButton"));
        ASSERT_TRUE(waitUntil([&] { return !store().photoLibrary()->rowWithID(lastSavedRow); }, 30s))
            << store().lastErrorMessage().value_or("");
        store().drafts()->files().flushSavedDraftWrites();
    }
    /// The row `saveANewDraftThroughARun` saved last.
    Uuid lastSavedRow;

    /// The identification requests the provider received (not the category, fill or refinement steps).
    std::size_t identificationRequests() const
    {
        std::size_t count = 0;
        for (const RecordedRequest& request : openAI.requests("chat")) {
            const std::string& body = request.body;
            count += body.find("ebay_listing_description") == std::string::npos &&
                     body.find("field_values") == std::string::npos && body.find("category_path") == std::string::npos;
        }
        return count;
    }
};

TEST_F(TroubleJourneyEndToEndTest, TheAIProviderRateLimitsThenFailsAndTheNextRunBuildsTheDraft)
{
    launchSetUp();
    queueRun.answer();
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const Uuid row = addOneRow();
    // The identification meets a rate limit, then the service's own failure, twice.
    openAI.enqueue("chat", openAI.rateLimited(7));
    openAI.enqueue("chat", openAI.serverError());
    openAI.enqueue("chat", openAI.serverError());
    click(QStringLiteral("sidebarItem_draftBuilder"));
    screenshot(QStringLiteral("1-one-row"));

    ASSERT_NO_FATAL_FAILURE(startTheRun());
    ASSERT_TRUE(waitForTheQueue()) << store().lastErrorMessage().value_or("");
    // The waits between the attempts: the provider's Retry-After, then the server error's cool-down.
    EXPECT_EQ(sleeps(), (std::vector<double>{7, 6}));
    const RowRunResult& failed = store().photoLibrary()->rowRunResultsByRowID().at(row);
    ASSERT_EQ(failed.status, RowRunStatus::failed);
    // The run's status says what happened; the queue shows the row's build as failed.
    ASSERT_TRUE(waitUntil([&] { return isShown(QStringLiteral("failedResultSection")); }, 30s));
    QQuickItem* status = itemInside(QStringLiteral("activityCapsule"), QStringLiteral("capsuleText"));
    ASSERT_TRUE(status && status->isVisible());
    EXPECT_TRUE(status->property("text").toString().startsWith(
        QStringLiteral("Draft building complete: 0 completed, 1 failed (Draft Builder).")))
        << status->property("text").toString().toStdString();
    screenshot(QStringLiteral("2-row-failed"));
    // The row tells what happened in the seller's words, without the status or the attempts.
    const std::string told = "OpenAI is having trouble right now. Try again in a few minutes.";
    EXPECT_EQ(failed.rawResponse, told);
    QQuickItem* card = itemInAnyWindow(QStringLiteral("postRunListingCardReadiness"));
    ASSERT_TRUE(card) << "the queue's card of the row";
    EXPECT_EQ(card->property("text").toString().toStdString(), told);
    // Neither the provider's answers nor the key reach the screen.
    for (const char* raw : {"The server had an error", "Rate limit reached", "server_error", "{\"error",
                            "API request failed", "attempts)", openAIKey})
        EXPECT_EQ(shownTextsContaining(QString::fromLatin1(raw)), 0) << raw;
    // The run log keeps the whole reason, with the attempts it took.
    ASSERT_TRUE(store().runs()->lastRunLogFilePath());
    const std::string log = files::readTextFile(*store().runs()->lastRunLogFilePath());
    EXPECT_NE(log.find("Error: API request failed (500): The server had an error while processing your request. "
                       "Sorry about that! (after 3 attempts)"),
              std::string::npos)
        << log;

    // The seller starts over and builds the row again; the provider is well again.
    click(QStringLiteral("runAction_reset"));
    click(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::reset) + QStringLiteral("Button0"));
    ASSERT_TRUE(waitUntil([&] { return store().photoLibrary()->rows().empty(); }));
    const Uuid again = addOneRow();
    const std::size_t before = identificationRequests();
    ASSERT_NO_FATAL_FAILURE(startTheRun());
    ASSERT_TRUE(waitForTheQueue()) << store().lastErrorMessage().value_or("");
    ASSERT_TRUE(waitUntil([&] {
        const auto& results = store().photoLibrary()->rowRunResultsByRowID();
        return results.contains(again) && isShown(QStringLiteral("postRunSaveForLaterButton"));
    }));
    EXPECT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(again).status, RowRunStatus::success);
    EXPECT_EQ(identificationRequests(), before + 1);
    EXPECT_TRUE(alertMessage().isEmpty()) << alertMessage().toStdString();
    screenshot(QStringLiteral("3-second-run"));
    quit();

    expectDataFolderClean({openAIKey});
}

TEST_F(TroubleJourneyEndToEndTest, TheEbayConnectionDropsDuringAPublishAndTheNextPublishListsTheDraft)
{
    launchSetUp();
    saveDraft(makeDraftWithRealPhotos());
    click(QStringLiteral("sidebarItem_drafts"));
    click(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(waitUntil([] { return canPress(QStringLiteral("savedDraftPublishButton")); }))
        << "the draft is ready to publish";
    screenshot(QStringLiteral("4-draft-ready"));

    // eBay's listing call loses its connection before any answer.
    trading.enqueue("AddFixedPriceItem", ScriptedResponse::dropped());
    const QString confirm = WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish) + QStringLiteral("Button0");
    click(QStringLiteral("savedDraftPublishButton"));
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return !alertMessage().isEmpty(); }, 60s)) << "the seller is told";
    pause(200ms);
    // eBay may have listed the draft before the connection went: the seller is told so.
    const QString unconfirmed = QStringLiteral(
        "The listing may already exist on eBay: The connection to eBay was lost before it answered. The draft is kept "
        "and marked; "
        "publishing it again is safe, as eBay refuses a second listing of the same draft, and edits made meanwhile "
        "reach a listing already made by a revision.");
    EXPECT_EQ(alertMessage(), unconfirmed);
    // Said in the alert, and kept on the draft's status line; nowhere else.
    QQuickItem* statusLine = waitForItem(QStringLiteral("savedDraftStatusMessage"));
    ASSERT_TRUE(statusLine);
    EXPECT_EQ(statusLine->property("text").toString(), unconfirmed);
    EXPECT_EQ(shownTextsContaining(QStringLiteral("The connection to eBay was lost")), 2);
    EXPECT_EQ(shownTextsContaining(QStringLiteral("The network connection was lost")), 0)
        << "not the transport's words";
    EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), 1u) << "a listing call is sent once";
    screenshot(QStringLiteral("5-connection-lost"));
    // Nothing recorded as published: the draft is saved as it was, no record, no cached listing.
    EXPECT_NE(store().drafts()->savedDraftWithID(draft.id), nullptr);
    ASSERT_EQ(draftFiles().loadSavedDrafts().size(), 1u);
    EXPECT_EQ(draftFiles().loadSavedDrafts().front().editorSnapshot, draft.editorSnapshot);
    EXPECT_TRUE(draftFiles().loadPublishedDrafts().empty());
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
    EXPECT_FALSE(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production));
    ASSERT_NO_FATAL_FAILURE(acknowledgeTheAlert());

    // The connection is back: Publish again, and the draft is listed and archived.
    ASSERT_TRUE(waitUntil([] { return canPress(QStringLiteral("savedDraftPublishButton")); }));
    click(QStringLiteral("savedDraftPublishButton"));
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return draftFiles().loadPublishedDrafts().size() == 1u; }, 60s))
        << store().lastErrorMessage().value_or("");
    EXPECT_EQ(draftFiles().loadPublishedDrafts().front().publishEvents.at(0).listingID, listingID);
    const auto creates = trading.requests("AddFixedPriceItem");
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(creates[1], "Item/UUID"),
              FakeEbayTrading::requestElementTexts(creates[0], "Item/UUID"))
        << "the second publish is the same create, which eBay would refuse had the first listed the draft";
    EXPECT_TRUE(draftFiles().loadSavedDrafts().empty());
    EXPECT_TRUE(alertMessage().isEmpty()) << alertMessage().toStdString();
    screenshot(QStringLiteral("6-published"));
    quit();

    expectDataFolderClean({openAIKey});
}

TEST_F(TroubleJourneyEndToEndTest, FillBlankSpecificsWithoutAKeySaysWhyOnceOnTheDraftsStatusLine)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    storeCategory();
    saveDraft(makeDraftWithRealPhotos());

    click(QStringLiteral("sidebarItem_drafts"));
    click(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(waitUntil([] { return canPress(QStringLiteral("savedDraftFillButton")); }));
    click(QStringLiteral("savedDraftFillButton"));
    click(QStringLiteral("fillPhotoChoiceFill"));
    const QString why = QStringLiteral("Add OpenAI API Key in Profile before filling blank item specifics.");
    QQuickItem* statusLine = waitForItem(QStringLiteral("savedDraftStatusMessage"));
    ASSERT_TRUE(statusLine);
    ASSERT_TRUE(waitUntil([&] {
        return statusLine->property("text").toString().contains(why) &&
               view().viewState().operationsState().fillingSavedDraftSpecificsIDs.empty();
    })) << statusLine->property("text").toString().toStdString();
    pause(300ms);
    EXPECT_EQ(statusLine->property("text").toString(), QStringLiteral("Fill blank specifics failed: ") + why);
    EXPECT_EQ(shownTextsContaining(why), 1) << "told on the draft's status line, and nowhere else";
    EXPECT_EQ(openAI.requests("chat").size(), 0u);
    screenshot(QStringLiteral("13-fill-without-key"));
    quit();
}

TEST_F(TroubleJourneyEndToEndTest, ADamagedSavedDraftsFileIsSetAsideAndEveryOtherFileIsStillRead)
{
    // An earlier session: one draft published, one saved (its quit leaves that
    // save in the journal, for the next launch to fold), one run's AI usage.
    launchSetUp();
    saveDraft(makeDraftWithRealPhotos());
    const Uuid publishedID = draft.id;
    ASSERT_EQ(publish().listingID, listingID);
    saveDraft(makeDraftWithRealPhotos());
    RunUsageReport usage;
    usage.id = Uuid::random();
    usage.itemCount = 1;
    store().storeRunUsageReport(usage);
    const fs::path savedDrafts = store().backings().draftsFilePath;
    quit();

    // The file is cut short, as a crash in the middle of another program's write would leave it.
    const std::string whole = files::readTextFile(savedDrafts);
    const std::string damaged = whole.substr(0, whole.size() / 2);
    files::writeAtomically(savedDrafts, damaged);
    now = now + std::chrono::hours(30);

    launch();
    ASSERT_TRUE(waitUntil([&] { return !alertMessage().isEmpty(); })) << "the seller is told";
    const QString alert = alertMessage();
    screenshot(QStringLiteral("7-damaged-on-launch"));
    const fs::path keptAs = savedDrafts.parent_path() / "saved-drafts.json.damaged-20270116-090000";
    // The journal holds changes to the file that did not read: it is kept aside with it, a line of its own.
    const QStringList lines = alert.split(QStringLiteral("\n"));
    ASSERT_EQ(lines.size(), 2) << alert.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Could not read saved-drafts.json ("))) << alert.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(". It was kept as saved-drafts.json.damaged-20270116-090000.")))
        << alert.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Could not read saved-drafts.journal (it holds changes to saved-drafts.json, "
                                       "which could not be read). It was kept as "
                                       "saved-drafts.journal.damaged-20270116-090000."));
    EXPECT_FALSE(alert.contains(QStringLiteral("Griffey"))) << "nothing of the file is quoted: " << alert.toStdString();
    ASSERT_TRUE(fs::exists(keptAs));
    EXPECT_EQ(files::readTextFile(keptAs), damaged) << "set aside as found";
    EXPECT_FALSE(fs::exists(savedDrafts));
    // Every other file is read, those after the drafts too.
    EXPECT_EQ(store().profile().openAIAPIKey, openAIKey);
    ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, sellerID);
    EXPECT_TRUE(store().cachedEbayAccountData(EbayEnvironment::production));
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 1u);
    // The usage reports are counted at launch and read when the AI Usage screen first shows.
    EXPECT_TRUE(waitUntil([&] { return store().runs()->runUsageReportCount() == 1u; }));
    store().requestRunUsageReports();
    ASSERT_TRUE(waitUntil([&] { return store().runs()->runUsageReportsLoaded(); }));
    EXPECT_EQ(store().runs()->runUsageReports().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(acknowledgeTheAlert());

    // A new draft from a run, saved for later, starts the drafts file anew; the kept copy is told of no more.
    ASSERT_NO_FATAL_FAILURE(saveANewDraftThroughARun());
    EXPECT_EQ(files::readTextFile(keptAs), damaged);
    EXPECT_EQ(draftFiles().loadSavedDrafts().size(), 1u);
    pause(300ms);
    EXPECT_TRUE(alertMessage().isEmpty()) << alertMessage().toStdString();
    EXPECT_EQ(shownTextsContaining(QStringLiteral("saved-drafts.json.damaged-")), 0);
    screenshot(QStringLiteral("8-saved-again"));

    // The next launch reads every file: the new draft, the published one, the usage, the damaged copy untouched.
    relaunch();
    EXPECT_FALSE(store().lastErrorMessage()) << *store().lastErrorMessage();
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts().front().sourceRowID, lastSavedRow);
    ASSERT_EQ(store().drafts()->publishedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->publishedDrafts().front().sourceDraftID, publishedID);
    EXPECT_TRUE(waitUntil([&] { return store().runs()->runUsageReportCount() == 2u; }));
    store().requestRunUsageReports();
    ASSERT_TRUE(waitUntil([&] { return store().runs()->runUsageReportsLoaded(); }));
    EXPECT_EQ(store().runs()->runUsageReports().size(), 2u);
    EXPECT_EQ(files::readTextFile(keptAs), damaged);
    screenshot(QStringLiteral("9-relaunched"));
    quit();

    expectDataFolderClean({openAIKey});
}

TEST_F(TroubleJourneyEndToEndTest, ADamagedProfileOnLaunchHidesNoDraftAndTheRestoredProfileFindsThemAll)
{
    // An earlier session: the seller signed in, two drafts saved with their photos.
    launchSetUp();
    saveDraft(makeDraftWithRealPhotos());
    const SavedListingDraft first = draft;
    saveDraft(makeDraftWithRealPhotos());
    const SavedListingDraft second = draft;
    quit();

    // The profile is cut short; the seller has a copy of it elsewhere.
    const fs::path profileFile = appFolder / "profile.json";
    const std::string whole = files::readTextFile(profileFile);
    const std::string damaged = whole.substr(0, whole.size() / 3);
    files::writeAtomically(profileFile, damaged);
    now = now + std::chrono::hours(2);

    launch();
    ASSERT_TRUE(waitUntil([&] { return !alertMessage().isEmpty(); })) << "the seller is told";
    const QString alert = alertMessage();
    screenshot(QStringLiteral("10-damaged-profile"));
    EXPECT_TRUE(alert.startsWith(QStringLiteral("Could not read profile.json ("))) << alert.toStdString();
    EXPECT_TRUE(alert.endsWith(QStringLiteral(". It was kept as profile.json.damaged-20270115-050000.")))
        << alert.toStdString();
    EXPECT_EQ(files::readTextFile(appFolder / "profile.json.damaged-20270115-050000"), damaged);
    ASSERT_NO_FATAL_FAILURE(acknowledgeTheAlert());
    // The seller's workspace stays open, with its drafts on screen.
    ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, sellerID);
    EXPECT_EQ(store().profile().openAIAPIKey, openAIKey) << "the key lives in the keyring, not in the file";
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftCard_1")));
    EXPECT_FALSE(itemInAnyWindow(QStringLiteral("savedDraftCard_2")));
    screenshot(QStringLiteral("11-drafts-in-sight"));

    // One draft saved in this session joins them.
    ASSERT_NO_FATAL_FAILURE(saveANewDraftThroughARun());
    EXPECT_EQ(draftFiles().loadSavedDrafts().size(), 3u);
    quit();

    // The profile restored, the next launch shows every draft, with its photos.
    files::writeAtomically(profileFile, whole);
    launch();
    EXPECT_FALSE(store().lastErrorMessage()) << *store().lastErrorMessage();
    std::set<Uuid> shown;
    for (const SavedListingDraft& saved : store().drafts()->savedDrafts()) {
        shown.insert(saved.sourceRowID == lastSavedRow ? Uuid() : saved.id);
        for (const SavedDraftImage& image : saved.images)
            EXPECT_TRUE(fs::is_regular_file(store().backings().draftImagesDirectoryPath / image.storedFilename));
    }
    EXPECT_EQ(shown, (std::set<Uuid>{first.id, second.id, Uuid()}));
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftCard_2")));
    EXPECT_TRUE(alertMessage().isEmpty()) << alertMessage().toStdString();
    screenshot(QStringLiteral("12-profile-restored"));
    quit();

    expectDataFolderClean({openAIKey});
}

} // namespace
} // namespace quendral
