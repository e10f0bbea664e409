// Outcomes that end side by side, in the real window: each stays until the
// seller has read it. Two saves of rows as drafts copy (a gate in the test's
// own copier holds their copies) while the seller's "Exchange Now" fails for
// want of a network: the exchange's failure shows in the code window the
// seller is in, then each save's own failure, none wiping another; every one
// waits in the Activity Center, and the rows left in the Draft Queue say why.
// An alert the seller has not read stays when an unrelated save lands clean.
// A deletion's confirmation says a save still copies only while one does, and
// a save that ends while it is up is told over the sheet under the title the
// wait gives it. A wait for saves counts the save that starts after the click.

#include <QQuickItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/ActivityCenter/ActivityCenter.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Profile/EbayConnection.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/RunActivity/OverlayCard.h"
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/FakeEbayService.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const SellerWorkspaceID sellerS(EbayEnvironment::production, test_support::EbaySyncStoreFixture::sellerID);
const SellerWorkspaceID sellerT(EbayEnvironment::production, "second-seller");

struct OutcomesJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    /// Per row letter ('a' ...): while set, that row's photo copies wait.
    std::array<std::atomic<bool>, 8> held{};
    std::array<std::atomic<int>, 8> copiesStarted{};

    OutcomesJourneyEndToEndTest() : JourneyHarness(QStringLiteral("Outcomes"))
    {
        for (std::atomic<bool>& gate : held) gate = true;
    }

    /// A run row of the Draft Builder whose run succeeded: `photos` photos
    /// named "<letter>-<n>.jpg", the last one's file gone when `missingLast`.
    Uuid addRow(char letter, int photos, bool missingLast = false)
    {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        for (int index = 0; index < photos; ++index) {
            const std::string name = std::string(1, letter) + "-" + std::to_string(index) + ".jpg";
            ImportedImage photo(Uuid::random(), name, Uuid::random().uuidString() + ".jpg", now, 0);
            if (!(missingLast && index == photos - 1)) {
                files::writeAtomically(store().backings().imageFolder / photo.storedFilename, "bytes of " + name);
            }
            row.images.push_back(photo);
        }
        std::vector<ImageRow> rows = store().photoLibrary()->rows();
        rows.push_back(row);
        store().photoLibrary()->setRows(rows);
        auto results = store().photoLibrary()->rowRunResultsByRowID();
        RowRunResult result;
        result.rowID = row.id;
        result.status = RowRunStatus::success;
        result.runTypeName = "General";
        result.identifiedItem = result.ebayTitleSuggestion = "Item " + std::string(1, letter);
        result.ebaySuggestedListPrice = "12.5";
        results[row.id] = result;
        store().photoLibrary()->setRowRunResultsByRowID(results);
        return row.id;
    }

    /// The copies of each row wait at the gate of its letter; a save cancelled meanwhile stops there.
    void holdCopiesAtTheirGates()
    {
        store().drafts()->setRowPhotoCopier([this](const fs::path& source, const fs::path& folder,
                                                   const CancellationToken& cancellation, std::string_view photoName) {
            const auto gate = static_cast<std::size_t>(photoName.front() - 'a');
            ++copiesStarted[gate];
            // A minute is only the far time-out of a test whose gate never opens.
            const Clock::time_point until = Clock::now() + 60s;
            while (held[gate] && Clock::now() < until)
                if (!cancellation.waitFor(10ms)) throw CancellationError();
            return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
        });
    }
    void open(char letter) { held[static_cast<std::size_t>(letter - 'a')] = false; }

    /// The run's drafts in the Draft Queue, as a finished run leaves them.
    void showTheDraftQueue()
    {
        view().viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        view().viewState().setMainScreenMode(MainScreenMode::draftBuilder);
        view().draftWorkflows()->refreshPostRunListingEntries();
    }

    /// A second caller's save of rows (as the post-run publish saves its row), beside the queue's own.
    void saveBesideTheQueue(std::vector<Uuid> rowIDs)
    {
        AppStore* saving = &store();
        store().jobs().start(
            [saving, rowIDs](const AsyncJobs::Context& context) {
                return saving->drafts()->saveRowsAsDrafts(context, rowIDs, {}, {});
            },
            [saving](const std::vector<Uuid>& saved) { saving->drafts()->removeRowsAfterDraftSave(saved); },
            [](std::exception_ptr) {});
    }

    int draftsCopying()
    {
        const std::optional<DraftSaveWaitRules::Copying> copying = store().sellerWorkspaceWrites().copying();
        return copying ? copying->drafts : 0;
    }

    void openTheProfileSheet()
    {
        view().sheets()->present(SheetRouter::ProfileSheet);
        ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->hasLoadedProfile(); }));
    }
    EbayConnection& connection() { return *qobject_cast<EbayConnection*>(view().profileSheet()->ebayConnection()); }

    static QString shownText(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    static bool isShown(const QString& name)
    {
        QQuickItem* item = itemInAnyWindow(name);
        return item && item->isVisible();
    }
    /// The store's message shown over whichever window is on top; null when none shows.
    static QQuickItem* shownMessage()
    {
        QQuickItem* message = itemInAnyWindow(QStringLiteral("storeMessageAlertMessage"));
        return message && message->isVisible() ? message : nullptr;
    }

    /// Reads, with the alert's OK, every message the window on top shows, in
    /// the order shown: "<title>|<message>" each.
    std::vector<std::string> readEveryMessageShownIn(QWindow* window)
    {
        std::vector<std::string> read;
        while (waitUntil([] { return shownMessage() != nullptr; }, read.empty() ? 5000ms : 1500ms)) {
            QQuickItem* message = shownMessage();
            EXPECT_EQ(message->window(), window) << "told in the window the seller is in";
            read.push_back(shownText(itemInAnyWindow(QStringLiteral("storeMessageAlertTitle"))).toStdString() + "|" +
                           shownText(message).toStdString());
            const std::size_t waiting = store().lastErrorMessages().size();
            click(QStringLiteral("storeMessageAlertButton0"));
            EXPECT_TRUE(waitUntil([&] { return store().lastErrorMessages().size() == waiting - 1; }))
                << "OK reads the message shown";
            if (read.size() > 8) break;
        }
        return read;
    }

    std::vector<AppOperationLock> toldEntries(const std::string& title)
    {
        std::vector<AppOperationLock> entries;
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::toldFailure && lock.title == title) entries.push_back(lock);
        }
        return entries;
    }

    /// Two sellers known, S in use.
    void twoSellersWithSInUse()
    {
        signInAndRemember();
        store().activateSellerWorkspace(
            {.userId = sellerT.userID, .username = "second_seller", .registrationMarketplaceId = "EBAY_US"},
            EbayEnvironment::production);
        store().switchSellerWorkspace(sellerS);
    }
    /// The eBay card of the profile sheet open, down to its seller workspace cards.
    void openTheEbayCard()
    {
        if (!view().profileSheet()->isEbaySectionExpanded()) click(QStringLiteral("ebayConnectionSectionHeader"));
        ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->isEbaySectionExpanded(); }));
    }
    /// The workspace card's button of S (the one in use, whose Switch cannot be pressed), or T's Switch.
    QQuickItem* workspaceButton(bool deleteS)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (int card = 0; card < 2; ++card) {
                QQuickItem* remove = itemInAnyWindow(QStringLiteral("workspaceDeleteButton%1").arg(card));
                QQuickItem* change = itemInAnyWindow(QStringLiteral("workspaceSwitchButton%1").arg(card));
                if (!remove || !change || !remove->isVisible()) continue;
                if (deleteS && remove->isEnabled() && !change->isEnabled()) found = remove;
                if (!deleteS && change->isVisible() && change->isEnabled()) found = change;
            }
            return found != nullptr;
        }));
        if (found) scrollIntoView(found);
        return found;
    }
};

TEST_F(OutcomesJourneyEndToEndTest, TwoSavesAndAFailedExchangeEachStayUntilTheSellerHasReadThem)
{
    launch();
    signInAndRemember();
    holdCopiesAtTheirGates();
    const Uuid rowA = addRow('a', 2);
    const Uuid rowB = addRow('b', 2, true);
    const Uuid rowC = addRow('c', 2);
    const Uuid rowD = addRow('d', 2, true);
    showTheDraftQueue();

    // Both saves copy, A's and C's photos held at their gates.
    view().draftSaveOrchestration()->startDraftSave({rowA, rowB}, {});
    saveBesideTheQueue({rowC, rowD});
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 4; })) << draftsCopying();

    // The seller signs in again from the profile sheet; eBay cannot be reached for the code.
    ASSERT_NO_FATAL_FAILURE(openTheProfileSheet());
    // Every attempt's connection is dropped, retries included; only "Exchange Now" exchanges.
    for (int attempt = 0; attempt < 6; ++attempt)
        ebay.enqueue("POST", std::string(FakeEbayService::tokenPath), ScriptedResponse::dropped());
    connection().setAutoExchangeDelayMs(10 * 60 * 1000);
    connection().connectAccount();
    ASSERT_TRUE(waitUntil([] { return isShown(QStringLiteral("exchangeNowButton")); }));
    QWindow* codeWindow = itemInAnyWindow(QStringLiteral("exchangeNowButton"))->window();
    connection().setAuthorizationCode(QStringLiteral("v^1.1#i^1#f^0#r^1#I^3#p^3#t^Ul41XzA6MEJCQTdBNjRF"));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* button = itemInAnyWindow(QStringLiteral("exchangeNowButton"));
        return button && button->isEnabled();
    }));
    click(QStringLiteral("exchangeNowButton"));

    // Told in the code window itself, where "Exchange Now" was pressed.
    ASSERT_TRUE(waitUntil([] { return shownMessage() != nullptr; }, 30s)) << "the failed exchange is told";
    EXPECT_EQ(shownMessage()->window(), codeWindow);
    EXPECT_TRUE(shownText(shownMessage())
                    .startsWith(QStringLiteral("Failed to exchange eBay authorization code for "
                                               "Live: ")))
        << shownText(shownMessage()).toStdString();
    screenshot(QStringLiteral("1-exchange-failure-in-the-code-sheet"), shownMessage());

    // The saves end meanwhile, each with a row whose photo is gone.
    for (const char letter : {'a', 'b', 'c', 'd'}) open(letter);
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 0 && store().drafts()->savedDrafts().size() == 2u; }, 20s));
    ASSERT_TRUE(waitUntil([&] { return store().lastErrorMessages().size() == 3u; })) << "each outcome its own";

    const std::vector<std::string> read = readEveryMessageShownIn(codeWindow);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[0].starts_with("Something Went Wrong|Failed to exchange eBay authorization code for Live: "))
        << read[0];
    for (const char* photo : {"b-1.jpg", "d-1.jpg"}) {
        const bool told = std::any_of(read.begin() + 1, read.end(), [&](const std::string& shown) {
            return shown.starts_with("Draft Save Partly Failed|Saved 1 draft, but some groups failed:\nGroup ") &&
                   shown.ends_with(std::string(": Missing source image ") + photo + ".");
        });
        EXPECT_TRUE(told) << photo << " was never told";
    }
    EXPECT_FALSE(shownMessage());

    // Every failure waits in the Activity Center, read or not, until dismissed.
    const std::vector<AppOperationLock> signIn = toldEntries("eBay Sign-In");
    ASSERT_EQ(signIn.size(), 1u);
    EXPECT_EQ(signIn[0].status.kind, AppOperationStatus::Kind::failed);
    const std::vector<AppOperationLock> saves = toldEntries("Draft Save");
    ASSERT_EQ(saves.size(), 2u);
    for (const AppOperationLock& save : saves) EXPECT_EQ(save.status.kind, AppOperationStatus::Kind::partlySucceeded);
    click(QStringLiteral("completionCloseButton"));
    ASSERT_TRUE(waitUntil([] { return !isShown(QStringLiteral("exchangeNowButton")); }));
    click(QStringLiteral("profileCloseButton"));
    ASSERT_TRUE(waitUntil([] { return !itemInAnyWindow(QStringLiteral("profileSheetView")); }));
    click(QStringLiteral("activityButton"));
    for (const AppOperationLock& entry : {signIn[0], saves[0], saves[1]}) {
        const QString row = QStringLiteral("operationRow_") + QString::fromStdString(entry.id.uuidString());
        EXPECT_TRUE(waitUntil([&] { return isShown(row); })) << entry.title << ": " << entry.detail;
    }
    screenshot(QStringLiteral("2-failures-kept-in-the-activity-center"));
    click(QStringLiteral("activityButton"));

    // The rows left in the queue say why.
    ASSERT_EQ(store().photoLibrary()->rows().size(), 2u);
    EXPECT_TRUE(store().photoLibrary()->rowWithID(rowB));
    EXPECT_TRUE(store().photoLibrary()->rowWithID(rowD));
    const auto cardsSay = [] {
        std::vector<std::string> reasons;
        for (int card = 0; card < 2; ++card) {
            QQuickItem* reason = itemInside(QStringLiteral("postRunListingCard_%1").arg(card),
                                            QStringLiteral("postRunListingCardUnsavedReason"));
            if (reason && reason->isVisible()) reasons.push_back(shownText(reason).toStdString());
        }
        std::sort(reasons.begin(), reasons.end());
        return reasons;
    };
    EXPECT_TRUE(waitUntil([&] {
        return cardsSay() == std::vector<std::string>{"Not saved: Missing source image b-1.jpg.",
                                                      "Not saved: Missing source image d-1.jpg."};
    })) << "each unsaved row's card says why";
    screenshot(QStringLiteral("3-unsaved-rows-say-why"));
}

TEST_F(OutcomesJourneyEndToEndTest, AnAlertTheSellerHasNotReadStaysWhenAnotherSaveLandsClean)
{
    launch();
    // The seller's workspace is known, its eBay sign-in gone.
    signInAndRemember();
    EbayOAuthSessionStore(secureStore).clearWorkspaceSession(sellerS);
    holdCopiesAtTheirGates();
    const Uuid row = addRow('e', 2);
    showTheDraftQueue();
    view().draftSaveOrchestration()->startDraftSave({row}, {});
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 1; }));

    // Not signed in to eBay: the sync is refused, and the window says so.
    view().sellerListingsWorkspace()->syncSellerListings();
    const QString refusal = QStringLiteral("Authorize eBay OAuth for Live in Profile before syncing seller listings.");
    ASSERT_TRUE(waitUntil([&] { return shownText(itemInAnyWindow(QStringLiteral("errorAlertMessage"))) == refusal; }))
        << store().lastErrorMessage().value_or("<none>") << " / "
        << shownText(itemInAnyWindow(QStringLiteral("errorAlertMessage"))).toStdString();

    // The save lands clean while the seller reads.
    open('e');
    ASSERT_TRUE(waitUntil([&] { return !store().photoLibrary()->rowWithID(row); }, 20s));
    store().drafts()->files().flushSavedDraftWrites();
    pause(300ms);
    QQuickItem* message = itemInAnyWindow(QStringLiteral("errorAlertMessage"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisible()) << "the alert stays until the seller has read it";
    EXPECT_EQ(shownText(message), refusal);
    screenshot(QStringLiteral("4-refusal-stays-after-a-clean-save"));
    click(QStringLiteral("errorAlertButton0"));
    EXPECT_TRUE(waitUntil([] { return !isShown(QStringLiteral("errorAlertMessage")); }));
}

TEST_F(OutcomesJourneyEndToEndTest, ADeletionsConfirmationFollowsTheSaveAndItsEndIsToldOverTheSheet)
{
    launch();
    twoSellersWithSInUse();
    holdCopiesAtTheirGates();
    const Uuid rowF = addRow('f', 2);
    const Uuid rowG = addRow('g', 1, true);
    showTheDraftQueue();
    view().draftSaveOrchestration()->startDraftSave({rowF, rowG}, {});
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 2; }));

    ASSERT_NO_FATAL_FAILURE(openTheProfileSheet());
    ASSERT_NO_FATAL_FAILURE(openTheEbayCard());
    QQuickItem* deleteS = workspaceButton(true);
    ASSERT_TRUE(deleteS);
    click(deleteS);
    QQuickItem* confirmation = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        confirmation = itemInAnyWindow(QStringLiteral("workspaceDeletionConfirmationMessage"));
        return confirmation && confirmation->isVisible();
    }));
    EXPECT_TRUE(
        shownText(confirmation)
            .contains(QStringLiteral("A save is still copying the photos of 2 drafts into this seller workspace")))
        << shownText(confirmation).toStdString();

    // The save ends while the seller reads: the confirmation says what is so now.
    open('f');
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 0; }, 20s));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* shown = itemInAnyWindow(QStringLiteral("workspaceDeletionConfirmationMessage"));
        return shown && !shownText(shown).contains(QStringLiteral("A save is still copying"));
    })) << "still says: "
        << shownText(itemInAnyWindow(QStringLiteral("workspaceDeletionConfirmationMessage"))).toStdString();
    screenshot(QStringLiteral("5-confirmation-once-the-save-ended"),
               itemInAnyWindow(QStringLiteral("workspaceDeletionConfirmationMessage")));

    // Cancelled: the save's end is told over the sheet, under the wait's title, not behind it.
    click(QStringLiteral("workspaceDeletionConfirmationButton1"));
    QWindow* sheetWindow = itemInAnyWindow(QStringLiteral("profileSheetView"))->window();
    ASSERT_TRUE(waitUntil([] { return shownMessage() != nullptr; })) << "the save's failure is told";
    EXPECT_EQ(shownMessage()->window(), sheetWindow);
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("storeMessageAlertTitle"))),
              QStringLiteral("Draft Save Partly Failed"));
    EXPECT_EQ(shownText(shownMessage()).toStdString(),
              "Saved 1 draft, but some groups failed:\nGroup 1: Missing source image g-0.jpg.");
    EXPECT_FALSE(isShown(QStringLiteral("errorAlertMessage"))) << "nothing waits behind the sheet";
    screenshot(QStringLiteral("6-deletion-cancelled-save-told-over-the-sheet"), shownMessage());
    click(QStringLiteral("storeMessageAlertButton0"));
    EXPECT_TRUE(waitUntil([] { return shownMessage() == nullptr; }));
    EXPECT_TRUE(store().lastErrorMessages().empty());
    ASSERT_EQ(toldEntries("Draft Save").size(), 1u);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID, sellerS) << "nothing was deleted";
}

TEST_F(OutcomesJourneyEndToEndTest, TheWaitCountsASaveThatStartsAfterTheClick)
{
    launch();
    twoSellersWithSInUse();
    holdCopiesAtTheirGates();
    // Four saves hold the four workers; a fifth waits for one of them.
    std::vector<Uuid> rows;
    for (const char letter : {'a', 'b', 'c', 'd'}) rows.push_back(addRow(letter, 2));
    const Uuid fifthFirst = addRow('e', 2);
    const Uuid fifthSecond = addRow('e', 1);
    for (const Uuid& row : rows) saveBesideTheQueue({row});
    ASSERT_TRUE(waitUntil([&] { return draftsCopying() == 4; }));
    saveBesideTheQueue({fifthFirst, fifthSecond});

    ASSERT_NO_FATAL_FAILURE(openTheProfileSheet());
    ASSERT_NO_FATAL_FAILURE(openTheEbayCard());
    QQuickItem* switchToT = workspaceButton(false);
    ASSERT_TRUE(switchToT);
    click(switchToT);
    ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->draftSaveWaitCard()->isShown(); }));
    const QString overlay = QStringLiteral("profileSheetDraftSaveOverlay");
    const auto waitSays = [&](const QString& start) {
        for (int row = 0; row < 4; ++row) {
            const QString text = shownText(itemInside(overlay, QStringLiteral("blockingOverlayRow_%1").arg(row)));
            if (text.startsWith(start)) return text;
        }
        return QString();
    };
    ASSERT_TRUE(waitUntil([&] { return waitSays(QStringLiteral("Copying the photos of 4 drafts")) != QString(); }));
    EXPECT_EQ(waitSays(QStringLiteral("Copying photo ")), QStringLiteral("Copying photo 1 of 8..."));

    // The first save lands; the fifth takes its worker and copies, the switch's own wait still queued.
    open('a');
    ASSERT_TRUE(waitUntil([&] { return copiesStarted[static_cast<std::size_t>('e' - 'a')] > 0; }, 20s));
    EXPECT_TRUE(waitUntil([&] {
        return waitSays(QStringLiteral("Copying the photos of 5 drafts")) != QString() &&
               waitSays(QStringLiteral("Copying photo ")) == QStringLiteral("Copying photo 1 of 9...");
    })) << waitSays(QStringLiteral("Copying the photos")).toStdString()
        << " / " << waitSays(QStringLiteral("Copying photo ")).toStdString();
    screenshot(QStringLiteral("7-the-wait-counts-the-fifth-save"), itemInAnyWindow(overlay));

    for (const char letter : {'b', 'c', 'd', 'e'}) open(letter);
    EXPECT_TRUE(waitUntil([&] { return store().profile().activeProductionSellerWorkspaceID == sellerT; }, 30s))
        << "the switch goes on once every save has ended";
}

} // namespace
} // namespace quendral
