// A seller saves a run row of 24 photos as a draft on a slow disk (a copier
// that takes a quarter of a second a photo, and holds the copies past the
// second until the test lets them go, so that they still copy when Switch is
// pressed however busy the machine) and, while its photos still copy,
// switches to their other seller account in the profile sheet. The switch
// waits for the copies without holding the window: the UI thread keeps
// running, the sheet and the main window show what they wait for, and the
// sheet's Cancel stops the save, whose copies go, whose row stays unsaved,
// and the seller is told; then the switch goes on. A quit during the wait, the
// window closed or a SIGTERM to a real process, ends at once with nothing of
// the save written and the switch not half made. A deletion of the workspace
// while its save copies says so before, while and after it waits.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/ActivityCenter/ActivityCenter.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/DesktopAim.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunActivity/OverlayCard.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/Store/SellerWorkspaceNoticeFile.h"
#include "QuendralMornex/StoreShared/DataFolderLock.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/ChildTestProcess.h"
#include "support/RunRowReadyToSave.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int photoCount = 24;
/// What one photo takes on the slow disk: the whole row six seconds.
constexpr auto copyTime = 250ms;
constexpr const char* signalledFolderVariable = "QUENDRAL_DRAFT_SAVE_WAIT_DATA_FOLDER";
constexpr const char* signalledLine = "DRAFT-SAVE-WAIT ";
const SellerWorkspaceID sellerS(EbayEnvironment::production, test_support::EbaySyncStoreFixture::sellerID);
const SellerWorkspaceID sellerT(EbayEnvironment::production, "second-seller");

SellerWorkspaceStorageCoordinator::WorkspacePaths workspaceOf(const fs::path& dataFolder, const SellerWorkspaceID& id)
{
    return SellerWorkspaceStorageCoordinator(dataFolder / "seller-workspaces").workspacePaths(id);
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

/// Nothing of the save in the seller's folder: no photo copy, no draft.
void expectNothingOfTheSaveIn(const fs::path& dataFolder, const SellerWorkspaceID& seller)
{
    const auto paths = workspaceOf(dataFolder, seller);
    EXPECT_EQ(filesIn(paths.draftImagesDirectoryPath), std::vector<std::string>{}) << seller.userID;
    EXPECT_TRUE(test_support::workspaceDraftFiles(paths).loadSavedDrafts().empty()) << seller.userID;
}

struct WorkspaceChangeDuringDraftSaveJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    std::atomic<int> copiesStarted{0};
    /// While set, every copy past the second waits (until the save is cancelled, the quit included).
    std::atomic<bool> copiesHeld{true};
    Uuid rowID{};

    WorkspaceChangeDuringDraftSaveJourneyEndToEndTest() : JourneyHarness(QStringLiteral("DraftSaveWait")) {}

    /// Two sellers known, S in use, and in S's run workspace one run row of
    /// 24 photos ready to save, whose photos copy slowly, the third and later
    /// ones only once `copiesHeld` is cleared.
    void prepare()
    {
        signInAndRemember();
        store().activateSellerWorkspace(
            {.userId = sellerT.userID, .username = "second_seller", .registrationMarketplaceId = "EBAY_US"},
            EbayEnvironment::production);
        store().switchSellerWorkspace(sellerS);
        rowID = test_support::setRunRowReadyToSave(store(), photoCount, "Brass lamp", now).id;
        store().drafts()->setRowPhotoCopier([this](const fs::path& source, const fs::path& folder,
                                                   const CancellationToken& cancellation, std::string_view photoName) {
            if (++copiesStarted > 2) holdWhileCopiesHeld(cancellation);
            if (!cancellation.waitFor(copyTime)) throw CancellationError();
            return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
        });
    }

    /// On the copier's worker: the gate the test opens; a save cancelled
    /// meanwhile stops there. A minute is only the far time-out of a test
    /// whose application waits for the copies where it must not.
    void holdWhileCopiesHeld(const CancellationToken& cancellation) const
    {
        const Clock::time_point until = Clock::now() + 60s;
        while (copiesHeld && Clock::now() < until)
            if (!cancellation.waitFor(20ms)) throw CancellationError();
    }

    /// The row saved as the draft queue's save button saves it, its first photos copying.
    void startTheSave()
    {
        view().draftSaveOrchestration()->startDraftSave({rowID}, {});
        ASSERT_TRUE(waitUntil([&] { return copiesStarted >= 2; }));
    }

    /// Opens the profile sheet as the sidebar does and presses Switch on T's
    /// card (the one Switch that can be pressed).
    void switchToT()
    {
        view().sheets()->present(SheetRouter::ProfileSheet);
        EXPECT_TRUE(waitUntil([&] { return view().profileSheet()->hasLoadedProfile(); }));
        if (!view().profileSheet()->isEbaySectionExpanded()) click(QStringLiteral("ebayConnectionSectionHeader"));
        // The card below open too: the sheet holds more beneath the Switch than the switch takes away.
        if (!view().profileSheet()->isEbayDraftDefaultsExpanded()) {
            click(QStringLiteral("ebayDraftDefaultsSectionHeader"));
            EXPECT_TRUE(waitUntil([&] { return view().profileSheet()->isEbayDraftDefaultsExpanded(); }));
        }
        QPointer<QQuickItem> button;
        EXPECT_TRUE(waitUntil([&] {
            for (const char* name : {"workspaceSwitchButton0", "workspaceSwitchButton1"}) {
                QQuickItem* candidate = itemInAnyWindow(QString::fromLatin1(name));
                if (candidate && candidate->isVisible() && candidate->isEnabled()) button = candidate;
            }
            return button != nullptr;
        }));
        if (!button) return;
        scrollIntoView(button);
        scrolledAtSwitch = sectionsScrolled();
        ebayCardAtSwitch = ebayCardTop();
        ASSERT_TRUE(button) << "Switch went while the sheet scrolled to it";
        click(button);
    }

    /// How far the profile sheet's sections are scrolled, and where the eBay
    /// card lies in the sheet's window: where the seller left the sheet.
    static qreal sectionsScrolled()
    {
        QQuickItem* scroller = itemInAnyWindow(QStringLiteral("profileSectionsScroller"));
        QObject* flickable = scroller ? scroller->property("contentItem").value<QObject*>() : nullptr;
        return flickable ? flickable->property("contentY").toReal() : -1;
    }
    static qreal ebayCardTop()
    {
        QQuickItem* card = itemInAnyWindow(QStringLiteral("ebayConnectionSection"));
        return card ? card->mapToScene(QPointF(0, 0)).y() : -1;
    }
    qreal scrolledAtSwitch = -1;
    qreal ebayCardAtSwitch = -1;

    bool isActive(const SellerWorkspaceID& id) { return store().profile().activeProductionSellerWorkspaceID == id; }
    /// Whether the result over the profile sheet shows its message.
    static bool resultShows()
    {
        QQuickItem* message = itemInAnyWindow(QStringLiteral("keyTestResultMessage"));
        return message && message->isVisible();
    }
    /// The save's activity entry, which ended failed (or done in part) with
    /// what the seller was told; none when there is no entry.
    std::optional<AppOperationLock> failedSaveEntry(const std::string& told,
                                                    AppOperationStatus::Kind ended = AppOperationStatus::Kind::failed)
    {
        std::optional<AppOperationLock> entry;
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::saveRowsAsDrafts) entry = lock;
        }
        if (!entry) return entry;
        EXPECT_EQ(entry->status.kind, ended);
        EXPECT_EQ(entry->detail, told);
        return entry;
    }
    static QString shownText(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    /// Expects the result up to say this heading and message; its heading.
    static QQuickItem* expectTheResultTold(const QString& heading, const QString& message)
    {
        QQuickItem* shownHeading = itemInAnyWindow(QStringLiteral("keyTestResultHeading"));
        EXPECT_EQ(shownText(shownHeading), heading);
        EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultMessage"))), message);
        return shownHeading;
    }
    /// Once the save has ended and its result is up, no wait is left on
    /// screen, over the sheet or the main window, its spinner and last words
    /// saying the photos still copy, or stop.
    static void expectNoWaitBesideTheResult()
    {
        for (const char* name : {"profileSheetDraftSaveOverlay", "workspaceOverlay"}) {
            QQuickItem* overlay = itemInAnyWindow(QString::fromLatin1(name));
            ASSERT_TRUE(overlay) << name;
            EXPECT_FALSE(overlay->property("shown").toBool()) << name;
            EXPECT_FALSE(overlay->isVisible())
                << name << " drawn beside the result at opacity " << overlay->opacity() << ", saying "
                << shownText(itemInside(QString::fromLatin1(name), QStringLiteral("blockingOverlayRow_0")))
                       .toStdString();
            QQuickItem* spinner = itemInside(QString::fromLatin1(name), QStringLiteral("blockingOverlayProgress"));
            ASSERT_TRUE(spinner) << name;
            EXPECT_FALSE(spinner->property("running").toBool()) << name;
        }
    }
};

TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest,
       TheSwitchWaitsWithTheWindowRunningAndCancelLeavesTheRowUnsaved)
{
    launch();
    prepare();
    ASSERT_NO_FATAL_FAILURE(startTheSave());

    // The copies past the second are held until Cancel: a click that waited
    // for them would come back only with the switch made.
    switchToT();
    EXPECT_TRUE(isActive(sellerS)) << "the switch waits for the save";
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    EXPECT_TRUE(waitUntil([&] { return handled; })) << "the UI thread keeps running while the switch waits";
    EXPECT_TRUE(isActive(sellerS));

    // What the switch waits for, in the sheet and in the main window beneath
    // it, looked at once the sheet says it shows the wait.
    ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->draftSaveWaitCard()->isShown(); }));
    const QString sheetOverlay = QStringLiteral("profileSheetDraftSaveOverlay");
    QQuickItem* title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        title = itemInside(sheetOverlay, QStringLiteral("blockingOverlayTitle"));
        return title && title->isVisible();
    }));
    EXPECT_EQ(shownText(title), QStringLiteral("Finishing Draft Save"));
    const QString progress = shownText(itemInside(sheetOverlay, QStringLiteral("blockingOverlayRow_0")));
    EXPECT_TRUE(progress.startsWith(QStringLiteral("Copying photo ")) && progress.endsWith(QStringLiteral(" of 24...")))
        << progress.toStdString();
    EXPECT_TRUE(view().overlayCard()->isShown());
    EXPECT_EQ(view().overlayCard()->title(), QStringLiteral("Finishing Draft Save"));
    // The one draft told as one.
    QString detail;
    for (int row = 0; row < 4; ++row) {
        const QString text = shownText(itemInside(sheetOverlay, QStringLiteral("blockingOverlayRow_%1").arg(row)));
        if (text.startsWith(QStringLiteral("Copying the photos of"))) detail = text;
    }
    EXPECT_EQ(detail.toStdString(),
              "Copying the photos of 1 draft into this seller workspace. The seller workspace changes once it is "
              "saved; Cancel removes the copies and leaves the row unsaved.");
    // The sheet stays still beneath the wait (the factory reset's note above
    // it comes with the wait), its footer waiting with the rest.
    EXPECT_GT(scrolledAtSwitch, 0) << "the Switch was pressed down the sheet";
    EXPECT_EQ(ebayCardTop(), ebayCardAtSwitch) << "the sheet moved as the wait began";
    for (const char* name : {"saveProfileButton", "profileCloseButton", "profileCheckForUpdatesButton"}) {
        EXPECT_FALSE(itemInAnyWindow(QString::fromLatin1(name))->isEnabled()) << name << " under the wait";
    }
    screenshot(QStringLiteral("1-switch-waits"), title);

    click(itemInside(sheetOverlay, QStringLiteral("blockingOverlayCancelButton")));
    ASSERT_TRUE(waitUntil([&] { return isActive(sellerT); })) << "the switch goes on once the save is cancelled";
    EXPECT_LT(copiesStarted.load(), photoCount) << "the copying stopped";
    expectNothingOfTheSaveIn(appFolder, sellerS);
    // Told over the sheet, where the seller pressed Cancel, and not as a failure of the main window.
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    ASSERT_TRUE(waitUntil(resultShows));
    expectNoWaitBesideTheResult();
    QQuickItem* heading = itemInAnyWindow(QStringLiteral("keyTestResultHeading"));
    EXPECT_EQ(shownText(heading), QStringLiteral("Draft Save Canceled"));
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultMessage"))),
              QStringLiteral("The save was canceled, so no draft was saved. The row stays in the Draft Queue of "
                             "vintage_finds_co."));
    // The seller's own Cancel in the muted look, no warning triangle in red.
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->property("color").value<QColor>(), AppPalette::mutedInk());
    EXPECT_NE(shownText(itemInAnyWindow(QStringLiteral("keyTestResultSymbol"))),
              AppSymbols::glyphFor("exclamationmark.triangle.fill"));
    // Over the sheet it answers, centred on it, not at the screen's corner.
    QWindow* sheetWindow = itemInAnyWindow(QStringLiteral("profileSheetView"))->window();
    QWindow* resultWindow = heading->window();
    ASSERT_NE(resultWindow, sheetWindow);
    EXPECT_EQ(resultWindow->transientParent(), sheetWindow);
    EXPECT_LE((resultWindow->geometry().center() - sheetWindow->geometry().center()).manhattanLength(), 4)
        << "result at " << resultWindow->x() << "," << resultWindow->y() << ", sheet at " << sheetWindow->x() << ","
        << sheetWindow->y();
    screenshot(QStringLiteral("2-cancel-told-over-the-sheet"), itemInAnyWindow(QStringLiteral("profileSheetView")));
    click(QStringLiteral("keyTestResult_ok"));
    EXPECT_TRUE(waitUntil([&] { return !view().overlayCard()->isShown(); }));
    // The sheet where the seller left it, across the switch and its alert.
    pause(300ms);
    EXPECT_TRUE(view().profileSheet()->isEbaySectionExpanded());
    EXPECT_TRUE(view().profileSheet()->isEbayDraftDefaultsExpanded());
    EXPECT_EQ(ebayCardTop(), ebayCardAtSwitch) << "scrolled " << sectionsScrolled() << ", was " << scrolledAtSwitch;
    EXPECT_TRUE(itemInAnyWindow(QStringLiteral("saveProfileButton"))->isEnabled());
    screenshot(QStringLiteral("2-switched"), itemInAnyWindow(QStringLiteral("profileSheetView")));

    // Back with S, the row is there to save again.
    store().switchSellerWorkspace(sellerS);
    ASSERT_EQ(store().photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store().photoLibrary()->rows()[0].id, rowID);
    EXPECT_TRUE(store().drafts()->savedDrafts().empty());
}

// The disk fills while the switch waits for the save: the failure is told
// over the sheet where the seller pressed Switch, naming the workspace whose
// Draft Queue the row stays in, and nothing behind the sheet; the activity
// entry ends as the seller was told, and its action opens that Draft Queue.
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest,
       ASaveThatFailsWhileTheSwitchWaitsIsToldOverTheSheetWithWhereTheRowIs)
{
    launch();
    prepare();
    // The disk fills once the switch waits for the save, however slowly the
    // sheet opens: the copies past the first two wait for the seller's
    // Switch, and the fifth fails.
    store().drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& folder,
                                            const CancellationToken& cancellation, std::string_view photoName) {
        const int copy = ++copiesStarted;
        if (copy > 2) holdWhileCopiesHeld(cancellation);
        if (copy == 5) throw std::runtime_error("No space left on device");
        if (!cancellation.waitFor(copyTime)) throw CancellationError();
        return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
    });
    ASSERT_NO_FATAL_FAILURE(startTheSave());
    switchToT();
    copiesHeld = false;
    ASSERT_TRUE(waitUntil([&] { return isActive(sellerT); })) << "the switch goes on once the save has failed";
    expectNothingOfTheSaveIn(appFolder, sellerS);

    // Over the sheet, as the failure it is, with where the row is and why.
    ASSERT_TRUE(waitUntil(resultShows));
    expectNoWaitBesideTheResult();
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt) << "told behind the sheet too";
    QQuickItem* heading = itemInAnyWindow(QStringLiteral("keyTestResultHeading"));
    EXPECT_EQ(shownText(heading), QStringLiteral("Draft Save Failed"));
    const std::string told = "The save failed, so no draft was saved. The row stays in the Draft Queue of "
                             "vintage_finds_co.\nGroup 1: No space left on device";
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultMessage"))).toStdString(), told);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->window()->transientParent(), itemInAnyWindow(QStringLiteral("profileSheetView"))->window());
    screenshot(QStringLiteral("3-failure-told-over-the-sheet"), itemInAnyWindow(QStringLiteral("profileSheetView")));
    click(QStringLiteral("keyTestResult_ok"));

    // The activity entry ends as the seller was told, and opens where the row is.
    const std::optional<AppOperationLock> entry = failedSaveEntry(told);
    ASSERT_TRUE(entry);
    view().sheets()->dismiss(SheetRouter::ProfileSheet);
    view().activityCenter()->reveal(QString::fromStdString(entry->id.uuidString()));
    ASSERT_TRUE(waitUntil([&] { return isActive(sellerS); }));
    EXPECT_EQ(view().viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    ASSERT_EQ(store().photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store().photoLibrary()->rows()[0].id, rowID);
    // Once there, it opens there without switching again.
    EXPECT_EQ(store().draftSaveWaitRowsWorkspace(entry->id), std::nullopt);
}

// Two rows saved together, the first landing and the second failing while
// the switch waits: one outcome over the sheet, where Switch was pressed,
// under a title that says the save failed in part: the draft saved and
// where, the row that failed by the number the queue gives it once the saved
// row has gone, and where it stays; nothing behind the sheet, and the entry
// ends on the same outcome.
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest,
       ASaveThatLandsOneRowAndFailsTheOtherWhileTheSwitchWaitsIsToldAsOneOutcomeOverTheSheet)
{
    launch();
    prepare();
    // Group 1, one photo, saved first; the row of 24 is Group 2 until Group 1 leaves.
    const ImageRow first = test_support::setRunRowReadyToSave(store(), 1, "Oak stool", now);
    files::writeAtomically(store().backings().imageFolder / first.images[0].storedFilename, "the stool");
    const ImageRow lamp = test_support::setRunRowReadyToSave(store(), photoCount, "Brass lamp", now);
    rowID = lamp.id;
    store().photoLibrary()->setRows({first, lamp});
    auto results = store().photoLibrary()->rowRunResultsByRowID();
    RowRunResult stool = results.at(lamp.id);
    stool.rowID = first.id;
    stool.identifiedItem = stool.ebayTitleSuggestion = "Oak stool";
    results.emplace(first.id, stool);
    store().photoLibrary()->setRowRunResultsByRowID(results);
    store().drafts()->setRowPhotoCopier([&](const fs::path& source, const fs::path& folder,
                                            const CancellationToken& cancellation, std::string_view photoName) {
        const int copy = ++copiesStarted;
        if (copy > 2) holdWhileCopiesHeld(cancellation);
        if (copy == 5) throw std::runtime_error("No space left on device");
        return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
    });
    view().draftSaveOrchestration()->startDraftSave({first.id, lamp.id}, {});
    ASSERT_TRUE(waitUntil([&] { return copiesStarted >= 2; }));
    switchToT();
    ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->draftSaveWaitCard()->isShown(); }));
    copiesHeld = false;
    ASSERT_TRUE(waitUntil([&] { return isActive(sellerT); })) << "the switch goes on once the save has ended";

    ASSERT_TRUE(waitUntil(resultShows));
    expectNoWaitBesideTheResult();
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt) << "told behind the sheet too";
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultHeading"))),
              QStringLiteral("Draft Save Partly Failed"));
    const std::string told = "The save finished first: 1 draft is in the Saved Drafts of vintage_finds_co, and its "
                             "row has left the Draft Queue. One group failed, so its row stays in the Draft Queue of "
                             "vintage_finds_co.\nGroup 1: No space left on device";
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultMessage"))).toStdString(), told);
    screenshot(QStringLiteral("3-partly-failed-told-over-the-sheet"),
               itemInAnyWindow(QStringLiteral("profileSheetView")));
    click(QStringLiteral("keyTestResult_ok"));
    const std::optional<AppOperationLock> entry = failedSaveEntry(told, AppOperationStatus::Kind::partlySucceeded);
    ASSERT_TRUE(entry);

    // In the activity centre the entry reads what became of the save, above what the seller was told.
    click(QStringLiteral("profileCloseButton"));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("profileSheetView")); }));
    click(QStringLiteral("activityButton"));
    const QString id = QString::fromStdString(entry->id.uuidString());
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* row = itemInAnyWindow(QStringLiteral("operationRow_") + id);
        return row && row->isVisible();
    }));
    QQuickItem* progress = itemInAnyWindow(QStringLiteral("operationProgress_") + id);
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(shownText(progress).toStdString(), "Saved in part");
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("operationStatus_") + id)).toStdString(), "Done in part")
        << "neither done nor failed";
    screenshot(QStringLiteral("4-saved-in-part-in-the-activity-centre"));

    // In S: the stool's draft, and the lamp's row alone in the queue.
    store().switchSellerWorkspace(sellerS);
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].sourceRowID, first.id);
    ASSERT_EQ(store().photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store().photoLibrary()->rows()[0].id, lamp.id);
}

// The seller deletes the workspace in use while its save still copies: the
// confirmation says the save still runs and that its draft goes with the
// workspace, the wait says the workspace is deleted once the save has ended,
// and the draft that was saved, then deleted with the workspace, is told in
// the muted look of news, not under a green check and "Success".
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest,
       ADeletionThatTakesAFinishedSaveSaysSoBeforeWhileAndAfterAndIsNoSuccess)
{
    launch();
    prepare();
    ASSERT_NO_FATAL_FAILURE(startTheSave());
    view().sheets()->present(SheetRouter::ProfileSheet);
    ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->hasLoadedProfile(); }));
    if (!view().profileSheet()->isEbaySectionExpanded()) click(QStringLiteral("ebayConnectionSectionHeader"));
    // S's card: the one in use, whose Switch cannot be pressed.
    QQuickItem* deleteS = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (int card = 0; card < 2; ++card) {
            QQuickItem* button = itemInAnyWindow(QStringLiteral("workspaceDeleteButton%1").arg(card));
            QQuickItem* switchButton = itemInAnyWindow(QStringLiteral("workspaceSwitchButton%1").arg(card));
            if (button && button->isVisible() && button->isEnabled() && switchButton && !switchButton->isEnabled())
                deleteS = button;
        }
        return deleteS != nullptr;
    }));
    scrollIntoView(deleteS);
    click(deleteS);

    // Before: the confirmation tells of the save still running.
    QQuickItem* message = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        message = itemInAnyWindow(QStringLiteral("workspaceDeletionConfirmationMessage"));
        return message && message->isVisible();
    }));
    EXPECT_EQ(shownText(message).toStdString(),
              "This removes local drafts, templates, caches, images, and OAuth tokens for vintage_finds_co in Live. "
              "Global API keys and eBay developer credentials stay saved. A save is still copying the photos of 1 "
              "draft into this seller workspace: the deletion waits for it to end, and the draft goes with the "
              "workspace.");
    screenshot(QStringLiteral("4-deletion-confirmation-while-a-save-copies"), message);
    click(QStringLiteral("workspaceDeletionConfirmationButton0"));

    // While: the wait says what it waits for.
    ASSERT_TRUE(waitUntil([&] { return view().profileSheet()->draftSaveWaitCard()->isShown(); }));
    const QString sheetOverlay = QStringLiteral("profileSheetDraftSaveOverlay");
    QString detail;
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < 4; ++row) {
            const QString text = shownText(itemInside(sheetOverlay, QStringLiteral("blockingOverlayRow_%1").arg(row)));
            if (text.startsWith(QStringLiteral("Copying the photos of"))) detail = text;
        }
        return !detail.isEmpty();
    }));
    EXPECT_EQ(detail.toStdString(),
              "Copying the photos of 1 draft into this seller workspace. It is deleted once the save has ended, and "
              "the draft with it; Cancel removes the copies, and the row goes with the workspace unsaved.");
    EXPECT_TRUE(isActive(sellerS)) << "the deletion waits for the save";

    // After: the save finished first, and its draft went with the workspace.
    copiesHeld = false;
    // The rest of the row's photos copy at the slow disk's pace.
    ASSERT_TRUE(waitUntil([&] { return !isActive(sellerS); }, 60s)) << "the deletion goes on once the save has ended";
    ASSERT_TRUE(waitUntil(resultShows));
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    QQuickItem* heading = expectTheResultTold(
        QStringLiteral("Saved Draft Deleted With the Workspace"),
        QStringLiteral("The save finished first: 1 draft was saved in the seller workspace vintage_finds_co, and went "
                       "with it when it was deleted."));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->property("color").value<QColor>(), AppPalette::mutedInk()) << "no success, and no failure";
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("keyTestResultSymbol"))), AppSymbols::glyphFor("info.circle"));
    screenshot(QStringLiteral("4-deleted-with-the-workspace-told-over-the-sheet"), heading);
    click(QStringLiteral("keyTestResult_ok"));
    EXPECT_FALSE(fs::exists(workspaceOf(appFolder, sellerS).rootFolder));
}

constexpr const char* draftSaveDesktopVariable = "QUENDRAL_DRAFT_SAVE_WAIT_ON_A_DESKTOP";
constexpr const char* draftSaveDesktopLine = "DRAFT-SAVE-DESKTOP ";

// The child: the failure above in the real window on the display the desktop
// test gives it, under its window manager, the disk filling for real: the
// draft photo folder a small disk with room for two of the row's photos.
// It says where the result shows, and waits for the seller's click on its OK
// through the X server. Skipped unless that test starts it.
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest, DesktopCopy)
{
    if (!std::getenv(draftSaveDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(draftSaveDesktopLine, what); };
    launch();
    prepare();
    for (const ImportedImage& photo : store().photoLibrary()->rows()[0].images)
        files::writeAtomically(store().backings().imageFolder / photo.storedFilename, std::string(96 * 1024, 'p'));
    const fs::path photos = store().backings().draftImagesDirectoryPath;
    fs::create_directories(photos);
    const test_support::SmallDisk disk(photos, "size=256k");
    if (!disk.mounted) {
        tellParent("no small disk");
        GTEST_SKIP() << "this machine does not let the test mount a small disk";
    }
    // The third photo, the first that does not fit, is copied by the real copy
    // once the switch waits (the copier of `prepare`, its gate opened then).
    ASSERT_NO_FATAL_FAILURE(startTheSave());
    switchToT();
    copiesHeld = false;
    ASSERT_TRUE(waitUntil([&] { return isActive(sellerT); }, 20s)) << "the switch goes on once the save has failed";
    EXPECT_EQ(filesIn(photos), std::vector<std::string>{}) << "no copy, whole or part, stays";

    ASSERT_TRUE(waitUntil(resultShows));
    expectNoWaitBesideTheResult();
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt) << "told behind the sheet too";
    QQuickItem* heading = itemInAnyWindow(QStringLiteral("keyTestResultHeading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(shownText(heading), QStringLiteral("Draft Save Failed"));
    const std::string told = shownText(itemInAnyWindow(QStringLiteral("keyTestResultMessage"))).toStdString();
    EXPECT_EQ(told, "The save failed, so no draft was saved. The row stays in the Draft Queue of vintage_finds_co.\n"
                    "Group 1: The photo photo-2.jpg could not be copied: No space left on device.");
    QQuickItem* ok = itemInAnyWindow(QStringLiteral("keyTestResult_ok"));
    ASSERT_TRUE(ok);
    // Where OK is in its window once its row is laid out: the parent reads where the window is from the X server.
    // Watched before the wait for it to rest, which can unmake it: the watch keeps it guarded.
    const testing_support::PressesTaken presses(ok);
    const std::optional<testing_support::DesktopAim> aim = testing_support::aimAt(ok, 30s);
    ASSERT_TRUE(aim) << "OK never came to rest";
    tellParent("told " + std::to_string(itemInAnyWindow(QStringLiteral("profileSheetView"))->window()->winId()) + " " +
               testing_support::toldAim(*aim));
    // Looked for among what is made: a search that scrolled the editors would move what lies under the pointer.
    EXPECT_TRUE(waitUntil([&] { return !madeItemInAnyWindow(QStringLiteral("keyTestResultMessage")); }, 30s))
        << "the click on OK through the X server did not close the result: " << presses.told(*aim);

    // The activity entry ends as the seller was told, and its action opens where the row is.
    const std::optional<AppOperationLock> entry = failedSaveEntry(told);
    ASSERT_TRUE(entry);
    click(QStringLiteral("profileCloseButton"));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("profileSheetView")); }));
    click(QStringLiteral("activityButton"));
    click(QStringLiteral("reveal_") + QString::fromStdString(entry->id.uuidString()));
    EXPECT_TRUE(waitUntil([&] { return isActive(sellerS); }));
    EXPECT_EQ(view().viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    ASSERT_EQ(store().photoLibrary()->rows().size(), 1u);
    EXPECT_EQ(store().photoLibrary()->rows()[0].id, rowID);
    tellParent("done");
}

TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest,
       ClosingTheWindowWhileTheSwitchWaitsQuitsAtOnceWithNothingWritten)
{
    launch();
    prepare();
    ASSERT_NO_FATAL_FAILURE(startTheSave());
    switchToT();
    ASSERT_TRUE(isActive(sellerS)) << "the switch waits for the save";

    // The copies are held: a quit that waited for them would end only with them all made.
    quit();
    EXPECT_LT(copiesStarted.load(), photoCount);
    expectNothingOfTheSaveIn(appFolder, sellerS);
    expectNothingOfTheSaveIn(appFolder, sellerT);
    relaunch();
    EXPECT_TRUE(isActive(sellerS)) << "the switch did not half happen";
}

// What a start-up finished of a sign-in cut short is kept until the seller
// has seen it; the next launch shows it under a title that says what it is
// about, not a bare "Notice".
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest, TheStartUpNoticeSaysWhatItIsAbout)
{
    const std::string told = "The drafts saved before signing in were merged with this seller's drafts.";
    SellerWorkspaceNoticeFile::write(appFolder / "seller-workspaces", told);
    launch();
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* message = itemInAnyWindow(QStringLiteral("errorAlertMessage"));
        return message && message->isVisible();
    }));
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("errorAlertTitle"))),
              QStringLiteral("About Your Seller Workspace"));
    EXPECT_EQ(shownText(itemInAnyWindow(QStringLiteral("errorAlertMessage"))), QString::fromStdString(told));
    screenshot(QStringLiteral("3-start-up-notice"));
}

// The child: the application, its switch waiting for the save, until a
// termination signal comes. Skipped unless the test below starts it.
TEST_F(WorkspaceChangeDuringDraftSaveJourneyEndToEndTest, SignalledCopy)
{
    const char* folder = std::getenv(signalledFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(signalledLine, what); };
    LinuxAppRuntimeSupport::holdTerminationSignals();
    appFolder = folder;
    launch();
    prepare();
    ASSERT_NO_FATAL_FAILURE(startTheSave());
    switchToT();
    const std::unique_ptr<QObject> quitting = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    tellParent(isActive(sellerS) ? "waiting" : "switched");
    const int status = QCoreApplication::exec();
    // As main() goes on after its event loop.
    quit();
    tellParent("quit " + std::to_string(status));
}

TEST(WorkspaceChangeDuringDraftSaveSignalEndToEndTest, ASigtermWhileTheSwitchWaitsQuitsAtOnceWithNothingWritten)
{
    const test_support::ScratchFolder scratch;
    const fs::path dataFolder = scratch.path() / "QuendralMornex";
    test_support::ChildTestProcess copy = test_support::startChildTest(
        "WorkspaceChangeDuringDraftSaveJourneyEndToEndTest.SignalledCopy",
        {std::string(signalledFolderVariable) + "=" + dataFolder.string()});
    ASSERT_NE(copy.pid, 0);
    ASSERT_EQ(copy.nextLine(signalledLine), "waiting") << "the switch waits for the save";
    // Its copies are held until its quit cancels them: one that waited for them would not quit.
    ::kill(copy.pid, SIGTERM);
    EXPECT_EQ(copy.nextLine(signalledLine), "quit 0") << "its event loop quit";
    EXPECT_EQ(copy.wait(), 0) << "it ended by itself, not by the signal";
    expectNothingOfTheSaveIn(dataFolder, sellerS);
    expectNothingOfTheSaveIn(dataFolder, sellerT);
    EXPECT_FALSE(fs::exists(DataFolderLock::lockFilePath(dataFolder))) << "its lock was released";
}

} // namespace
} // namespace quendral
